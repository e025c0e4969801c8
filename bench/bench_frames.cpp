// The frame kit: the reply check and decode of the largest reads, and the two checksums.
#include "benchimage.h"

#include "ModbusFrame.h"
#include "ProCfgStruct.h"
#include "mydatabase.h"
#include "polltask.h"

#include <benchmark/benchmark.h>

#include <QMutexLocker>

namespace {

QByteArray request(int func, quint16 quantity)
{
    ModbusFrameStruct f;
    f.addr = 1;
    f.func = func;
    f.quantity = quantity;
    QByteArray frame;
    modbusBuildFrame(f, &frame);
    return frame;
}

// Lays out address, function, byte count, data and checksum, with the high byte of crc16Make's
// result first. The count is a single byte, so data may hold at most 255 bytes.
QByteArray reply(int func, const QByteArray &data)
{
    QByteArray unit;
    unit.append(char(1)).append(char(func)).append(char(data.size())).append(data);
    const quint16 crc = crc16Make(unit);
    return unit.append(char(crc >> 8)).append(char(crc & 0xFF));
}

// The same bytes on every run: 11, 48, 85 and so on. As 37 is odd, 256 bytes contain each byte
// value once.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 37 + 11);
    return bytes;
}

// A task over the read: every numeric parameter of the UPS's configuration with this read
// function whose address lies within the quantity, as the planning lays them out.
PollTaskStruct taskOver(int func, quint16 quantity)
{
    PollTaskStruct task;
    task.devIdx = BenchImage::kUps;
    task.frame = request(func, quantity);
    QMutexLocker locker(g_dataBase.mutex());
    const ProCfgStruct *cfg = g_dataBase.devCfg(BenchImage::kUps);
    for (int i = 0; i < cfg->params.size(); ++i) {
        const ParaCfgStruct *p = cfg->params.at(i);
        if (p->rFunc == QString::number(func) && p->rAddr < quantity) {
            task.paraIdx.append(i);
            // Functions 1 and 2 return bits, so the offset is a bit number; registers take two
            // bytes each. Address 10 gives offset 10 for a bit and 20 for a register.
            task.offsets.append(func <= 2 ? p->rAddr : 2 * p->rAddr);
        }
    }
    return task;
}

void decode(benchmark::State &state, int func, quint16 quantity, const QByteArray &data)
{
    // Called before the lock below because taskOver locks the same mutex itself.
    const PollTaskStruct task = taskOver(func, quantity);
    const QByteArray answer = reply(func, data);
    QList<ReplyValueStruct> values;
    QMutexLocker locker(g_dataBase.mutex());
    const ProCfgStruct &cfg = *g_dataBase.devCfg(BenchImage::kUps);
    // Task, answer and lock are all set up outside the loop, so only the decoding is timed. After
    // SkipWithError the loop has to be left by hand.
    for (auto _ : state) {
        if (!modbusDecodeReply(cfg, 0, task, answer, &values)) {
            state.SkipWithError("the reply was refused");
            break;
        }
    }
    state.counters["values"] = values.size();
    state.SetItemsProcessed(state.iterations() * quantity);
}

void BM_DecodeRegisters125(benchmark::State &state)
{
    decode(state, 4, 125, pattern(250));
}
BENCHMARK(BM_DecodeRegisters125);

void BM_DecodeBits2000(benchmark::State &state)
{
    // 2000 bits packed eight to a byte fill 250 bytes, the same size as 125 registers.
    decode(state, 1, 2000, pattern(250));
}
BENCHMARK(BM_DecodeBits2000);

void BM_Crc16_256(benchmark::State &state)
{
    const QByteArray bytes = pattern(256);
    for (auto _ : state)
        benchmark::DoNotOptimize(crc16Make(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Crc16_256);

void BM_Lrc_256(benchmark::State &state)
{
    const QByteArray bytes = pattern(256);
    for (auto _ : state)
        benchmark::DoNotOptimize(lrcMake(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Lrc_256);

} // namespace
