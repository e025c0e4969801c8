/* The line benchmark's reference master: libmodbus reads the given blocks of slave 1, one after
 * the other, for a number of seconds, as fast as the line carries them.
 *
 *   linebench_master DEVICE BAUD SECONDS FUNC:START:QUANTITY...
 *
 * Prints one JSON line: the requests answered and those that failed. */
#include <modbus.h>

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kMaxBlocks = 32, kMaxBits = 2000, kMaxRegisters = 125 };

struct Block {
    int func;
    int start;
    int quantity;
};

/* The monotonic clock does not jump when the system time is set, so the length of the run stays
   right. */
static double seconds_now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

/* Returns the number of items read or -1; the values themselves are dropped. The buffers hold the
   largest quantity that parse_block() lets through for each kind of function. */
static int read_block(modbus_t *ctx, const struct Block *b)
{
    uint16_t registers[kMaxRegisters];
    uint8_t bits[kMaxBits];
    switch (b->func) {
    case 1: return modbus_read_bits(ctx, b->start, b->quantity, bits);
    case 2: return modbus_read_input_bits(ctx, b->start, b->quantity, bits);
    case 3: return modbus_read_registers(ctx, b->start, b->quantity, registers);
    case 4: return modbus_read_input_registers(ctx, b->start, b->quantity, registers);
    default: return -1;
    }
}

/* Returns 1 for a usable block. The upper limit of the quantity follows the function: "3:0:125"
   passes, "3:0:126" does not, while "1:0:2000" does because functions 1 and 2 read bits. */
static int parse_block(const char *text, struct Block *b)
{
    if (sscanf(text, "%d:%d:%d", &b->func, &b->start, &b->quantity) != 3 || b->func < 1 || b->func > 4
        || b->quantity < 1 || b->quantity > (b->func <= 2 ? kMaxBits : kMaxRegisters))
        return 0;
    return 1;
}

int main(int argc, char **argv)
{
    struct Block blocks[kMaxBlocks];
    int count = 0;
    /* Blocks start at argv[4]; bounding their number here keeps count++ inside the array. */
    if (argc < 5 || argc - 4 > kMaxBlocks) {
        fprintf(stderr, "usage: %s DEVICE BAUD SECONDS FUNC:START:QUANTITY...\n", argv[0]);
        return 2;
    }
    for (int i = 4; i < argc; ++i) {
        if (!parse_block(argv[i], &blocks[count++])) {
            fprintf(stderr, "%s: bad block %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    modbus_t *ctx = modbus_new_rtu(argv[1], atoi(argv[2]), 'N', 8, 1);
    /* The order matters: a null context ends the test before the calls that use it. */
    if (!ctx || modbus_set_slave(ctx, 1) == -1 || modbus_connect(ctx) == -1) {
        fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], modbus_strerror(errno));
        if (ctx)
            modbus_free(ctx);
        return 1;
    }
    /* Two seconds plus 100000 microseconds, so an unanswered request costs 2.1 s. */
    modbus_set_response_timeout(ctx, 2, 100000);
    const double end = seconds_now() + atof(argv[3]);
    long answered = 0;
    long failed = 0;
    /* The time is checked between rounds, so a round once begun reads all its blocks, even past
       the end. */
    while (seconds_now() < end) {
        for (int k = 0; k < count; ++k) {
            /* A reply with fewer items than asked counts as failed, like an error. */
            if (read_block(ctx, &blocks[k]) == blocks[k].quantity)
                ++answered;
            else
                ++failed;
        }
    }
    printf("{\"answered\":%ld,\"failed\":%ld}\n", answered, failed);
    modbus_close(ctx);
    modbus_free(ctx);
    return 0;
}
