"""The simulated device in one process: spaces and variables, function handlers with hand-written
vectors (0x66, 0x68 and 0x69 among them), the history ring, the text protocol and the cutting of
the received stream into requests."""

import time
import unittest

import simtest
import config
from checksums import ascii_frame, rtu_frame
from history import HistoryLog
from image import DeviceImage
from pymodbus.utilities import computeCRC
from slave import ModbusSlave
from stream import RequestStream
from textproto import TextServer


def fixture(model=2):
    cfg = config.load(simtest.FIXTURE, 2, model)
    assert not isinstance(cfg, str), cfg
    return cfg


def h(text):
    return bytes.fromhex(text)


class Handlers(unittest.TestCase):
    def setUp(self):
        self.image = DeviceImage(fixture())
        self.written = []
        self.image.on_write = lambda vid, value: self.written.append((vid, value))
        self.slave = ModbusSlave(self.image, 1, HistoryLog(5))

    def reply(self, request):
        r = self.slave.handle(h(request))
        return None if r is None else r.adu.hex(" ")

    def test_reads_of_every_space(self):
        cases = [
            ("composed bit fields, signed scaled", "01 04 00 00 00 03", "01 04 06 00 05 00 00 ff 83"),
            ("u32, float, text", "01 04 00 03 00 06", "01 04 0c 00 01 11 70 3f c0 00 00 41 42 00 00"),
            ("gap reads 0", "01 04 00 09 00 04", "01 04 08 00 00 00 00 00 00 00 07"),
            ("two fields of one holding register", "01 03 00 64 00 02", "01 03 04 00 e6 00 13"),
            ("s32 and a value read elsewhere", "01 03 00 67 00 02", "01 03 04 ff ff ff fe"),
            ("coils, first in bit 0", "01 01 00 00 00 03", "01 01 01 04"),
            ("discrete inputs", "01 02 00 00 00 04", "01 02 01 09"),
            ("last configured input", "01 04 00 17 00 01", "01 04 02 00 00"),
            ("beyond the input map", "01 04 00 14 00 05", "01 84 02"),
            ("beyond the holding map", "01 03 00 d4 00 01", "01 83 02"),
            ("holding map ends at the last write address", "01 03 00 d3 00 01", "01 03 02 00 00"),
            ("beyond the coil map", "01 01 00 00 00 04", "01 81 02"),
            ("quantity 0", "01 03 00 00 00 00", "01 83 03"),
            ("unknown function", "01 07", "01 87 01"),
            ("another slave", "02 03 00 64 00 01", None),
        ]
        for name, request, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.reply(request), expected)

    def test_writes_land_where_the_variable_is_read(self):
        # (name, request, reply: None = echo, vId, value read back)
        cases = [
            ("6 merges two fields", "01 06 00 65 00 25", None, [(20001, 5), (20002, 1793)]),
            ("6 scaled", "01 06 00 64 01 00", None, [(20000, 25.6)]),
            ("0x68 at 200 read at 110", "01 68 00 c8 00 07", None, [(20004, 7)]),
            ("0x69 at 210 read at 111", "01 69 00 d2 00 02 04 00 03 0d 40", "01 69 00 d2 00 02",
             [(20005, 200000)]),
            ("16 signed 32 bits", "01 10 00 67 00 02 04 ff ff ff fb", "01 10 00 67 00 02",
             [(20003, -5)]),
            ("5 on", "01 05 00 00 ff 00", None, [(20006, 1)]),
            ("15 off", "01 0f 00 02 00 01 01 00", "01 0f 00 02 00 01", [(20007, 0)]),
            ("write-only command", "01 06 00 78 00 2a", None, [(20008, 42)]),
            ("16 over a register of fields", "01 10 00 64 00 02 04 00 0a 00 14", "01 10 00 64 00 02",
             [(20000, 1.0), (20001, 4), (20002, 1792)]),
        ]
        for name, request, expected, values in cases:
            with self.subTest(name):
                self.written.clear()
                self.assertEqual(self.reply(request), expected or request)
                for vid, value in values:
                    self.assertAlmostEqual(self.image.get(vid), value, places=4)
                    self.assertIn(vid, [v for v, _ in self.written])
        self.assertEqual(self.reply("01 03 00 6e 00 03"), "01 03 06 00 07 00 03 0d 40")
        self.assertEqual(self.reply("01 03 00 64 00 01"), "01 03 02 00 0a")

    def test_refused_writes_change_nothing(self):
        cases = [
            ("coil value not ff00/0000", "01 05 00 00 12 34", "01 85 03"),
            ("byte count differs", "01 10 00 64 00 01 03 00 01 00", "01 90 03"),
            ("0x69 beyond the map", "01 69 00 d3 00 02 04 00 00 00 01", "01 e9 02"),
            ("coils beyond the map", "01 0f 00 02 00 02 01 03", "01 8f 02"),
        ]
        before = (self.image.words, self.image.bits)
        for name, request, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.reply(request), expected)
        self.assertEqual((self.image.words, self.image.bits), before)
        self.assertEqual(self.written, [])

    def test_broadcast_writes_without_reply(self):
        self.assertIsNone(self.reply("00 06 00 64 00 0a"))
        self.assertAlmostEqual(self.image.get(20000), 1.0)

    def test_set_and_get_in_engineering_units(self):
        self.assertTrue(self.image.set(20002, 1791))
        self.assertEqual(self.image.words[3][101], 0x03)
        self.assertFalse(self.image.set(20002, 1234))       # no raw code gives that word
        self.assertTrue(self.image.set(1003, 2))
        self.assertEqual(self.image.words[4][1], 0x02)
        self.assertTrue(self.image.set(10005, "XYZW"))
        self.assertEqual(self.image.get(10005), "XYZW")
        self.assertEqual(self.image.overlaps(), [])

    def test_overlapping_fields_are_found(self):
        cfg = fixture()
        cfg.params[-3].rFunc, cfg.params[-3].rAddr = "3", 100    # coil 20006 moved onto 20000
        self.assertEqual(DeviceImage(cfg).overlaps(), [(20000, 20006)])


class History(unittest.TestCase):
    WHEN = time.mktime((2024, 6, 15, 13, 7, 9, 0, 0, -1))

    def frame(self, body):
        return h(body) + computeCRC(h(body)).to_bytes(2, "big")

    def test_reply_of_documented_form(self):
        log = HistoryLog(3, clock=lambda: self.WHEN)
        self.assertTrue(log.add(10, 5))
        slave = ModbusSlave(DeviceImage(fixture()), 1, log)
        reply = slave.handle(h("01 66 00 01 00 06"))
        self.assertTrue(reply.rtu_only)
        self.assertEqual(reply.raw, self.frame("01 66 0c 05 05 09 07 93 15 06 24 00 01 00 01"))

    def test_ring_wraps_and_ids_count_from_the_newest(self):
        log = HistoryLog(3, clock=lambda: self.WHEN)
        for event in (10, 11, 12, 13):
            log.add(event)
        self.assertEqual((log.count, log.position), (3, 1))
        self.assertEqual([log.entry(i)[0] >> 7 for i in (1, 2, 3)], [13, 12, 11])
        self.assertEqual(log.reply(1, 4), self.frame("01 66 0c 00 00 00 00 80 00 00 00 00 03 00 01"))
        log.clear()
        self.assertEqual((log.count, log.position), (0, 0))
        self.assertEqual(log.reply(1, 1), self.frame("01 66 0c 00 00 00 00 80 00 00 00 00 00 00 00"))
        log.add(14)
        self.assertEqual((log.count, log.position), (1, 1))

    def test_refused_events(self):
        log = HistoryLog(3)
        self.assertFalse(log.add(237))
        self.assertFalse(log.add(10, 32))
        self.assertEqual(log.count, 0)
        self.assertTrue(log.add(236, 31))


class TextProtocol(unittest.TestCase):
    def test_fields_at_their_positions(self):
        image = DeviceImage(fixture(4))
        server = TextServer(image, 13)
        self.assertEqual(server.reply(b"Q1"), b" 230.5 50.0 1\r")
        self.assertEqual(server.reply(b"I"), b"UPS-SIM   \r")
        self.assertIsNone(server.reply(b"Q9"))
        image.set(10000, 99999.25)
        image.set(10003, "Größe über alles")
        self.assertEqual(server.reply(b"Q1"), b" 99999 50.0 1\r")
        self.assertEqual(server.reply(b"I"), "Größe ü".encode() + b"\r")


class Stream(unittest.TestCase):
    def test_rtu_frames_by_length(self):
        s = RequestStream("rtu")
        read = rtu_frame(h("01 03 00 00 00 02"))
        write = rtu_frame(h("01 10 00 64 00 01 02 00 05"))
        got = s.feed(b"\x55" + read + write[:5])
        self.assertEqual([r.raw for r in got], [read])
        self.assertEqual([r.raw for r in s.feed(write[5:])], [write])
        self.assertEqual(s.bad, 1)
        odd = rtu_frame(h("01 2b 0e 01 00"))      # unknown length: ends with the silence
        self.assertEqual(s.feed(odd), [])
        self.assertEqual([r.adu for r in s.silence()], [h("01 2b 0e 01 00")])

    def test_ascii_lines_and_raw_history_frames(self):
        s = RequestStream("ascii")
        his = rtu_frame(h("01 66 00 02 00 06"))
        line = ascii_frame(h("01 03 00 00 00 01"))
        got = s.feed(b"\r\n" + line + his + b":0103000000FF00\r\n" + line[:6])
        self.assertEqual([(r.framing, r.adu) for r in got],
                         [("ascii", h("01 03 00 00 00 01")), ("rtu", h("01 66 00 02 00 06"))])
        self.assertEqual(s.bad, 2)          # the stray line end and the line with a wrong LRC
        self.assertEqual([r.raw for r in s.feed(line[6:])], [line])

    def test_text_requests(self):
        s = RequestStream("text", 13)
        self.assertEqual([r.adu for r in s.feed(b"Q1\rI")], [b"Q1"])
        self.assertEqual([r.adu for r in s.feed(b"\r")], [b"I"])


if __name__ == "__main__":
    unittest.main()
