"""Writes the seeds of fuzz_hisreply: the simulator's replies to history requests, each after
the harness's two leading bytes (the device's address and 0 for "as on the line"), and one
sealed copy without its check bytes (flag 1).

  hisreply_seeds.py DIR
"""
import calendar
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "upssim"))
from history import HistoryLog  # noqa: E402

os.environ["TZ"] = "UTC"  # the harness's local time
time.tzset()


def main(folder):
    os.makedirs(folder, exist_ok=True)
    start = calendar.timegm((2024, 6, 15, 13, 5, 9))
    seeds = {}
    # A ring of three that has wrapped: five events, the newest at position 2.
    log = HistoryLog(capacity=3)
    for n, (event, module) in enumerate([(1, 0), (17, 3), (236, 31), (100, 12), (0, 1)]):
        log.add(event, module, when=start + n * 86461)
    for hid in range(1, log.count + 1):
        seeds["ring-%d" % hid] = (1, log.reply(1, hid))
    seeds["outside"] = (1, log.reply(1, log.count + 1))  # an id past the log: empty entry
    leap = HistoryLog(capacity=200)
    leap.add(42, 7, when=calendar.timegm((2028, 2, 29, 23, 59, 59)))
    seeds["leap-addr-247"] = (247, leap.reply(247, 1))
    for name, (addr, reply) in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(bytes((addr, 0)) + reply)
    addr, reply = seeds["ring-1"]
    with open(os.path.join(folder, "sealed"), "wb") as out:
        out.write(bytes((addr, 1)) + reply[:-2])


if __name__ == "__main__":
    main(sys.argv[1])
