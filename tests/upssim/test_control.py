"""Control commands, live values, the sample configuration served as it is, and the start for
the panel."""

import json
import os
import socket
import subprocess
import tempfile
import time
import unittest

import simtest
import config
from codec import map_read, uses_map
from image import COILS, DISCRETE, HOLDING, INPUT, DeviceImage, sim_number
from history import HistoryLog
from live import LiveModel
from slave import ModbusSlave
from textproto import TextServer
from checksums import rtu_frame


class Commands(unittest.TestCase):
    def test_commands(self):
        with simtest.RunningSim("--static") as sim:
            cases = [
                ("set 20002 1793", "ok"), ("get 20002", "ok 1793"),
                ("set 20002 1234", "err"), ("set 10005 WXYZ", "ok"), ("get 10005", "ok WXYZ"),
                ("get 4711", "err"), ("alarm raise 1003", "ok"), ("get 1003", "ok 2"),
                ("alarm raise 10000", "err"), ("alarm clear 1003", "ok"), ("log", "ok 2 2"),
                ("event 237", "err"), ("event 20 1 3", "ok 5 5"), ("clear-log", "ok"),
                ("log", "ok 0 0"), ("get 10012", "ok 0"), ("fault split", "ok split 30"),
                ("fault delay 2500 count 1", "ok delay 2500 count 1"), ("fault none", "ok none"),
                ("mains off", "ok"), ("frobnicate", "err"), ("set 20000", "err"), ("", "err"),
            ]
            for command, expected in cases:
                with self.subTest(command):
                    self.assertTrue(sim.cmd(command).startswith(expected), sim.cmd(command))

    def test_alarm_changes_enter_the_history_log(self):
        with simtest.RunningSim("--static") as sim:
            port = simtest.RawPort(sim.link)
            try:
                sim.ok("alarm raise 1002")
                sim.ok("alarm raise 1002")          # no change, no event
                self.assertEqual(port.exchange(rtu_frame(bytes.fromhex("01 04 00 01 00 01"))),
                                 rtu_frame(bytes.fromhex("01 04 02 00 01")))
                sim.ok("alarm clear 1002")
                self.assertEqual(sim.ok("log"), "2 2")
                raised = port.exchange(rtu_frame(bytes.fromhex("01 66 00 02 00 06")))
                cleared = port.exchange(rtu_frame(bytes.fromhex("01 66 00 01 00 06")))
                raised_id, cleared_id = raised[3] << 1 | raised[4] >> 7, cleared[3] << 1 | cleared[4] >> 7
                self.assertEqual(cleared_id, raised_id + 1)      # an event pair: occurs, cleared
            finally:
                port.close()

    def test_traffic_log_and_stdin(self):
        with tempfile.TemporaryDirectory() as tmp:
            log = os.path.join(tmp, "traffic")
            proc = subprocess.Popen([simtest.PYTHON, simtest.SIM, "--config", simtest.FIXTURE,
                                     "--link-dir", tmp, "--com", "4", "--static", "--stdin",
                                     "--traffic", log],
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True)
            try:
                self.assertTrue(proc.stdout.readline().startswith("upssim ready"))
                port = simtest.RawPort(os.path.join(tmp, "COM4"))
                port.exchange(rtu_frame(bytes.fromhex("01 04 00 00 00 01")))
                port.close()
                proc.stdin.write("get 10006\nquit\n")
                proc.stdin.flush()
                self.assertEqual(proc.stdout.readline().strip(), "ok 7")
                self.assertEqual(proc.wait(5), 0)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
                proc.stdin.close()
                proc.stdout.close()
            with open(log) as handle:
                lines = [line.split(" ", 2)[1:] for line in handle.read().splitlines()]
            self.assertEqual(lines, [["rx", rtu_frame(bytes.fromhex("01 04 00 00 00 01")).hex(" ")],
                                     ["tx", rtu_frame(bytes.fromhex("01 04 02 00 05")).hex(" ")]])


class Journal(unittest.TestCase):
    def test_every_entry_is_journalled_as_the_wire_carries_it(self):
        with tempfile.TemporaryDirectory() as tmp:
            journal = os.path.join(tmp, "journal")
            with simtest.RunningSim("--static", "--seed-events", "2", "--journal", journal) as sim:
                sim.ok("event 7 3 2")
                sim.ok("alarm raise 1002")
                port = simtest.RawPort(sim.link)
                try:
                    newest = port.exchange(rtu_frame(bytes.fromhex("01 66 00 01 00 06")))
                finally:
                    port.close()
            with open(journal) as handle:
                entries = [json.loads(line) for line in handle]
        self.assertEqual([e["position"] for e in entries], [1, 2, 3, 4, 5])
        self.assertEqual([(e["id"], e["module"]) for e in entries[2:4]], [(7, 3), (7, 3)])
        word = newest[3] << 8 | newest[4]
        self.assertEqual((entries[-1]["id"], entries[-1]["module"]), (word >> 7, word & 0x1F))
        t = time.localtime(entries[-1]["time"])
        bcd = lambda n: (n // 10) << 4 | n % 10
        self.assertEqual(newest[5:8], bytes((bcd(t.tm_sec), bcd(t.tm_min), 0x80 + bcd(t.tm_hour))))

    def test_byte_timing_switches_while_running(self):
        with simtest.RunningSim("--static", "--baud", "1200") as sim:
            port = simtest.RawPort(sim.link)
            try:
                request = rtu_frame(bytes.fromhex("01 03 00 00 00 20"))   # 69-byte reply
                def duration():
                    port.send(request)
                    chunks = port.chunks()
                    return chunks[-1][0] - chunks[0][0]
                fast = duration()
                sim.ok("timing on")
                paced = duration()
                sim.ok("timing off")
                again = duration()
            finally:
                port.close()
        self.assertLess(fast, 0.1)
        self.assertGreater(paced, 0.4)      # 68 byte times of 8.3 ms after the first
        self.assertLess(again, 0.1)


class Live(unittest.TestCase):
    def test_values_move_and_alarms_come_and_go(self):
        with simtest.RunningSim("--tick", "0.05", "--alarm-period", "0.4") as sim:
            sim.ok("set 10002 -20")
            seen = set()
            deadline = time.monotonic() + 0.6
            while time.monotonic() < deadline:
                seen.add(float(sim.ok("get 10009")))
                time.sleep(0.05)
            self.assertGreater(len(seen), 2)
            self.assertTrue(all(abs(v - 230.4) <= 230.4 * 0.01 for v in seen), seen)
            self.assertEqual(sim.ok("get 10002"), "-20")          # set values stay
            deadline = time.monotonic() + 2
            while sim.ok("log") in ("0 0", "1 1") and time.monotonic() < deadline:
                time.sleep(0.05)
            self.assertEqual(sim.ok("log"), "2 2")                 # raised, then cleared
            self.assertEqual({sim.ok("get 1002"), sim.ok("get 1003")}, {"1"})


    def test_text_protocol_values_move_too(self):
        cfg = config.load(simtest.FIXTURE, 2, 4)
        image = DeviceImage(cfg)
        server = TextServer(image, cfg.end_char)
        live = LiveModel(image, HistoryLog(), tick=1.0, alarm_period=0)
        first = server.reply(b"Q1")
        t = time.monotonic()
        replies = set()
        for k in range(1, 6):
            live.step(t + k * 7)
            replies.add(server.reply(b"Q1"))
        self.assertGreater(len(replies - {first}), 1)


class LiveSample(unittest.TestCase):
    """The live model on the sample configuration, stepped with made-up times."""

    def model(self, number):
        cfg = config.load(config.DEFAULT_SOURCES, 2, number)
        if isinstance(cfg, str):
            self.skipTest(cfg)
        image, history = DeviceImage(cfg), HistoryLog()
        return image, history, LiveModel(image, history, tick=1.0, alarm_period=0)

    def test_battery_follows_the_mains(self):
        image, history, live = self.model(2)
        t = time.monotonic()
        for k in range(1, 12):
            live.step(t + k)
        self.assertEqual(image.get(10002), 2372)                  # full: float charge
        live.set_mains(False)
        for k in range(12, 22):
            live.step(t + k)
        self.assertEqual(image.get(10002), 2374)                  # discharging
        self.assertLess(image.get(10152), 95)
        self.assertLess(image.get(10150), 0)
        live.set_mains(True)
        live.step(t + 23)
        self.assertEqual(image.get(10002), 2373)                  # charging
        events = [history.entry(i)[0] >> 7 for i in range(history.count, 0, -1)]
        self.assertEqual(events[-3:], [4, 5, 3])

    def test_clock_runs_and_follows_writes(self):
        image, history, live = self.model(2)
        image.on_write = live.written
        now = time.localtime()
        self.assertEqual(image.get(20029), now.tm_year - 2000)
        self.assertEqual(image.get(20028), now.tm_mon)
        slave = ModbusSlave(image, 1, history)
        reply = slave.handle(bytes.fromhex("01 10 00 73 00 01 02 00 1e"))   # year 2030
        self.assertEqual(reply.adu, bytes.fromhex("01 10 00 73 00 01"))
        live.step(time.monotonic() + 1.5)
        self.assertEqual(image.get(20029), 30)

    def test_three_phase_waves_move(self):
        image, _, live = self.model(0)
        waves = [p for p in image.config.params if p.sim.startswith("sin:")]
        if not waves:
            self.skipTest("no wave rows")
        first = [image.get(p.vId) for p in waves]
        amplitude = max(abs(v) for v in first)
        self.assertGreater(amplitude, 0)
        live.step(time.monotonic() + 1.5)
        self.assertNotEqual([image.get(p.vId) for p in waves], first)


class SampleConfiguration(unittest.TestCase):
    """The configuration the panel runs on, served as the configuration says."""

    def models(self):
        for model in (0, 1, 2, 3, 4):
            cfg = config.load(config.DEFAULT_SOURCES, 2, model)
            if not isinstance(cfg, str):
                yield model, cfg

    def test_every_variable_serves_its_value(self):
        found = list(self.models())
        self.assertIn(2, [m for m, _ in found])
        self.assertIn(3, [m for m, _ in found])
        for model, cfg in found:
            with self.subTest(model=model):
                image = DeviceImage(cfg)
                self.assertEqual(image.overlaps(), [])
                for p in cfg.params:
                    if not p.read_func or not p.sim.strip():
                        continue
                    got = image.get(p.vId)
                    if p.vType == 1:
                        self.assertEqual(got, p.sim, p.vId)
                        continue
                    want = sim_number(p)
                    self.assertIsNotNone(want, (p.vId, p.sim))
                    if uses_map(p):
                        want = map_read(p.map, want)
                    self.assertAlmostEqual(got, want, delta=abs(p.coff) / 2 + 1e-6 * abs(want),
                                           msg=p.vId)

    def test_module_scodes_differ(self):
        cfg = dict(self.models())[0]
        image = DeviceImage(cfg)
        blocks = [[image.get(11111 + 77 * m + k) for k in range(48)] for m in range(15)]
        for m, block in enumerate(blocks):
            with self.subTest(module=m + 1):
                self.assertNotIn(0, block)
                self.assertEqual(len(set(block)), 48)
                self.assertTrue(any(v > 0x7FFF for v in block))
        self.assertEqual(len({tuple(b) for b in blocks}), 15)
        self.assertEqual(blocks[0][32:48], [float(1 << b) for b in range(16)])

    def test_whole_map_reads_without_exceptions(self):
        for model, cfg in self.models():
            if cfg.protocol != "modbus":
                continue
            image = DeviceImage(cfg)
            slave = ModbusSlave(image, 1, HistoryLog())
            for func, space in ((1, COILS), (2, DISCRETE), (3, HOLDING), (4, INPUT)):
                for start in range(0, image.limit[space], 100):
                    q = min(100, image.limit[space] - start)
                    with self.subTest(model=model, func=func, start=start):
                        request = bytes((1, func)) + start.to_bytes(2, "big") + q.to_bytes(2, "big")
                        self.assertEqual(slave.handle(request).adu[1], func)

    def test_writes_read_back(self):
        """A register image written to (wFunc, wAddr) shows up where the variable is read."""
        for model, cfg in self.models():
            if cfg.protocol != "modbus":
                continue
            source, target = DeviceImage(cfg), DeviceImage(cfg)
            slave = ModbusSlave(target, 1, HistoryLog())
            for p in cfg.params:
                loc = source.read_location(p)
                if not loc or not p.write_func or p.filler:
                    continue
                with self.subTest(model=model, vId=p.vId):
                    value = p.max if p.max != source.get(p.vId) else p.min
                    if uses_map(p) or not source.set(p.vId, value):
                        continue
                    space, addr = loc
                    n = max(1, p.bytes // 2)
                    if p.write_func == 5:
                        state = source.read_bits(space, addr, 1)[0] if space in (1, 2) else \
                            source.read_words(space, addr, 1)[0] >> p.sBit & 1
                        pdu = bytes((5,)) + p.wAddr.to_bytes(2, "big") + (b"\xff\x00" if state else b"\0\0")
                    elif p.write_func in (6, 104):
                        word = source.read_words(space, addr, 1)[0]
                        pdu = bytes((p.write_func,)) + p.wAddr.to_bytes(2, "big") + word.to_bytes(2, "big")
                    elif p.write_func in (16, 105):
                        data = b"".join(w.to_bytes(2, "big") for w in source.read_words(space, addr, n))
                        pdu = bytes((p.write_func,)) + p.wAddr.to_bytes(2, "big") + n.to_bytes(2, "big") \
                            + bytes((2 * n,)) + data
                    else:
                        continue
                    reply = slave.handle(bytes((1,)) + pdu)
                    self.assertFalse(reply.adu[1] & 0x80, reply.adu.hex(" "))
                    self.assertAlmostEqual(target.get(p.vId), source.get(p.vId), places=4)


class ForPanel(unittest.TestCase):
    SCRIPT = os.path.join(simtest.TOOL, "start_for_panel.sh")

    def start(self, app, *args, env=None):
        out = subprocess.run([self.SCRIPT, app] + list(args), capture_output=True, text=True,
                             timeout=20, env=env)
        self.assertEqual(out.returncode, 0, out.stderr)
        return int(out.stdout.strip())

    def stop(self, pid):
        os.kill(pid, 15)
        for _ in range(100):
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.05)

    def test_seeds_the_device_file_and_serves_com1(self):
        with tempfile.TemporaryDirectory() as app:
            pid = self.start(app, "3", "--static")
            try:
                link = os.path.join(app, "dev", "COM1")
                self.assertTrue(os.path.exists(link))
                with open(os.path.join(app, "data", "devPro")) as handle:
                    text = handle.read()
                self.assertEqual(json.loads(text), [{
                    "devType": 2, "devId": 0, "proto": 3, "portType": 1, "com": 1, "addr": 1,
                    "baud": 9600, "mode": 0, "IP": "", "port": 0}])
                self.assertNotIn(" ", text)
                port = simtest.RawPort(link)
                control = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                try:
                    self.assertEqual(len(port.exchange(rtu_frame(bytes.fromhex("01 04 00 00 00 02")))), 9)
                    control.connect(os.path.join(app, "dev", "upssim.sock"))
                    control.sendall(b"log\n")
                    self.assertEqual(control.recv(100), b"ok 12 12\n")
                finally:
                    port.close()
                    control.close()
            finally:
                self.stop(pid)
            self.assertFalse(os.path.lexists(os.path.join(app, "dev", "COM1")))

    def test_follows_an_existing_device_file(self):
        with tempfile.TemporaryDirectory() as app, tempfile.TemporaryDirectory() as coms:
            os.makedirs(os.path.join(app, "data"))
            device = [{"devType": 2, "devId": 0, "proto": 2, "portType": 1, "com": 1, "addr": 5,
                       "baud": 19200, "mode": 1, "IP": "", "port": 0}]
            path = os.path.join(app, "data", "devPro")
            with open(path, "w") as handle:
                json.dump(device, handle)
            env = dict(os.environ, UPS_COM_DIR=coms)
            pid = self.start(app, "--static", "--config", simtest.FIXTURE, env=env)
            try:
                with open(path) as handle:
                    self.assertEqual(json.load(handle), device)
                port = simtest.RawPort(os.path.join(coms, "COM1"))
                try:
                    request = b":050400000001F6\r\n"
                    self.assertEqual(port.exchange(request), b":0504020005F0\r\n")
                finally:
                    port.close()
            finally:
                self.stop(pid)


if __name__ == "__main__":
    unittest.main()
