"""The text protocol: a request text answered by one line of fixed-position fields."""

import math

from codec import map_invert


def format_number(value, width, prec):
    """C-locale decimal that fits width bytes: the variable's precision, fewer decimals if need be."""
    decimals = max(0, round(math.log10(prec))) if prec and prec > 1 else 0
    if value == int(value) and decimals == 0:
        text = "%d" % int(value)
    else:
        text = None
        for d in range(max(decimals, 1), -1, -1):
            text = "%.*f" % (d, value)
            if len(text) <= width:
                break
    return text[:width].rjust(width)


def fit_utf8(text, width):
    raw = text.encode("utf-8")
    while len(raw) > width:
        text = text[:-1]
        raw = text.encode("utf-8")
    return raw.ljust(width, b" ")


class TextServer:
    def __init__(self, image, end_char):
        self.image = image
        self.end_char = end_char
        self.requests = {}
        for p in image.config.params:
            if p.group > 0 and p.rFunc:
                self.requests.setdefault(p.rFunc, []).append(p)

    def reply(self, request):
        """The reply line to one request text (end character removed), None for an unknown one."""
        try:
            text = request.decode("latin-1")
        except UnicodeDecodeError:
            return None
        params = self.requests.get(text)
        if not params:
            return None
        line = bytearray(b" " * (max(p.eBit for p in params) + 1))
        for p in params:
            width = p.eBit - p.sBit + 1
            if width <= 0:
                continue
            line[p.sBit:p.eBit + 1] = self._field(p, width)
        return bytes(line).replace(bytes((self.end_char,)), b" ") + bytes((self.end_char,))

    def _field(self, p, width):
        value = self.image.get(p.vId)
        if p.vType == 1:
            return fit_utf8("" if value is None else str(value), width)
        value = float(value or 0)
        if p.map.strip():
            key = map_invert(p.map, value)
            value = key if key is not None else 0.0
        return format_number(value, width, p.vPrec).encode("ascii")
