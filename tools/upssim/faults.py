"""Fault modes: how a due reply is spoilt, delayed, split or withheld on its way to the line."""

import random

from checksums import ascii_frame, lrc, rtu_frame

# mode -> (needs an argument, default argument)
MODES = {
    "none": None,
    "noreply": None,
    "badcrc": None,        # wrong CRC (RTU) or LRC (ASCII)
    "badaddr": None,       # another slave address, checksum correct
    "badfunc": None,       # another function code, checksum correct
    "truncate": None,      # the first half of the reply only
    "garbage": None,       # random bytes (no line feed) in place of the reply
    "split": 30,           # two chunks, the second this many ms later
    "delay": 1500,         # turnaround of this many ms
    "exception": 4,        # exception reply with this code
}

# Modes whose reply still reaches the master whole and correct, only later or in pieces.
WHOLE_MODES = ("none", "split", "delay")


class FaultState:
    def __init__(self):
        self.set("none")

    def set(self, mode, arg=None, count=0):
        """Switches the fault; count > 0 limits it to that many replies. False for an unknown mode."""
        if mode not in MODES:
            return False
        self.mode = mode
        default = MODES[mode]
        self.arg = default if arg is None else arg
        self.count = count
        return True

    def describe(self):
        text = self.mode
        if MODES[self.mode] is not None:
            text += " %d" % self.arg
        if self.count:
            text += " count %d" % self.count
        return text

    def take(self):
        """The (mode, arg) for the next reply, counting down a limited fault."""
        mode, arg = self.mode, self.arg
        if self.count:
            self.count -= 1
            if self.count == 0:
                self.set("none")
        return mode, arg


def frame(adu, framing):
    return ascii_frame(adu) if framing == "ascii" else rtu_frame(adu)


def spoil(mode, arg, reply_frame, adu, framing, rng=random):
    """[(delay ms before the chunk, bytes)] that go on the line for one reply.

    reply_frame is the correct reply; adu its address + PDU (None for text replies, which have no
    address, function or checksum to spoil: those modes leave a text reply as it is)."""
    if mode == "noreply":
        return []
    if mode == "delay":
        return [(arg, reply_frame)]
    if mode == "split":
        cut = max(1, len(reply_frame) // 2)
        return [(0, reply_frame[:cut]), (arg, reply_frame[cut:])]
    if mode == "truncate":
        return [(0, reply_frame[:max(1, len(reply_frame) // 2)])]
    if mode == "garbage":
        junk = bytes(rng.choice([b for b in range(256) if b not in (0x0A, 0x3A)])
                     for _ in range(max(4, len(reply_frame))))
        return [(0, junk)]
    if adu is None:
        return [(0, reply_frame)]
    if mode == "badcrc":
        if framing == "ascii":
            wrong = (lrc(adu) + 1) & 0xFF
            return [(0, b":" + (adu + bytes((wrong,))).hex().upper().encode() + b"\r\n")]
        good = reply_frame[-2:]
        return [(0, reply_frame[:-2] + bytes((good[0] ^ 0x5A, good[1] ^ 0xA5)))]
    if mode == "badaddr":
        return [(0, frame(bytes(((adu[0] + 1) & 0xFF or 1,)) + adu[1:], framing))]
    if mode == "badfunc":
        return [(0, frame(adu[:1] + bytes((adu[1] ^ 0x40,)) + adu[2:], framing))]
    if mode == "exception":
        return [(0, frame(bytes((adu[0], (adu[1] | 0x80) & 0xFF, arg & 0xFF)), framing))]
    return [(0, reply_frame)]
