"""Checksums, framing and value codes of the simulator against the documented vectors and
pymodbus's own CRC and LRC."""

import struct
import unittest

import simtest  # noqa: F401  (puts the simulator on the path)
from checksums import ascii_check, ascii_frame, crc16, lrc, rtu_check, rtu_frame
from codec import decode_value, map_invert, map_read, map_write, put_value
from params import Param
from pymodbus.utilities import computeCRC, computeLRC


class Checksums(unittest.TestCase):
    def test_documented_frames(self):
        self.assertEqual(rtu_frame(bytes.fromhex("010300000001")), bytes.fromhex("01030000000184 0A"))
        self.assertEqual(ascii_frame(bytes.fromhex("010300000001")), b":010300000001FB\r\n")
        self.assertEqual(crc16(b""), 0xFFFF)
        self.assertEqual(lrc(b""), 0)

    def test_against_pymodbus(self):
        for data in (b"\x01\x03\x00\x00\x00\x01", b"\x11\x10\x00\x01\x00\x02\x04\x00\x0a\x01\x02",
                     bytes(range(200))):
            # pymodbus gives the CRC with its first wire byte high
            crc = computeCRC(data)
            self.assertEqual(rtu_frame(data)[-2:], struct.pack(">H", crc))
            self.assertEqual(lrc(data), computeLRC(data))

    def test_checks_reject_broken_frames(self):
        good = rtu_frame(b"\x01\x03\x02\x00\x05")
        self.assertEqual(rtu_check(good), b"\x01\x03\x02\x00\x05")
        self.assertIsNone(rtu_check(good[:-2] + good[-1:] + good[-2:-1]))   # swapped CRC bytes
        self.assertIsNone(rtu_check(good[:3]))
        line = ascii_frame(b"\x01\x03\x02\x00\x05")
        self.assertEqual(ascii_check(line), b"\x01\x03\x02\x00\x05")
        self.assertEqual(ascii_check(line.lower().replace(b"\r\n", b"\r\n")), b"\x01\x03\x02\x00\x05")
        for bad in (line[:-2], line.replace(b":", b";"), line[:3] + line[4:],
                    b":01030200 05F5\r\n", b":0103020005F6\r\n"):
            self.assertIsNone(ascii_check(bad), bad)


def param(code, nbytes=None, sbit=0, ebit=None, coff=1.0, map_text="", disp=0, vtype=0):
    widths = {0: 8, 1: 16, 2: 16, 3: 16, 4: 16}
    width = widths.get(code, 32)
    return Param(vId=10000, vType=vtype, pvType=code, bytes=nbytes if nbytes else width // 8,
                 sBit=sbit, eBit=width - 1 if ebit is None else ebit, coff=coff, map=map_text,
                 disp=disp)


class ValueCodes(unittest.TestCase):
    # (name, parameter, value served, bytes on the wire); decoding the bytes gives the value back
    CASES = [
        ("u16 scaled", param(3, coff=0.1), 466.0, "1234"),
        ("s16", param(1), -2.0, "fffe"),
        ("s16 low first", param(2), 4660.0, "3412"),
        ("u16 low first", param(4), 4660.0, "3412"),
        ("s32 most first", param(5), 258.0, "00000102"),
        ("s32 least first", param(6), 258.0, "02010000"),
        ("s32 negative", param(5), -2.0, "fffffffe"),
        ("u32 most first", param(7), 70000.0, "00011170"),
        ("u32 least first", param(8), 70000.0, "70110100"),
        ("u32 low word first", param(17), float(0x12345678), "56781234"),
        ("float most first", param(13), 1.0, "3f800000"),
        ("float least first", param(14), 1.0, "0000803f"),
        ("float low word first", param(15), 1.0, "00003f80"),
        ("u8", param(0), 200.0, "c8"),
        ("high byte field", param(1, sbit=8, ebit=15), 255.0, "ff00"),
        ("mapped word code", param(3, map_text="0:12;1:13"), 13.0, "0001"),
        ("map ignored with disp 7", param(3, map_text="0:12;1:13", disp=7), 13.0, "000d"),
        ("negated map item", param(3, map_text="!0:20;0:21"), 21.0, "0000"),
        ("version text", param(12, nbytes=6, vtype=1), "1.2.3", "000100020003"),
        ("latin-1 text", param(11, nbytes=4, vtype=1), "AB\0\0", "41420000"),
        ("utf-16 text", param(9, nbytes=4, vtype=1), "Hi", "00480069"),
        ("utf-16 text low first", param(10, nbytes=4, vtype=1), "Hi", "48006900"),
    ]

    def test_serve_and_decode(self):
        for name, p, value, wire in self.CASES:
            with self.subTest(name):
                width = len(wire) // 2
                data = put_value(p, bytes(width), value)
                self.assertEqual(data.hex(), wire)
                back = decode_value(p, bytes.fromhex(wire))
                if isinstance(value, str):
                    self.assertEqual(back, value)
                else:
                    self.assertAlmostEqual(back, value, places=3)

    def test_negated_item_served_with_another_key(self):
        p = param(3, map_text="!0:20;0:21")
        data = put_value(p, b"\0\0", 20.0)
        self.assertNotEqual(data, b"\0\0")
        self.assertEqual(decode_value(p, data), 20.0)

    def test_values_that_cannot_be_served(self):
        self.assertIsNone(put_value(param(3, map_text="0:12;1:13"), b"\0\0", 14.0))
        self.assertIsNone(put_value(param(3, coff=0.0), b"\0\0", 1.0))
        self.assertIsNone(put_value(param(3), b"\0\0", float("nan")))
        self.assertIsNone(put_value(param(3), b"\0\0", "abc"))

    def test_halves_round_up(self):
        self.assertEqual(put_value(param(3, coff=0.5), b"\0\0", 1.25).hex(), "0003")
        self.assertEqual(put_value(param(1), b"\0\0", -2.5).hex(), "fffe")

    def test_field_keeps_the_other_bits(self):
        p = param(3, sbit=4, ebit=7)
        self.assertEqual(put_value(p, bytes.fromhex("1203"), 3.0).hex(), "1233")

    def test_maps(self):
        self.assertEqual(map_read("0:12;1:13", 1), 13)
        self.assertEqual(map_read("0:12;1:13", 2), 0)
        self.assertEqual(map_read(" !0 : 20 ; 0:21", 5), 20)
        self.assertEqual(map_read("!0:20;0:21", 0), 21)
        self.assertEqual(map_read("x:5;1:abc;2:3:4", 0), 5)     # bad key reads 0; bad items skipped
        self.assertEqual(map_write("0:12;1:13", 13), 1)
        self.assertEqual(map_write("0:12;1:13", 14), 14)
        self.assertEqual(map_invert("0:12;1:13", 13), 1)
        self.assertEqual(map_read("0:12;1:13", map_invert("0:12;1:13", 0)), 0)
        self.assertIsNone(map_invert("0:12;1:13", 99))


if __name__ == "__main__":
    unittest.main()
