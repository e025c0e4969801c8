"""The device's history-event log: a ring read one entry at a time with function 0x66."""

import json
import time

from checksums import rtu_frame

MAX_EVENT_ID = 236
HIS_FUNC = 0x66


def bcd(n):
    return (n // 10) << 4 | n % 10


class HistoryLog:
    """count = entries held (at most capacity); position = slot of the newest entry, 1..capacity,
    wrapping to 1; history id 1 is the newest entry. A cleared log has count and position 0."""

    def __init__(self, capacity=200, clock=time.time):
        self.capacity = max(1, capacity)
        self.clock = clock
        self.slots = [None] * self.capacity
        self.count = 0
        self.position = 0
        self.on_change = None      # callback(position, count)
        self.journal = None        # text file: one JSON line per entry entered

    def keep_journal(self, path):
        """Appends every entry entered from now on to path, so a copier can be checked against
        exactly what the device logged."""
        self.journal = open(path, "a", buffering=1, encoding="utf-8")

    def add(self, event_id, module=0, when=None):
        if not 0 <= event_id <= MAX_EVENT_ID or not 0 <= module <= 31:
            return False
        self.position = self.position % self.capacity + 1
        stamp = self.clock() if when is None else when
        self.slots[self.position - 1] = ((event_id << 7) | module, stamp)
        self.count = min(self.count + 1, self.capacity)
        if self.journal:
            # The second the entry carries on the wire: its local time, cut to whole seconds.
            self.journal.write(json.dumps({"id": event_id, "module": module, "time": int(stamp),
                                           "position": self.position}) + "\n")
        self._changed()
        return True

    def clear(self):
        self.slots = [None] * self.capacity
        self.count = 0
        self.position = 0
        self._changed()

    def entry(self, hid):
        """(event word, time) of history id hid, None outside 1..count."""
        if not 1 <= hid <= self.count:
            return None
        return self.slots[(self.position - hid) % self.capacity]

    def reply(self, addr, hid):
        """The 17-byte reply to a request for hid: an id outside the log still gets the current
        count and position, with an empty entry."""
        found = self.entry(hid)
        if found is None:
            word, stamp = 0, bytes((0, 0, 0x80, 0, 0, 0))
        else:
            word, when = found
            t = time.localtime(when)
            stamp = bytes((bcd(t.tm_sec % 60), bcd(t.tm_min), 0x80 + bcd(t.tm_hour), bcd(t.tm_mday),
                           bcd(t.tm_mon), bcd((t.tm_year - 2000) % 100)))
        body = bytes((addr & 0xFF, HIS_FUNC, 0x0C)) + word.to_bytes(2, "big") + stamp
        body += self.count.to_bytes(2, "big") + self.position.to_bytes(2, "big")
        return rtu_frame(body)

    def _changed(self):
        if self.on_change:
            self.on_change(self.position, self.count)
