"""Value codes, bit fields, scale factors and value maps, from the device's point of view.

encode_field/put_value turn an engineering value into the bytes a master decodes back to it;
decode_value reads bytes the way a master does. Numbers follow the panel's rules: raw integer,
bit field sBit..eBit, times coff (single precision), then the value map unless disp is 7.
"""

import math
import re
import struct

SIGNED_CODES = (1, 2, 5, 6)
FLOAT_CODES = (13, 14, 15)
TEXT_CODES = (9, 10, 11, 12)
INT_CODES = (0, 1, 2, 3, 4, 5, 6, 7, 8, 17)


def f32(x):
    """x narrowed to single precision and widened again."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def code_width(code, nbytes):
    """Bytes a value of this code takes on the wire (text codes: `bytes`)."""
    if code == 0:
        return 1
    if code in (1, 2, 3, 4):
        return 2
    if code in (5, 6, 7, 8, 13, 14, 15, 17):
        return 4
    if code in TEXT_CODES:
        return max(0, nbytes)
    return 0


def int_bits(code):
    return {0: 8, 1: 16, 2: 16, 3: 16, 4: 16}.get(code, 32)


def bytes_to_int(code, data):
    """Unsigned raw integer of a numeric code's bytes."""
    d = bytes(data)
    if code == 0:
        return d[0]
    if code in (1, 3):
        return d[0] << 8 | d[1]
    if code in (2, 4):
        return d[1] << 8 | d[0]
    if code in (5, 7, 13):
        return int.from_bytes(d[:4], "big")
    if code in (6, 8, 14):
        return int.from_bytes(d[:4], "little")
    if code in (15, 17):
        return (d[2] << 8 | d[3]) << 16 | (d[0] << 8 | d[1])
    raise ValueError("code %d has no integer layout" % code)


def int_to_bytes(code, r):
    """Bytes of a numeric code for the unsigned raw integer r (cut to the code's width)."""
    if code == 0:
        return bytes((r & 0xFF,))
    if code in (1, 3):
        return (r & 0xFFFF).to_bytes(2, "big")
    if code in (2, 4):
        return (r & 0xFFFF).to_bytes(2, "little")
    r &= 0xFFFFFFFF
    if code in (5, 7, 13):
        return r.to_bytes(4, "big")
    if code in (6, 8, 14):
        return r.to_bytes(4, "little")
    if code in (15, 17):
        return (r & 0xFFFF).to_bytes(2, "big") + (r >> 16).to_bytes(2, "big")
    raise ValueError("code %d has no integer layout" % code)


def field_mask(p):
    return (1 << (p.eBit - p.sBit + 1)) - 1


def round_half_up(x):
    return int(math.floor(x + 0.5))


# ---- value maps --------------------------------------------------------------------------------

_NUMBER = re.compile(r"^[+-]?(\d+\.?\d*([eE][+-]?\d+)?|\.\d+([eE][+-]?\d+)?)$")
_INTEGER = re.compile(r"^[+-]?\d+$")


def parse_map(text):
    """[(negated, key, value)] of a map text; items that are not key:value are skipped."""
    items = []
    for item in re.sub(r"\s", "", text or "").split(";"):
        parts = item.split(":")
        if len(parts) != 2:
            continue
        key, value = parts
        negated = key.startswith("!")
        if negated:
            key = key[1:]
        k = float(key) if _NUMBER.match(key) else 0.0
        v = int(value) if _INTEGER.match(value) else 0
        items.append((negated, k, v))
    return items


def map_read(text, x):
    for negated, k, v in parse_map(text):
        if (k != x) if negated else (k == x):
            return v
    return 0


def map_write(text, y):
    for negated, k, v in parse_map(text):
        if (y != v) if negated else (y == v):
            return k
    return y


def map_invert(text, y):
    """A scaled value that map_read turns into y, or None when the map cannot give y."""
    candidates = []
    for negated, k, v in parse_map(text):
        if v != y:
            continue
        if negated:
            for step in range(1, 64):
                candidates += [k + step, k - step]
        else:
            candidates.append(k)
    if y == 0:
        keys = [k for _, k, _ in parse_map(text)]
        candidates.append(max(keys) + 1 if keys else 0.0)
    for c in candidates:
        if map_read(text, c) == y:
            return c
    return None


def uses_map(p):
    return bool(p.map.strip()) and p.disp != 7


# ---- numbers -----------------------------------------------------------------------------------

def decode_value(p, data):
    """The value a master decodes from data (at least code_width bytes); text for text codes."""
    code = p.pvType
    if code in TEXT_CODES:
        return decode_text(code, data[: code_width(code, p.bytes)])
    if code in FLOAT_CODES:
        f = struct.unpack(">f", int_to_bytes(7, bytes_to_int(code, data)))[0]
        return f32(f32(p.coff) * f)
    if code not in INT_CODES:
        return None
    r = bytes_to_int(code, data)
    f = (r >> p.sBit) & field_mask(p)
    width = p.eBit - p.sBit + 1
    if code in (1, 2) and p.sBit == 0 and width == 16 and f & 0x8000:
        f -= 0x10000
    elif code in (5, 6) and f & 0x80000000:
        f -= 1 << 32
    s = f32(p.coff) * f
    return map_read(p.map, s) if uses_map(p) else s


def scaled_field(p, value, mapped=True):
    """The integer bit-field content that decodes to value, or None when none does; with
    mapped False value is the scaled number before the map."""
    s = value
    if mapped and uses_map(p):
        s = map_invert(p.map, value)
        if s is None:
            return None
    coff = f32(p.coff)
    if coff == 0 or not math.isfinite(s):
        return None
    return round_half_up(s / coff)


def put_field(p, data, f):
    """data (code_width bytes) with the bit field sBit..eBit replaced by the integer f."""
    code = p.pvType
    r = bytes_to_int(code, data) if len(data) >= code_width(code, p.bytes) else 0
    mask = field_mask(p)
    r = (r & ~(mask << p.sBit)) | ((f & mask) << p.sBit)
    return int_to_bytes(code, r & ((1 << int_bits(code)) - 1))


def get_field(p, data):
    """The unsigned bit field of a numeric code's bytes."""
    return (bytes_to_int(p.pvType, data) >> p.sBit) & field_mask(p)


def put_value(p, data, value, mapped=True):
    """data with value encoded into the parameter's place; None when value cannot be encoded.
    mapped False takes a number before the map (the raw code of a mapped value)."""
    code = p.pvType
    width = code_width(code, p.bytes)
    if code in TEXT_CODES:
        return encode_text(code, str(value), width)
    if code in FLOAT_CODES:
        coff = f32(p.coff)
        if coff == 0:
            return None
        try:
            x = float(value) / coff
        except (TypeError, ValueError):
            return None
        if not math.isfinite(x):
            return None
        word = struct.unpack(">I", struct.pack(">f", x))[0]
        return int_to_bytes(code, word)
    if code not in INT_CODES:
        return None
    try:
        f = scaled_field(p, float(value), mapped)
    except (TypeError, ValueError):
        return None
    if f is None:
        return None
    return put_field(p, bytes(data[:width]).ljust(width, b"\0"), f)


# ---- texts -------------------------------------------------------------------------------------

def decode_text(code, data):
    d = bytes(data)
    if code == 9:
        return d[: len(d) // 2 * 2].decode("utf-16-be", errors="replace")
    if code == 10:
        return d[: len(d) // 2 * 2].decode("utf-16-le", errors="replace")
    if code == 11:
        return d.decode("latin-1")
    words = [d[i] << 8 | d[i + 1] for i in range(0, len(d) // 2 * 2, 2)]
    return ".".join(str(w) for w in words)


def encode_text(code, text, width):
    if code == 9:
        raw = text.encode("utf-16-be", errors="replace")
    elif code == 10:
        raw = text.encode("utf-16-le", errors="replace")
    elif code == 11:
        raw = text.encode("latin-1", errors="replace")
    else:
        raw = b""
        for part in text.split(".") if text else []:
            raw += (int(part) & 0xFFFF).to_bytes(2, "big") if part.isdigit() else b"\0\0"
    if code in (9, 10, 12):
        width -= width % 2
    return raw[:width].ljust(width, b"\0")
