"""Cuts the received byte stream into requests: RTU by function length and CRC, ASCII by
':'...LF and LRC (with raw RTU 0x66 frames among them), text by the end character."""

from dataclasses import dataclass

from checksums import ascii_check, rtu_check
from history import HIS_FUNC

FIXED_LENGTH = {1: 8, 2: 8, 3: 8, 4: 8, 5: 8, 6: 8, 0x68: 8, HIS_FUNC: 8}
COUNTED = (15, 16, 0x69)     # 7 header bytes + byte count + CRC


@dataclass
class Request:
    raw: bytes                 # the frame as received
    adu: bytes                 # address + PDU (text: the request text)
    framing: str               # "rtu", "ascii" or "text"


class RequestStream:
    def __init__(self, mode, end_char=13):
        self.mode = mode       # "rtu", "ascii" or "text"
        self.end_char = end_char
        self.buf = bytearray()
        self.bad = 0           # frames dropped for a checksum or a broken form
        self._junk = False     # bytes are being skipped to find the next frame

    def feed(self, data):
        self.buf += data
        out = []
        while True:
            req = self._next()
            if req is None:
                return out
            out.append(req)

    def silence(self):
        """The line went quiet: an RTU frame of unknown length ends here, anything else is junk."""
        if not self.buf:
            return []
        data, self.buf = bytes(self.buf), bytearray()
        counted, self._junk = self._junk, False
        if self.mode == "rtu" or (self.mode == "ascii" and data[:1] != b":"):
            adu = rtu_check(data)
            if adu is not None and (self.mode == "rtu" or adu[1:2] == bytes((HIS_FUNC,))):
                return [Request(data, adu, "rtu")]
        if not counted:
            self.bad += 1
        return []

    def _skip(self):
        """One byte that starts no frame; a run of them counts as one bad frame."""
        if not self._junk:
            self.bad += 1
            self._junk = True
        del self.buf[:1]

    def _found(self, n, raw, adu, framing):
        del self.buf[:n]
        self._junk = False
        return Request(raw, adu, framing)

    def pending(self):
        return bool(self.buf)

    def _next(self):
        if self.mode == "text":
            return self._next_text()
        if self.mode == "ascii":
            return self._next_ascii()
        return self._next_rtu()

    def _rtu_length(self):
        if len(self.buf) < 2:
            return None
        func = self.buf[1]
        if func in FIXED_LENGTH:
            return FIXED_LENGTH[func]
        if func in COUNTED:
            return 9 + self.buf[6] if len(self.buf) >= 7 else None
        return None

    def _next_rtu(self):
        while True:
            n = self._rtu_length()
            if n is None or len(self.buf) < n:
                return None
            frame = bytes(self.buf[:n])
            adu = rtu_check(frame)
            if adu is not None:
                return self._found(n, frame, adu, "rtu")
            self._skip()           # out of step: look for a frame one byte later

    def _next_ascii(self):
        while self.buf:
            if len(self.buf) >= 2 and self.buf[1] == HIS_FUNC and self.buf[:1] != b":":
                if len(self.buf) < 8:
                    return None
                frame = bytes(self.buf[:8])
                adu = rtu_check(frame)
                if adu is not None:
                    return self._found(8, frame, adu, "rtu")
            if self.buf[:1] == b":":
                end = self.buf.find(b"\n")
                if end < 0:
                    return None
                line = bytes(self.buf[:end + 1])
                adu = ascii_check(line)
                if adu is not None and len(adu) >= 2:
                    return self._found(end + 1, line, adu, "ascii")
                del self.buf[:end + 1]
                self._junk = False
                self.bad += 1
                continue
            if len(self.buf) == 1:
                return None        # may be the address of a raw 0x66 frame
            self._skip()
        return None

    def _next_text(self):
        end = self.buf.find(bytes((self.end_char,)))
        if end < 0:
            return None
        text = bytes(self.buf[:end])
        del self.buf[:end + 1]
        return Request(text + bytes((self.end_char,)), text, "text")
