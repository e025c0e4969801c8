#!/usr/bin/python3
"""Prints the figures of ./bench.sh as one table: the JSON of bench/ups_bench
(--benchmark_out) and the JSON lines of tools/linebench (--json)."""

import json
import sys


def rate(v):
    for unit, scale in (("G", 1e9), ("M", 1e6), ("k", 1e3)):
        if v >= scale:
            return "%.2f%s/s" % (v / scale, unit)
    return "%.1f/s" % v


def duration(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.2f %s" % (ns / scale, unit)
    return "%.1f ns" % ns


def main(bench_json, line_json):
    rows = [("case", "time (CPU)", "per second", "")]
    with open(bench_json) as f:
        for b in json.load(f)["benchmarks"]:
            per = b.get("items_per_second") or b.get("bytes_per_second")
            unit = "items" if "items_per_second" in b else "bytes" if per else ""
            note = ", ".join("%s %d" % (k, b[k]) for k in ("values", "blocks", "built") if k in b)
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
            rows.append((b["name"], duration(b["cpu_time"] * scale), (rate(per) + " " + unit) if per else "", note))
    with open(line_json) as f:
        for line in f:
            r = json.loads(line)
            med = "-" if r["write_median_ms"] is None else "%.0f" % r["write_median_ms"]
            top = "-" if r["write_max_ms"] is None else "%.0f" % r["write_max_ms"]
            ref = "" if "libmodbus_s" not in r else ", libmodbus %.1f (%.3f of it)" % (r["libmodbus_s"], r["vs_libmodbus"])
            worst = "" if r.get("period_worst") is None else ", periods within %.1f %%" % (100 * r["period_worst"])
            rows.append(("line " + r["case"], "write %s / %s ms" % (med, top), "%.1f registers" % r["registers_s"],
                         "wire limit %.1f, ratio %.2f, %d blocks%s%s" % (r["limit_s"], r["ratio"], r["blocks"], ref, worst)))
    widths = [max(len(r[i]) for r in rows) for i in range(4)]
    for k, r in enumerate(rows):
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
        if k == 0:
            print("  ".join("-" * w for w in widths))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
