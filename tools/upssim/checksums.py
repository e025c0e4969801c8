"""CRC-16/MODBUS, LRC and the two Modbus serial framings, written for the simulator alone."""


_HEX_DIGITS = frozenset(b"0123456789abcdefABCDEF")


def crc16(data):
    """CRC-16/MODBUS: reflected polynomial 0xA001, initial 0xFFFF, no final inversion."""
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            if crc & 1:
                crc = (crc >> 1) ^ 0xA001
            else:
                crc >>= 1
    return crc


def crc_bytes(data):
    """The two check bytes as they go on the wire: low byte first."""
    crc = crc16(data)
    return bytes((crc & 0xFF, crc >> 8))


def lrc(data):
    """Two's complement of the 8-bit sum."""
    return (-sum(data)) & 0xFF


def rtu_frame(adu):
    """Address + PDU followed by its CRC."""
    adu = bytes(adu)
    return adu + crc_bytes(adu)


def rtu_check(frame):
    """The frame without its CRC when the CRC holds, else None."""
    frame = bytes(frame)
    if len(frame) < 4 or crc_bytes(frame[:-2]) != frame[-2:]:
        return None
    return frame[:-2]


def ascii_frame(adu):
    """':' + upper-case hex of address, PDU and LRC + CR LF."""
    adu = bytes(adu)
    return b":" + (adu + bytes((lrc(adu),))).hex().upper().encode("ascii") + b"\r\n"


def ascii_check(line):
    """The decoded address + PDU of one ':'...CR LF line when its hex and LRC hold, else None."""
    line = bytes(line)
    if len(line) < 7 or line[:1] != b":" or line[-2:] != b"\r\n":
        return None
    body = line[1:-2]
    if len(body) % 2 or not all(c in _HEX_DIGITS for c in body):
        return None
    raw = bytes.fromhex(body.decode("ascii"))
    if len(raw) < 3 or lrc(raw[:-1]) != raw[-1]:
        return None
    return raw[:-1]
