"""The simulator's control socket seen from another process: one command line, one answer line."""

import socket


class ControlError(RuntimeError):
    """The socket closed, or the simulator refused a command."""


class ControlClient:
    def __init__(self, path, timeout=5):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        self.sock.connect(path)
        self.buf = b""

    def cmd(self, text):
        """The answer line to one command, "ok ..." or "err ..."."""
        self.sock.sendall(text.encode() + b"\n")
        while b"\n" not in self.buf:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ControlError("control socket closed")
            self.buf += chunk
        line, _, self.buf = self.buf.partition(b"\n")
        return line.decode()

    def ok(self, text):
        """What follows "ok" in the answer; ControlError for any other answer."""
        answer = self.cmd(text)
        if not answer.startswith("ok"):
            raise ControlError("%s -> %s" % (text, answer))
        return answer[3:]

    def close(self):
        self.sock.close()
