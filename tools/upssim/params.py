"""One configured variable, the columns of a DEVPROTO row that the simulator needs."""

from dataclasses import dataclass


@dataclass
class Param:
    vId: int
    vType: int = 0          # 0 number, 1 text
    vNameId: int = 0
    vPrec: int = 1
    aLevel: int = 0
    disp: int = 0
    map: str = ""
    max: float = 0.0
    min: float = 0.0
    default: str = ""
    rFunc: str = ""
    rAddr: int = 0
    rCycl: int = 0
    wFunc: str = ""
    wAddr: int = 0
    pvType: int = 3
    bytes: int = 2
    sBit: int = 0
    eBit: int = 15
    coff: float = 1.0
    joint: str = ""
    sim: str = ""           # value to serve before the map (raw code of mapped values), or sin:A:P
    filler: bool = False
    copy: int = 0           # copy k of a repeat row of `copies` rows
    copies: int = 1

    @property
    def group(self):
        if self.vId < 1000:
            return 0
        if self.vId < 10000:
            return 1
        if self.vId < 20000:
            return 2
        return 3

    def func(self, text):
        """A function column as a number, 0 when empty or not a number."""
        text = text.strip()
        return int(text) if text.isdigit() else 0

    @property
    def read_func(self):
        return self.func(self.rFunc)

    @property
    def write_func(self):
        return self.func(self.wFunc)


@dataclass
class DeviceConfig:
    devType: int
    protoId: int
    params: list            # ascending vId

    def engine_def(self, vid):
        for p in self.params:
            if p.vId == vid:
                return p.default.strip()
        return ""

    @property
    def protocol(self):
        return self.engine_def(0)

    @property
    def end_char(self):
        text = self.engine_def(2)
        return int(text) & 0xFF if text.isdigit() else 13
