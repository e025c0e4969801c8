"""What the simulator puts on the line: hand-written vectors of the device's own functions, the
text protocol, every fault mode, byte timing, a line that goes and comes back, and SIGTERM."""

import os
import signal
import subprocess
import tempfile
import time
import unittest

import simtest
from checksums import ascii_check, ascii_frame, rtu_check, rtu_frame


def h(text):
    return bytes.fromhex(text)


READ = rtu_frame(h("01 04 00 00 00 01"))
GOOD = rtu_frame(h("01 04 02 00 05"))


class Vectors(unittest.TestCase):
    def test_rtu_own_functions_and_history(self):
        with simtest.RunningSim("--static") as sim:
            port = simtest.RawPort(sim.link)
            try:
                write68 = rtu_frame(h("01 68 00 c8 00 07"))
                self.assertEqual(port.exchange(write68), write68)
                write69 = rtu_frame(h("01 69 00 d2 00 02 04 00 01 86 a1"))
                self.assertEqual(port.exchange(write69), rtu_frame(h("01 69 00 d2 00 02")))
                self.assertEqual(port.exchange(rtu_frame(h("01 03 00 6e 00 03"))),
                                 rtu_frame(h("01 03 06 00 07 00 01 86 a1")))
                self.assertEqual(sim.ok("get 20005"), "100001")
                # history: two events, then ids 1, 2 and 3 (above the count), then a clear
                self.assertEqual(sim.ok("event 12 3 2"), "2 2")
                for hid, word in ((1, "06 03"), (2, "06 03"), (3, "00 00")):
                    reply = port.exchange(rtu_frame(bytes((1, 0x66, 0, hid, 0, 6))))
                    self.assertEqual(len(reply), 17)
                    self.assertIsNotNone(rtu_check(reply))
                    self.assertEqual(reply[:5], h("01 66 0c") + h(word))
                    self.assertEqual(reply[11:15], h("00 02 00 02"))
                self.assertEqual(port.exchange(rtu_frame(h("01 04 00 16 00 02"))),
                                 rtu_frame(h("01 04 04 00 02 00 02")))     # vIds 10011, 10012
                sim.ok("clear-log")
                reply = port.exchange(rtu_frame(h("01 66 00 01 00 06")))
                self.assertEqual(reply[11:15], h("00 00 00 00"))
                # not for us, broken, broadcast: silence
                for frame in (rtu_frame(h("02 04 00 00 00 01")), READ[:-1] + b"\x00",
                              rtu_frame(h("00 06 00 64 00 01"))):
                    self.assertEqual(port.exchange(frame, wait=0.3), b"")
                stats = sim.ok("stats")
                self.assertIn('"ignored": 1', stats)
                self.assertIn('"bad_frames": 1', stats)
            finally:
                port.close()

    def test_ascii_echo_and_raw_history_frame(self):
        with simtest.RunningSim("--static", "--mode", "ascii") as sim:
            port = simtest.RawPort(sim.link)
            try:
                write = ascii_frame(h("01 06 00 64 00 2a"))
                self.assertEqual(port.exchange(write), write)
                self.assertEqual(sim.ok("get 20000"), "4.2")
                lower = write.lower().replace(b"\r\n", b"\r\n")
                self.assertEqual(port.exchange(lower), lower)        # the same text comes back
                self.assertEqual(port.exchange(ascii_frame(h("01 03 00 64 00 01"))),
                                 ascii_frame(h("01 03 02 00 2a")))
                sim.ok("event 7")
                reply = port.exchange(rtu_frame(h("01 66 00 01 00 06")))
                self.assertEqual(len(reply), 17)
                self.assertEqual(reply[:5], h("01 66 0c 03 80"))
                self.assertIsNotNone(rtu_check(reply))
            finally:
                port.close()

    def test_text_protocol(self):
        with simtest.RunningSim("--static", model=4) as sim:
            port = simtest.RawPort(sim.link)
            try:
                self.assertEqual(port.exchange(b"Q1\r"), b" 230.5 50.0 1\r")
                self.assertEqual(port.exchange(b"I\r"), b"UPS-SIM   \r")
                self.assertEqual(port.exchange(b"X\r", wait=0.3), b"")
                sim.ok("set 10001 49.9")
                self.assertEqual(port.exchange(b"Q1\r"), b" 230.5 49.9 1\r")
            finally:
                port.close()


class Faults(unittest.TestCase):
    def setUp(self):
        self.sim = simtest.RunningSim("--static")
        self.port = simtest.RawPort(self.sim.link)

    def tearDown(self):
        self.port.close()
        self.sim.stop()

    def seen(self, fault, request=READ, wait=1.0):
        self.sim.ok("fault " + fault)
        self.port.send(request)
        return self.port.chunks(wait=wait)

    def test_spoilt_replies(self):
        def joined(chunks):
            return b"".join(c for _, c in chunks)
        cases = [
            ("noreply", lambda r: r == b""),
            ("badcrc", lambda r: len(r) == len(GOOD) and r[:-2] == GOOD[:-2] and not rtu_check(r)),
            ("badaddr", lambda r: rtu_check(r) == h("02 04 02 00 05")),
            ("badfunc", lambda r: rtu_check(r) is not None and r[0] == 1 and r[1] != 4),
            ("truncate", lambda r: 0 < len(r) < len(GOOD) and GOOD.startswith(r)),
            ("garbage", lambda r: r and r != GOOD and b"\n" not in r and not rtu_check(r)),
            ("exception 4", lambda r: r == rtu_frame(h("01 84 04"))),
            ("none", lambda r: r == GOOD),
        ]
        for fault, check in cases:
            with self.subTest(fault):
                reply = joined(self.seen(fault, wait=0.4))
                self.assertTrue(check(reply), reply.hex(" "))

    def test_split_and_late_replies(self):
        # The simulator never sends early; the bounds leave room for a late reader and a
        # busy machine.
        for fault, low, high in (("split 30", 0.02, 0.095), ("split 150", 0.13, 0.4)):
            with self.subTest(fault):
                chunks = self.seen(fault)
                self.assertEqual(b"".join(c for _, c in chunks), GOOD)
                self.assertEqual(len(chunks), 2)
                self.assertTrue(low <= chunks[1][0] - chunks[0][0] <= high, chunks)
        for fault, low in (("delay 1500", 1.45), ("delay 2500", 2.45)):
            with self.subTest(fault):
                chunks = self.seen(fault, wait=3.5)
                self.assertEqual(b"".join(c for _, c in chunks), GOOD)
                self.assertTrue(low <= chunks[0][0] <= low + 0.5, chunks)

    def test_limited_fault(self):
        self.assertEqual(self.sim.ok("fault noreply count 2"), "noreply count 2")
        self.assertEqual(self.port.exchange(READ, wait=0.3), b"")
        self.assertEqual(self.port.exchange(READ, wait=0.3), b"")
        self.assertEqual(self.port.exchange(READ), GOOD)
        self.assertTrue(self.sim.cmd("fault sulk").startswith("err"))

    def test_fault_chosen_at_start(self):
        with simtest.RunningSim("--static", "--fault", "exception:3", "--fault-count", "1") as sim:
            port = simtest.RawPort(sim.link)
            try:
                self.assertEqual(port.exchange(READ), rtu_frame(h("01 84 03")))
                self.assertEqual(port.exchange(READ), GOOD)
            finally:
                port.close()

    def test_ascii_line_ends_only_with_its_line_feed(self):
        self.port.close()
        self.sim.stop()
        self.sim = simtest.RunningSim("--static", "--mode", "ascii")
        self.port = simtest.RawPort(self.sim.link)
        request, good = ascii_frame(h("01 04 00 00 00 01")), ascii_frame(h("01 04 02 00 05"))
        reply = b"".join(c for _, c in self.seen("badcrc", request))
        self.assertTrue(reply.endswith(b"\r\n") and ascii_check(reply) is None, reply)
        for fault in ("truncate", "garbage"):
            reply = b"".join(c for _, c in self.seen(fault, request, wait=0.4))
            self.assertTrue(reply and not reply.endswith(b"\n"), (fault, reply))
        chunks = self.seen("split 30", request)
        self.assertEqual(b"".join(c for _, c in chunks), good)


class Line(unittest.TestCase):
    def test_byte_timing(self):
        request = rtu_frame(h("01 04 00 00 00 18"))        # 24 registers: a 53-byte reply
        for baud, low, high in ((9600, 0.070, 0.25), (19200, 0.042, 0.20)):
            with self.subTest(baud=baud):
                with simtest.RunningSim("--static", "--byte-timing", "--baud", str(baud),
                                        "--turnaround", "15") as sim:
                    port = simtest.RawPort(sim.link)
                    try:
                        port.send(request)
                        chunks = port.chunks(quiet=0.1)
                    finally:
                        port.close()
                self.assertEqual(len(b"".join(c for _, c in chunks)), 53)
                self.assertGreater(len(chunks), 3)
                self.assertGreaterEqual(chunks[0][0], 0.015)
                self.assertTrue(low <= chunks[-1][0] <= high, (chunks[0][0], chunks[-1][0]))

    def test_line_goes_and_comes_back(self):
        with simtest.RunningSim("--static") as sim:
            sim.ok("line down 0.5")
            self.assertFalse(os.path.lexists(sim.link))
            deadline = time.monotonic() + 3
            while not os.path.lexists(sim.link) and time.monotonic() < deadline:
                time.sleep(0.05)
            self.assertTrue(os.path.exists(sim.link))
            port = simtest.RawPort(sim.link)
            try:
                self.assertEqual(port.exchange(READ), GOOD)
                sim.ok("line down")
                self.assertFalse(os.path.lexists(sim.link))
                sim.ok("line up")
                self.assertTrue(os.path.exists(sim.link))
            finally:
                port.close()

    def test_given_tty(self):
        with tempfile.TemporaryDirectory() as tmp:
            ends = os.path.join(tmp, "sim"), os.path.join(tmp, "master")
            socat = subprocess.Popen(["socat", "pty,raw,echo=0,link=" + ends[0],
                                      "pty,raw,echo=0,link=" + ends[1]],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                deadline = time.monotonic() + 5
                while not all(map(os.path.exists, ends)) and time.monotonic() < deadline:
                    time.sleep(0.05)
                with simtest.RunningSim("--static", "--tty", ends[0]) as sim:
                    self.assertFalse(os.path.lexists(sim.link))
                    port = simtest.RawPort(ends[1])
                    try:
                        self.assertEqual(port.exchange(READ), GOOD)
                    finally:
                        port.close()
            finally:
                socat.terminate()
                socat.wait(5)

    def test_sigterm_removes_link(self):
        sim = simtest.RunningSim("--static")
        try:
            self.assertTrue(os.path.islink(sim.link))
            sim.proc.send_signal(signal.SIGTERM)
            self.assertEqual(sim.proc.wait(5), 0)
            self.assertFalse(os.path.lexists(sim.link))
            self.assertFalse(os.path.exists(sim.control))
        finally:
            sim.stop()


if __name__ == "__main__":
    unittest.main()
