"""Helpers of the simulator's tests: start it on a pseudo-terminal, talk to its control socket."""

import os
import select
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
TOOL = os.path.join(REPO, "tools", "upssim")
SIM = os.path.join(TOOL, "upssim.py")
FIXTURE = os.path.join(HERE, "fixture")
PYTHON = "/usr/bin/python3"

if TOOL not in sys.path:
    sys.path.insert(0, TOOL)

from client import ControlClient  # noqa: E402  (the simulator's folder)


class RunningSim:
    """One simulator process with its own link folder and control socket."""

    def __init__(self, *args, config=FIXTURE, model=2, com=3):
        self.dir = tempfile.TemporaryDirectory(prefix="upssim-")
        self.link = os.path.join(self.dir.name, "COM%d" % com)
        self.control = os.path.join(self.dir.name, "ctl")
        cmd = [PYTHON, SIM, "--config", config, "--model", str(model), "--com", str(com),
               "--link-dir", self.dir.name, "--control", self.control] + list(args)
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.ready = self.proc.stdout.readline()
        if not self.ready.startswith("upssim ready"):
            err = self.proc.stderr.read()
            self.proc.wait(5)
            raise RuntimeError("simulator did not start: %s %s" % (self.ready, err))
        self.client = ControlClient(self.control)

    def cmd(self, text):
        return self.client.cmd(text)

    def ok(self, text):
        return self.client.ok(text)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.client.close()
        self.proc.stdout.close()
        self.proc.stderr.close()
        self.dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class RawPort:
    """The master side of the line as bytes with arrival times, for checks on the wire."""

    def __init__(self, path):
        import serial
        self.port = serial.Serial(path, 9600, timeout=0)

    def send(self, data):
        self.port.reset_input_buffer()
        self.port.write(bytes(data))
        self.port.flush()

    def chunks(self, quiet=0.25, wait=1.0):
        """[(seconds since the call, bytes)]: waits up to `wait` s for the first byte, then until
        the line has been quiet for `quiet` s."""
        start = last = time.monotonic()
        out = []
        fd = self.port.fileno()
        while True:
            now = time.monotonic()
            if (out and now - last > quiet) or (not out and now - start > wait):
                return out
            r, _, _ = select.select([fd], [], [], 0.002)
            if r:
                data = os.read(fd, 4096)
                if data:
                    last = time.monotonic()
                    out.append((last - start, data))

    def exchange(self, data, quiet=0.25, wait=1.0):
        self.send(data)
        return b"".join(c for _, c in self.chunks(quiet, wait))

    def close(self):
        self.port.close()
