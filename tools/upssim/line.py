"""The serial line: a pseudo-terminal with its COM<n> link, or a tty path given at start, and the
paced output queue that lets a reply take real time at the configured baud rate."""

import os
import time
import tty


class Line:
    def __init__(self, link_path=None, tty_path=None, baud=9600, byte_timing=False):
        self.link_path = link_path
        self.tty_path = tty_path
        self.baud = baud
        self.byte_timing = byte_timing
        self.master = None
        self.slave = None
        self.serial = None
        self.slave_name = None
        self.out = []                   # [(due monotonic time, bytes)]
        self.dropped = 0                # bytes lost because nobody read the line

    @property
    def byte_time(self):
        return 10.0 / self.baud if self.baud > 0 else 0.0

    @property
    def is_up(self):
        return self.fileno() is not None

    def open(self):
        if self.tty_path:
            import serial
            self.serial = serial.Serial(self.tty_path, self.baud, timeout=0)
            self.slave_name = self.tty_path
            return
        self.master, self.slave = os.openpty()
        # Raw on our side too: no echo of replies back to us, no CR/LF translation.
        tty.setraw(self.slave)
        os.set_blocking(self.master, False)
        self.slave_name = os.ttyname(self.slave)
        if self.link_path:
            os.makedirs(os.path.dirname(self.link_path), exist_ok=True)
            if os.path.islink(self.link_path):
                os.unlink(self.link_path)
            os.symlink(self.slave_name, self.link_path)

    def close(self):
        self.out = []
        if self.serial is not None:
            self.serial.close()
            self.serial = None
        if self.link_path and os.path.islink(self.link_path) \
                and os.readlink(self.link_path) == self.slave_name:
            os.unlink(self.link_path)
        for fd in (self.master, self.slave):
            if fd is not None:
                os.close(fd)
        self.master = self.slave = None

    def fileno(self):
        if self.serial is not None:
            return self.serial.fileno()
        return self.master

    def read(self):
        try:
            if self.serial is not None:
                return self.serial.read(4096)
            return os.read(self.master, 4096)
        except (BlockingIOError, InterruptedError):
            return b""

    def send(self, chunks, turnaround_ms=0.0, now=None):
        """Queues [(delay ms, bytes)]: the first chunk after the turnaround, each later one after
        the end of the one before; with byte timing every byte takes 10 bit times."""
        t = (time.monotonic() if now is None else now) + turnaround_ms / 1000.0
        if self.out:
            t = max(t, self.out[-1][0])
        for delay_ms, data in chunks:
            t += delay_ms / 1000.0
            if self.byte_timing:
                for b in data:
                    t += self.byte_time
                    self.out.append((t, bytes((b,))))
            elif data:
                self.out.append((t, bytes(data)))

    def next_due(self):
        return self.out[0][0] if self.out else None

    def pump(self, now=None):
        """Writes what is due; returns the bytes written."""
        now = time.monotonic() if now is None else now
        ready = bytearray()
        while self.out and self.out[0][0] <= now:
            ready += self.out.pop(0)[1]
        if ready and self.is_up:
            if self.serial is not None:
                self.serial.write(bytes(ready))
            else:
                try:
                    n = os.write(self.master, bytes(ready))
                except BlockingIOError:
                    n = 0
                # Nobody reads the other end and its buffer is full: the rest is lost, as on a
                # wire without a listener.
                self.dropped += len(ready) - n
                ready = ready[:n]
        return bytes(ready)
