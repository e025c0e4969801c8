#!/usr/bin/python3
"""upssim: a simulated UPS on a serial line (pseudo-terminal with a COM<n> link, or a tty).

Serves one configuration of the readable sources with Modbus RTU or ASCII (or the text protocol
of a "string" configuration), the history-event log by function 0x66, live values and alarms,
switchable fault modes and a line-command control interface.
"""

import argparse
import json
import os
import select
import signal
import socket
import stat
import sys
import time

import config as configuration
from control import run_command
from faults import MODES, WHOLE_MODES, FaultState, frame, spoil
from history import HistoryLog
from image import DeviceImage
from line import Line
from live import LiveModel
from slave import ModbusSlave
from stream import RequestStream
from textproto import TextServer

LOG_POSITION_VID, LOG_COUNT_VID = 10011, 10012


def parse_args(argv):
    ap = argparse.ArgumentParser(prog="upssim", description=__doc__.strip().splitlines()[0])
    ap.add_argument("--model", type=int, default=2, help="UPS model (protoId) to serve, default 2")
    ap.add_argument("--dev-type", type=int, default=2)
    ap.add_argument("--config", default=configuration.DEFAULT_SOURCES,
                    help="folder of the readable configuration sources")
    ap.add_argument("--com", type=int, default=1, help="link name COM<n>, default COM1")
    ap.add_argument("--link-dir", help="folder of the link; default $UPS_COM_DIR, else APP/dev")
    ap.add_argument("--app-dir", default=os.environ.get("UPS_APP_DIR", ""),
                    help="program folder (its dev/ holds the link); default $UPS_APP_DIR")
    ap.add_argument("--tty", help="open this tty instead of making a pseudo-terminal")
    ap.add_argument("--mode", choices=("rtu", "ascii"), default="rtu",
                    help="Modbus framing (a text-protocol configuration ignores it)")
    ap.add_argument("--addr", type=int, default=1, help="slave address, default 1")
    ap.add_argument("--baud", type=int, default=9600)
    ap.add_argument("--byte-timing", action="store_true",
                    help="every byte takes 10 bit times at the baud rate")
    ap.add_argument("--turnaround", type=float, default=0.0, help="ms before a reply starts")
    ap.add_argument("--fault", default="none",
                    help="fault mode at start: %s, with :ARG for split, delay, exception"
                         % ", ".join(MODES))
    ap.add_argument("--fault-count", type=int, default=0, help="limit the fault to N replies")
    ap.add_argument("--control", help="Unix socket for line commands")
    ap.add_argument("--stdin", action="store_true", help="read line commands from standard input")
    ap.add_argument("--static", action="store_true", help="no live changes of values and alarms")
    ap.add_argument("--tick", type=float, default=1.0, help="seconds between live updates")
    ap.add_argument("--alarm-period", type=float, default=40.0,
                    help="seconds between scheduled alarm changes, 0 for none")
    ap.add_argument("--log-capacity", type=int, default=200, help="history ring size")
    ap.add_argument("--journal", help="append every history entry entered to this file, one JSON "
                                      "line each (id, module, time, position)")
    ap.add_argument("--seed-events", type=int, default=0, help="history events entered at start")
    ap.add_argument("--traffic", help="append a traffic log to this file")
    ap.add_argument("--for-panel", metavar="APPDIR",
                    help="serve the panel in APPDIR: link in its dev/ (or $UPS_COM_DIR), line "
                         "settings from its data/devPro, which is written when missing")
    args = ap.parse_args(argv)
    mode, _, arg = args.fault.partition(":")
    if mode not in MODES:
        ap.error("unknown fault mode %s" % mode)
    if arg and not arg.isdigit():
        ap.error("fault argument must be a whole number of ms or an exception code")
    args.fault_mode, args.fault_arg = mode, int(arg) if arg else None
    if not 1 <= args.addr <= 247:
        ap.error("slave address must be 1 to 247")
    return args


def panel_device_file(args):
    """Takes the line settings of the panel's device file, or writes the file when it is missing,
    so that the panel only has to connect. Returns a note for the log."""
    args.app_dir = os.path.abspath(args.for_panel)
    path = os.path.join(args.app_dir, "data", "devPro")
    if os.path.exists(path):
        try:
            with open(path, encoding="utf-8") as handle:
                devices = json.load(handle)
        except (OSError, ValueError) as err:
            return "device file %s not read (%s): line settings from the command line" % (path, err)
        for dev in devices if isinstance(devices, list) else []:
            if isinstance(dev, dict) and dev.get("devType") == 2 and dev.get("com") == args.com:
                addr, baud = dev.get("addr"), dev.get("baud")
                if isinstance(addr, int) and 1 <= addr <= 247:
                    args.addr = addr
                if isinstance(baud, int) and baud > 0:
                    args.baud = baud
                args.mode = "ascii" if dev.get("mode") == 1 else "rtu"
                return "line settings from %s" % path
        return "no device on COM%d in %s: line settings from the command line" % (args.com, path)
    device = {"devType": 2, "devId": 0, "proto": args.model, "portType": 1, "com": args.com,
              "addr": args.addr, "baud": args.baud, "mode": 1 if args.mode == "ascii" else 0,
              "IP": "", "port": 0}
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(json.dumps([device], separators=(",", ":")))
    return "wrote %s" % path


def link_path(args):
    if args.tty:
        return None
    folder = args.link_dir or os.environ.get("UPS_COM_DIR") or (
        os.path.join(args.app_dir, "dev") if args.app_dir else None)
    if not folder:
        return None
    return os.path.join(os.path.abspath(folder), "COM%d" % args.com)


class Simulator:
    def __init__(self, cfg, args):
        self.args = args
        self.stopping = False
        self.image = DeviceImage(cfg)
        self.history = HistoryLog(args.log_capacity)
        self.history.on_change = self._log_changed
        if args.journal:
            self.history.keep_journal(args.journal)
        self._log_changed(0, 0)
        self.text = cfg.protocol == "string"
        self.framing = "text" if self.text else args.mode
        self.slave = ModbusSlave(self.image, args.addr, self.history)
        self.text_server = TextServer(self.image, cfg.end_char) if self.text else None
        self.stream = RequestStream(self.framing, cfg.end_char)
        self.faults = FaultState()
        self.faults.set(args.fault_mode, args.fault_arg, args.fault_count)
        self.line = Line(link_path(args), args.tty, args.baud, args.byte_timing)
        self.live = LiveModel(self.image, self.history, args.tick, args.alarm_period, args.static)
        self.image.on_write = self.live.written
        self.stats = {"requests": 0, "replies": 0, "ignored": 0, "bad_frames": 0,
                      "exceptions": 0, "history_reads": 0, "faulted": 0, "whole_replies": 0,
                      "bytes_in": 0, "bytes_out": 0, "bytes_dropped": 0, "by_function": {}}
        self.traffic = None
        if args.traffic:
            self.traffic_on(args.traffic)
        self.last_rx = 0.0
        self.up_at = None
        self.clients = []
        self.server = None

    # ---- things the control commands use -------------------------------------------------------

    def set_variable(self, vid, text):
        p = self.image.params.get(vid)
        if p is None:
            return False
        value = text
        if p.vType != 1:
            try:
                value = float(text)
            except ValueError:
                return False
        if not self.image.set(vid, value):
            return False
        self.live.pin(vid)
        return True

    def set_alarm(self, vid, active):
        return self.live.set_alarm(vid, active)

    def line_down(self, seconds):
        self.line.close()
        self.stream.buf.clear()
        self.up_at = time.monotonic() + seconds if seconds > 0 else None
        self.note("line down" + (" for %gs" % seconds if seconds > 0 else ""))

    def line_up(self):
        self.up_at = None
        if self.line.is_up:
            return True
        try:
            self.line.open()
        except OSError as err:
            self.note("line cannot open: %s" % err)
            return False
        self.note("line up %s" % self.line.slave_name)
        return True

    def traffic_on(self, path=None):
        self.traffic_off()
        self.traffic = open(path, "a", buffering=1) if path else sys.stderr

    def traffic_off(self):
        if self.traffic not in (None, sys.stderr):
            self.traffic.close()
        self.traffic = None

    def note(self, text):
        print("upssim: " + text, file=sys.stderr, flush=True)

    def _log_changed(self, position, count):
        self.image.set(LOG_POSITION_VID, position)
        self.image.set(LOG_COUNT_VID, count)

    def _trace(self, direction, data):
        if self.traffic:
            self.traffic.write("%.3f %s %s\n" % (time.time(), direction, data.hex(" ")))

    # ---- requests ------------------------------------------------------------------------------

    def on_request(self, req):
        self.stats["requests"] += 1
        self._trace("rx", req.raw)
        framing = req.framing
        if framing == "text":
            reply_frame, adu = self.text_server.reply(req.adu), None
            if reply_frame is None:
                return
        else:
            reply = self._modbus_reply(req)
            if reply is None:
                return
            adu = reply.adu
            if reply.rtu_only:
                reply_frame, framing = reply.raw, "rtu"
            else:
                reply_frame = req.raw if reply.echo else frame(adu, framing)
        mode, arg = self.faults.take()
        if mode != "none":
            self.stats["faulted"] += 1
        chunks = spoil(mode, arg, reply_frame, adu, framing)
        if chunks:
            self.stats["replies"] += 1
        if mode in WHOLE_MODES:
            self.stats["whole_replies"] += 1
        self.line.send(chunks, self.args.turnaround)

    def _modbus_reply(self, req):
        key = "%d" % req.adu[1]
        self.stats["by_function"][key] = self.stats["by_function"].get(key, 0) + 1
        if not self.slave.addressed(req.adu):
            self.stats["ignored"] += 1
            return None
        reply = self.slave.handle(req.adu)
        if reply is not None:
            if reply.rtu_only:
                self.stats["history_reads"] += 1
            elif reply.adu[1] & 0x80:
                self.stats["exceptions"] += 1
        return reply

    # ---- main loop -----------------------------------------------------------------------------

    def silence_time(self):
        return max(0.02, 35.0 / self.args.baud) if self.args.baud > 0 else 0.02

    def open_control(self):
        if not self.args.control:
            return
        if os.path.exists(self.args.control) and stat.S_ISSOCK(os.stat(self.args.control).st_mode):
            os.unlink(self.args.control)       # left by a simulator that did not stop cleanly
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.args.control)
        self.server.listen(4)

    def close(self):
        self.line.close()
        for c, _ in self.clients:
            c.close()
        if self.server:
            self.server.close()
            if os.path.exists(self.args.control):
                os.unlink(self.args.control)
        self.traffic_off()

    def _command(self, text):
        return run_command(self, text.strip())

    def catch_signals(self):
        """Before the simulator says it is ready: a SIGTERM right after that must still stop it cleanly."""
        self._wake_r, wake_w = os.pipe()
        os.set_blocking(wake_w, False)
        signal.set_wakeup_fd(wake_w)
        for sig in (signal.SIGTERM, signal.SIGINT):
            signal.signal(sig, self._on_signal)

    def run(self):
        wake_r = self._wake_r
        stdin_open = self.args.stdin
        stdin_buf = b""
        while not self.stopping:
            now = time.monotonic()
            deadlines = [self.live.next_due(), self.line.next_due(), self.up_at]
            if self.stream.pending():
                deadlines.append(self.last_rx + self.silence_time())
            due = min([d for d in deadlines if d is not None], default=now + 1.0)
            timeout = min(1.0, max(0.0, due - now))
            rlist = [wake_r] + [c for c, _ in self.clients]
            if self.line.is_up:
                rlist.append(self.line.fileno())
            if self.server:
                rlist.append(self.server)
            if stdin_open:
                rlist.append(sys.stdin)
            ready, _, _ = select.select(rlist, [], [], timeout)
            now = time.monotonic()
            for r in ready:
                if r == wake_r:
                    os.read(wake_r, 64)
                elif r is self.server:
                    conn, _ = self.server.accept()
                    self.clients.append((conn, bytearray()))
                elif r is sys.stdin:
                    data = os.read(sys.stdin.fileno(), 4096)
                    if not data:
                        stdin_open = False
                    stdin_buf += data
                    while b"\n" in stdin_buf:
                        text, _, stdin_buf = stdin_buf.partition(b"\n")
                        if text.strip():
                            print(self._command(text.decode("utf-8", "replace")), flush=True)
                elif self.line.is_up and r == self.line.fileno():
                    data = self.line.read()
                    if data:
                        self.stats["bytes_in"] += len(data)
                        self.last_rx = now
                        for req in self.stream.feed(data):
                            self.on_request(req)
                else:
                    self._client_input(r)
            if self.stream.pending() and now - self.last_rx >= self.silence_time():
                for req in self.stream.silence():
                    self.on_request(req)
            self.stats["bad_frames"] = self.stream.bad
            self.stats["bytes_dropped"] = self.line.dropped
            written = self.line.pump(now)
            if written:
                self.stats["bytes_out"] += len(written)
                self._trace("tx", written)
            self.live.step(now)
            if self.up_at is not None and now >= self.up_at:
                self.line_up()
        self.close()

    def _client_input(self, conn):
        for i, (c, buf) in enumerate(self.clients):
            if c is conn:
                break
        else:
            return
        try:
            data = conn.recv(4096)
        except OSError:
            data = b""
        if not data:
            conn.close()
            del self.clients[i]
            return
        buf += data
        while b"\n" in buf:
            text, _, rest = bytes(buf).partition(b"\n")
            buf[:] = rest
            answer = self._command(text.decode("utf-8", "replace"))
            try:
                conn.sendall(answer.encode() + b"\n")
            except OSError:
                pass

    def _on_signal(self, signum, _frame):
        self.stopping = True
        self.note("stopping on signal %d" % signum)


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    panel_note = panel_device_file(args) if args.for_panel else None
    cfg = configuration.load(args.config, args.dev_type, args.model)
    if isinstance(cfg, str):
        print("upssim: " + cfg, file=sys.stderr)
        return 2
    sim = Simulator(cfg, args)
    if panel_note:
        sim.note(panel_note)
    now = time.time()
    for i in range(max(0, args.seed_events)):
        sim.live.seed_event(now - (args.seed_events - i) * 1800)
    try:
        sim.line.open()
        sim.open_control()
    except OSError as err:
        print("upssim: %s" % err, file=sys.stderr)
        sim.close()
        return 1
    sim.catch_signals()
    print("upssim ready pid=%d link=%s tty=%s framing=%s addr=%d baud=%d model=%d" % (
        os.getpid(), sim.line.link_path or "-", sim.line.slave_name, sim.framing, args.addr,
        args.baud, args.model), flush=True)
    sim.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
