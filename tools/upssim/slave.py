"""Modbus function handlers of the simulated UPS: request address + PDU in, reply out."""

from dataclasses import dataclass

from image import COILS, DISCRETE, HOLDING, INPUT
from history import HIS_FUNC

ILLEGAL_FUNCTION, ILLEGAL_ADDRESS, ILLEGAL_VALUE = 1, 2, 3
READS = {1: COILS, 2: DISCRETE, 3: HOLDING, 4: INPUT}
ECHOED = (5, 6, 0x68)


@dataclass
class Reply:
    adu: bytes                 # address + PDU, no checksum
    echo: bool = False         # the reply is the request itself, sent as received
    rtu_only: bool = False     # always RTU-framed (function 0x66), also on an ASCII line
    raw: bytes = b""           # complete frame for rtu_only replies


def exception(addr, func, code):
    return Reply(bytes((addr, (func | 0x80) & 0xFF, code)))


def pack_bits(states):
    out = bytearray((len(states) + 7) // 8)
    for k, on in enumerate(states):
        if on:
            out[k // 8] |= 1 << (k % 8)
    return bytes(out)


def unpack_bits(data, quantity):
    return [(data[k // 8] >> (k % 8)) & 1 for k in range(quantity)]


class ModbusSlave:
    def __init__(self, image, address, history):
        self.image = image
        self.address = address
        self.history = history

    def addressed(self, adu):
        return len(adu) >= 2 and adu[0] in (self.address, 0)

    def handle(self, adu):
        """The reply to one checked request (address + PDU), None when none is due."""
        if len(adu) < 2 or adu[0] not in (self.address, 0):
            return None
        broadcast = adu[0] == 0
        func = adu[1]
        if func == HIS_FUNC:
            if broadcast or len(adu) != 6:
                return None
            hid = adu[2] << 8 | adu[3]
            raw = self.history.reply(self.address, hid)
            return Reply(raw[:-2], rtu_only=True, raw=raw)
        reply = self._dispatch(func, adu)
        return None if broadcast else reply

    def _dispatch(self, func, adu):
        addr = adu[0]
        body = adu[2:]
        if func in READS:
            return self._read(addr, func, body)
        if func == 5:
            return self._write_coil(addr, body, adu)
        if func in (6, 0x68):
            return self._write_register(addr, func, body, adu)
        if func == 15:
            return self._write_coils(addr, body)
        if func in (16, 0x69):
            return self._write_registers(addr, func, body)
        return exception(addr, func, ILLEGAL_FUNCTION)

    def _read(self, addr, func, body):
        if len(body) != 4:
            return exception(addr, func, ILLEGAL_VALUE)
        start, quantity = body[0] << 8 | body[1], body[2] << 8 | body[3]
        space = READS[func]
        bits = func in (1, 2)
        if not 1 <= quantity <= (2000 if bits else 125):
            return exception(addr, func, ILLEGAL_VALUE)
        if not self.image.in_map(space, start, quantity):
            return exception(addr, func, ILLEGAL_ADDRESS)
        if bits:
            data = pack_bits(self.image.read_bits(space, start, quantity))
        else:
            data = b"".join(w.to_bytes(2, "big") for w in self.image.read_words(space, start, quantity))
        return Reply(bytes((addr, func, len(data))) + data)

    def _write_coil(self, addr, body, adu):
        if len(body) != 4 or body[2:] not in (b"\xff\x00", b"\x00\x00"):
            return exception(addr, 5, ILLEGAL_VALUE)
        start = body[0] << 8 | body[1]
        if not self.image.in_map(COILS, start, 1):
            return exception(addr, 5, ILLEGAL_ADDRESS)
        self.image.write_coils(start, [body[2] == 0xFF])
        return Reply(bytes(adu), echo=True)

    def _write_register(self, addr, func, body, adu):
        if len(body) != 4:
            return exception(addr, func, ILLEGAL_VALUE)
        start = body[0] << 8 | body[1]
        if not self.image.in_map(HOLDING, start, 1):
            return exception(addr, func, ILLEGAL_ADDRESS)
        self.image.write_words(start, [body[2] << 8 | body[3]], single=True)
        return Reply(bytes(adu), echo=True)

    def _write_coils(self, addr, body):
        if len(body) < 5:
            return exception(addr, 15, ILLEGAL_VALUE)
        start, quantity, count = body[0] << 8 | body[1], body[2] << 8 | body[3], body[4]
        if not 1 <= quantity <= 1968 or count != (quantity + 7) // 8 or len(body) != 5 + count:
            return exception(addr, 15, ILLEGAL_VALUE)
        if not self.image.in_map(COILS, start, quantity):
            return exception(addr, 15, ILLEGAL_ADDRESS)
        self.image.write_coils(start, unpack_bits(body[5:], quantity))
        return Reply(bytes((addr, 15)) + bytes(body[:4]))

    def _write_registers(self, addr, func, body):
        if len(body) < 5:
            return exception(addr, func, ILLEGAL_VALUE)
        start, quantity, count = body[0] << 8 | body[1], body[2] << 8 | body[3], body[4]
        if not 1 <= quantity <= 123 or count != 2 * quantity or len(body) != 5 + count:
            return exception(addr, func, ILLEGAL_VALUE)
        if not self.image.in_map(HOLDING, start, quantity):
            return exception(addr, func, ILLEGAL_ADDRESS)
        data = body[5:]
        words = [data[2 * k] << 8 | data[2 * k + 1] for k in range(quantity)]
        self.image.write_words(start, words, single=False)
        return Reply(bytes((addr, func)) + bytes(body[:4]))
