"""The device's four Modbus spaces and the variables laid over them.

Registers hold the raw words; a variable is a view of its read location (rFunc, rAddr), so several
bit fields of one register compose it and a write to (wFunc, wAddr) lands where the variable is read.
"""

import math

from codec import (TEXT_CODES, FLOAT_CODES, INT_CODES, code_width, decode_value, put_field,
                   put_value, bytes_to_int, field_mask, map_read, uses_map)

COILS, DISCRETE, HOLDING, INPUT = 1, 2, 3, 4
BIT_SPACES = (COILS, DISCRETE)
WRITE_SPACE = {5: COILS, 15: COILS, 6: HOLDING, 16: HOLDING, 104: HOLDING, 105: HOLDING}


def _width(p):
    return code_width(p.pvType, p.bytes)


def _extent(p, space):
    """Registers (or coils) a variable covers in its space."""
    if space in BIT_SPACES:
        return max(1, p.bytes, _width(p))
    return max(1, (max(p.bytes, _width(p)) + 1) // 2)


def sim_number(p, shift=0.0):
    """The number the configuration's simulator column gives for this variable (before the map),
    None when it gives none: a number; sin:A:P, copy k of n holding A sin(2 pi k / n + P) (shift
    moves the wave on); chars:TEXT, copy k holding characters 2k and 2k+1, Latin-1, high first;
    hex:DIGITS, copy k holding hexadecimal digits 4k to 4k+3; step:FIRST:STEP, copy k holding
    FIRST + k STEP."""
    text = p.sim.strip()
    kind, _, rest = text.partition(":")
    try:
        if kind == "sin":
            amplitude, phase = rest.split(":")
            n = max(1, p.copies)
            return float(amplitude) * math.sin(2 * math.pi * p.copy / n + math.radians(float(phase))
                                               + shift)
        if kind == "chars":
            pair = rest.encode("latin-1", errors="replace")[2 * p.copy:2 * p.copy + 2].ljust(2, b"\0")
            return float(pair[0] << 8 | pair[1])
        if kind == "step":
            first, step = rest.split(":")
            return float(first) + p.copy * float(step)
        if kind == "hex":
            digits = rest[4 * p.copy:4 * p.copy + 4]
            return float(int(digits, 16)) if digits else 0.0
        return float(text) if text else None
    except ValueError:
        return None


def _initial(p):
    """(value, mapped) a variable starts with: its simulator value before the map, else a
    normal status point, else 0 or the empty text."""
    if p.vType == 1:
        return p.sim, False
    number = sim_number(p)
    if number is not None:
        return number, False
    if p.group == 1:
        return 1.0, True
    return 0.0, False


class DeviceImage:
    def __init__(self, config):
        self.config = config
        self.modbus = config.protocol != "string"
        self.params = {p.vId: p for p in config.params}
        self.words = {HOLDING: {}, INPUT: {}}
        self.bits = {COILS: {}, DISCRETE: {}}
        self.loose = {}            # variables without a read location
        self.limit = {COILS: 0, DISCRETE: 0, HOLDING: 0, INPUT: 0}
        self.on_write = None       # callback(vid, value) after a master wrote a variable
        for p in config.params:
            loc = self.read_location(p)
            if loc:
                space, addr = loc
                self.limit[space] = max(self.limit[space], addr + _extent(p, space))
            wspace = self.write_space(p)
            if wspace:
                self.limit[wspace] = max(self.limit[wspace], p.wAddr + _extent(p, wspace))
        for p in config.params:
            if p.group > 0:
                value, mapped = _initial(p)
                if not self.set(p.vId, value, mapped):
                    self.set(p.vId, 0.0 if p.vType == 0 else "", False)

    # ---- locations -----------------------------------------------------------------------------

    def read_location(self, p):
        if not self.modbus or p.group == 0:
            return None
        f = p.read_func
        return (f, p.rAddr) if f in (1, 2, 3, 4) else None

    def write_space(self, p):
        if not self.modbus or p.group == 0:
            return None
        return WRITE_SPACE.get(p.write_func)

    def _get_bytes(self, space, addr, n):
        if space in BIT_SPACES:
            return bytes(self.bits[space].get(addr + k, 0) for k in range(n))
        out = bytearray()
        for k in range((n + 1) // 2):
            out += self.words[space].get(addr + k, 0).to_bytes(2, "big")
        return bytes(out[:n])

    def _put_bytes(self, space, addr, data):
        if space in BIT_SPACES:
            for k, b in enumerate(data):
                self.bits[space][addr + k] = 1 if b else 0
            return
        table = self.words[space]
        for k in range(0, len(data), 2):
            hi = data[k]
            lo = data[k + 1] if k + 1 < len(data) else table.get(addr + k // 2, 0) & 0xFF
            table[addr + k // 2] = hi << 8 | lo

    # ---- variables -----------------------------------------------------------------------------

    def get(self, vid):
        p = self.params.get(vid)
        if p is None:
            return None
        loc = self.read_location(p)
        if loc is None:
            return self.loose.get(vid)
        value = decode_value(p, self._get_bytes(loc[0], loc[1], _width(p)))
        return value

    def set(self, vid, value, mapped=True):
        """Stores an engineering value (or text) where the variable is read; False when it cannot.
        mapped False takes the number before the map (the raw code of a mapped value)."""
        p = self.params.get(vid)
        if p is None:
            return False
        loc = self.read_location(p)
        if loc is None:
            if p.vType == 1:
                self.loose[vid] = str(value)
                return True
            try:
                number = float(value)
            except (TypeError, ValueError):
                return False
            if not mapped and uses_map(p):
                number = float(map_read(p.map, number))
            self.loose[vid] = number
            return True
        data = put_value(p, self._get_bytes(loc[0], loc[1], _width(p)), value, mapped)
        if data is None:
            return False
        self._put_bytes(loc[0], loc[1], data)
        return True

    def _store_field(self, p, f):
        """A written raw bit field into the variable's read location."""
        if p.pvType not in INT_CODES:
            return
        loc = self.read_location(p)
        if loc is None:
            blank = bytes(_width(p))
            self.loose[p.vId] = decode_value(p, put_field(p, blank, f))
        else:
            data = self._get_bytes(loc[0], loc[1], _width(p))
            self._put_bytes(loc[0], loc[1], put_field(p, data, f))
        self._written(p)

    def _store_bytes(self, p, data):
        loc = self.read_location(p)
        if loc is None:
            self.loose[p.vId] = decode_value(p, data)
        else:
            self._put_bytes(loc[0], loc[1], data)
        self._written(p)

    def _written(self, p):
        if self.on_write:
            self.on_write(p.vId, self.get(p.vId))

    # ---- Modbus access -------------------------------------------------------------------------

    def in_map(self, space, start, quantity):
        return start + quantity <= self.limit[space]

    def read_bits(self, space, start, quantity):
        return [self.bits[space].get(start + k, 0) for k in range(quantity)]

    def read_words(self, space, start, quantity):
        return [self.words[space].get(start + k, 0) for k in range(quantity)]

    def _writers(self, space):
        return [p for p in self.config.params if self.write_space(p) == space]

    def write_coils(self, start, states):
        """Function 5 or 15: each coil goes to the variables written at its address."""
        for p in self._writers(COILS):
            k = p.wAddr - start
            if 0 <= k < len(states):
                self._store_field(p, 1 if states[k] else 0)

    def write_words(self, start, words, single):
        """Function 6/0x68 (single) or 16/0x69. A variable written with 6 or 0x68 takes the
        register image, its bit field in place, by whatever function it comes; one written with
        16 or 0x69 takes the value's own bytes, laid out without a bit shift, as a master
        encodes it for those functions (a single write of one of its registers replaces those
        two bytes)."""
        data = b"".join((w & 0xFFFF).to_bytes(2, "big") for w in words)
        end = start + len(words)
        for p in self._writers(HOLDING):
            width = _width(p)
            nregs = _extent(p, HOLDING)
            if p.wAddr + nregs <= start or p.wAddr >= end:
                continue
            if width <= 2 and (single or p.write_func in (6, 104)):
                # A master merges the field into the register as a number, whatever the code's
                # byte order; the code's layout applies only when the value is read back.
                if p.pvType in INT_CODES and start <= p.wAddr:
                    word = words[p.wAddr - start]
                    self._store_field(p, (word >> p.sBit) & field_mask(p))
                continue
            loc = self.read_location(p)
            old = self._get_bytes(loc[0], loc[1], width) if loc else bytes(width)
            value = bytearray(old.ljust(nregs * 2, b"\0"))
            for k in range(nregs):
                reg = p.wAddr + k
                if start <= reg < end:
                    off = 2 * (reg - start)
                    value[2 * k:2 * k + 2] = data[off:off + 2]
            value = bytes(value[:width])
            if p.pvType in INT_CODES:
                self._store_field(p, bytes_to_int(p.pvType, value) & field_mask(p))
            elif p.pvType in FLOAT_CODES or p.pvType in TEXT_CODES:
                self._store_bytes(p, value)

    def overlaps(self):
        """[(vId, vId)] of variables whose read fields share bits: a configuration fault, since
        one would overwrite the other."""
        owner = {}
        found = []
        for p in self.config.params:
            loc = self.read_location(p)
            if loc is None:
                continue
            space, addr = loc
            width = _width(p)
            if p.pvType in INT_CODES:
                footprint = put_field(p, bytes(width), field_mask(p))
            else:
                footprint = b"\xff" * width
            for k, byte in enumerate(footprint):
                if space in BIT_SPACES:
                    key = (space, addr + k, 0)
                    bits = [0] if byte else []
                else:
                    key = (space, 2 * addr + k)
                    bits = [b for b in range(8) if byte >> b & 1]
                for b in bits:
                    other = owner.setdefault(key + (b,), p.vId)
                    if other != p.vId and (other, p.vId) not in found:
                        found.append((other, p.vId))
        return found
