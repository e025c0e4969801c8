#!/usr/bin/python3
"""Line benchmark: the panel's data core (upsctl) against the bundled simulator with its byte
timing at 9600 baud (10 bits a character). Per model and framing: with every poll period 100 ms
in a copy of the configuration, so the line is always busy, the registers delivered per second
beside the wire limit of one poll cycle and (RTU) beside a libmodbus master reading the same
blocks; with the stock periods, how often each block is read against its period and the time
from a write request to the simulator holding the whole write frame."""

import argparse
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SIM = os.path.join(REPO, "tools", "upssim", "upssim.py")
PYTHON = "/usr/bin/python3"
BAUD = 9600
BITS = 10          # 8N1, as the simulator times a character
COM = 3
WRITE = "20011"    # the buzzer setting, written with function 6
WRITE_SECONDS = 15 # the stock-period run: one write a second while every value is polled


def rtu_size(buf):
    """Size of the RTU reply at the start of buf, 0 while unknown."""
    if len(buf) < 2:
        return 0
    func = buf[1]
    if func & 0x80:
        return 5
    if func in (1, 2, 3, 4, 0x66):
        return 5 + buf[2] if len(buf) >= 3 else 0
    return 8


def cut_replies(chunks):
    """[(time, bytes)] of the simulator's output -> [(end time, unit, characters)]."""
    out = []
    buf = bytearray()
    for t, data in chunks:
        buf += data
        while buf:
            if buf[0] == 0x3A:                      # ':' ASCII frame to LF
                end = buf.find(b"\n")
                if end < 0:
                    break
                text = bytes(buf[1:end - 1])
                unit = bytes.fromhex(text.decode("ascii"))[:-1]
                out.append((t, unit, end + 1))
                del buf[:end + 1]
            else:
                n = rtu_size(buf)
                if n == 0 or len(buf) < n:
                    break
                out.append((t, bytes(buf[:n - 2]), n))
                del buf[:n]
    return out


def read_traffic(path):
    requests, chunks = [], []
    with open(path) as f:
        for line in f:
            parts = line.split(" ", 2)
            if len(parts) < 3:
                continue
            t, direction, data = float(parts[0]), parts[1], bytes.fromhex(parts[2].replace(" ", ""))
            (requests if direction == "rx" else chunks).append((t, data))
    return requests, chunks


def request_unit(raw):
    if raw[:1] == b":":
        return bytes.fromhex(raw[1:-2].decode("ascii"))[:-1], len(raw)
    return raw[:-2], len(raw)


def prepare(folder, app_dir, model, mode, saturate):
    for sub in ("cfg", "data", "ports"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    db = os.path.join(folder, "cfg", "proto.db")
    shutil.copy(os.path.join(app_dir, "cfg", "proto.db"), db)
    os.chmod(db, 0o600)
    if saturate:
        con = sqlite3.connect(db)
        con.execute("UPDATE DEVPROTO SET rCycl = 100 WHERE devType = 2 AND protoId = ? AND rFunc <> ''", (model,))
        con.commit()
        con.close()
    dev = [{"devType": 2, "devId": 0, "proto": model, "portType": 1, "com": COM, "addr": 1, "baud": BAUD,
            "mode": 1 if mode == "ascii" else 0, "IP": "", "port": 0, "name": "UPS"}]
    with open(os.path.join(folder, "devPro.json"), "w") as f:
        json.dump(dev, f)


def id_list(ids):
    """Ascending ids as "a-b,c" ranges."""
    parts, run = [], []
    for i in sorted(ids):
        if run and i == run[-1] + 1:
            run.append(i)
            continue
        if run:
            parts.append(str(run[0]) if len(run) == 1 else "%d-%d" % (run[0], run[-1]))
        run = [i]
    if run:
        parts.append(str(run[0]) if len(run) == 1 else "%d-%d" % (run[0], run[-1]))
    return ",".join(parts)


def polled_ids(folder, model):
    con = sqlite3.connect(os.path.join(folder, "cfg", "proto.db"))
    ids = [r[0] for r in con.execute(
        "SELECT vId FROM DEVPROTO WHERE devType = 2 AND protoId = ? AND rFunc <> ''", (model,))]
    con.close()
    return id_list(ids)


def probe(app_dir, folder, seconds, extra):
    """Runs upsctl for seconds; its JSON lines and the wall clock of its t 0."""
    env = dict(os.environ, UPS_COM_DIR=os.path.join(folder, "ports"),
               QT_LOGGING_RULES="*.debug=false;*.info=false")
    run = subprocess.run([os.path.join(app_dir, "upsctl"), "--app-dir", folder,
                          "--dev-file", os.path.join(folder, "devPro.json"), "--seconds", str(seconds),
                          "--interval", "1000"] + extra,
                         cwd=folder, env=env, capture_output=True, text=True, timeout=seconds + 30)
    lines = [json.loads(l) for l in run.stdout.splitlines() if l.startswith("{")]
    init = next((l for l in lines if l.get("event") == "init"), None)
    if not init or not init.get("ok"):
        raise RuntimeError("upsctl did not start: %s" % run.stderr[-400:])
    return lines, init["epoch"] / 1000.0       # wall clock at t 0, as the simulator's log


def start_sim(folder, model, mode, traffic):
    sim = subprocess.Popen([PYTHON, SIM, "--model", str(model), "--mode", mode, "--com", str(COM),
                            "--link-dir", os.path.join(folder, "ports"), "--baud", str(BAUD),
                            "--byte-timing", "--static", "--traffic", traffic],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    link = os.path.join(folder, "ports", "COM%d" % COM)
    deadline = time.monotonic() + 10
    while not os.path.exists(link) and time.monotonic() < deadline:
        time.sleep(0.05)
    return sim, link


def in_folder(keep, work):
    folder = tempfile.mkdtemp(prefix="linebench-")
    try:
        return work(folder)
    finally:
        if keep:
            print("kept", folder, file=sys.stderr)
        else:
            shutil.rmtree(folder, ignore_errors=True)


def saturated(app_dir, model, mode, seconds, master, keep):
    """Registers per second of upsctl and, on RTU, of the libmodbus master, same blocks."""
    def work(folder):
        prepare(folder, app_dir, model, mode, True)
        traffic = os.path.join(folder, "traffic.log")
        sim, link = start_sim(folder, model, mode, traffic)
        try:
            warm = 3
            # Every polled value is read, so every block is due at every period.
            _, base = probe(app_dir, folder, seconds + warm, ["--read", polled_ids(folder, model)])
            result = measure(traffic, mode == "ascii", base + warm, base + warm + seconds)
            if master and mode == "rtu":
                blocks = ["%d:%d:%d" % (u[1], (u[2] << 8) | u[3], (u[4] << 8) | u[5]) for u in result.pop("units")]
                begin = time.time()
                subprocess.run([master, os.path.realpath(link), str(BAUD), str(seconds + 2)] + blocks,
                               check=True, capture_output=True, timeout=seconds + 30)
                ref = measure(traffic, False, begin + 1, begin + 1 + seconds)
                result["libmodbus_s"] = ref["registers_s"]
                result["vs_libmodbus"] = result["registers_s"] / ref["registers_s"] if ref["registers_s"] else 0
            result.pop("units", None)
            return result
        finally:
            sim.terminate()
            sim.wait(10)
    return in_folder(keep, work)


def stock(app_dir, model, mode, keep):
    """With the stock periods: each block's read interval against its period, and the writes."""
    def work(folder):
        prepare(folder, app_dir, model, mode, False)
        traffic = os.path.join(folder, "traffic.log")
        sim, _ = start_sim(folder, model, mode, traffic)
        try:
            warm = 3
            lines, base = probe(app_dir, folder, WRITE_SECONDS + warm,
                                ["--read", polled_ids(folder, model), "--write", "%s=1" % WRITE, "--repeat-writes"])
        finally:
            sim.terminate()
            sim.wait(10)
        writes = [base + l["t"] / 1000.0 for l in lines if l.get("write") == WRITE and l["t"] >= warm * 1000]
        requests, _ = read_traffic(traffic)
        lat = []
        for w in writes:
            held = next((t for t, raw in requests if t >= w and request_unit(raw)[0][1] == 6), None)
            if held is not None:
                lat.append((held - w) * 1000)
        con = sqlite3.connect(os.path.join(folder, "cfg", "proto.db"))
        periods = []
        seen = {}
        for t, raw in requests:
            unit = request_unit(raw)[0]
            if unit[1] in (1, 2, 3, 4) and t >= base + warm:
                seen.setdefault(unit, []).append(t)
        for unit, times in sorted(seen.items()):
            row = con.execute("SELECT rCycl FROM DEVPROTO WHERE devType = 2 AND protoId = ? AND rFunc = ? "
                              "AND rAddr = ?", (model, str(unit[1]), (unit[2] << 8) | unit[3])).fetchone()
            gaps = [(b - a) * 1000 for a, b in zip(times, times[1:])]
            if row and gaps:
                periods.append({"period": row[0], "median": statistics.median(gaps), "max": max(gaps)})
        con.close()
        worst = max((abs(p["median"] / p["period"] - 1) for p in periods if p["period"]), default=None)
        return {"write_median_ms": statistics.median(lat) if lat else None, "write_max_ms": max(lat) if lat else None,
                "writes": len(lat), "periods": periods, "period_worst": worst}
    return in_folder(keep, work)


def run_case(app_dir, model, mode, seconds, master, keep):
    result = saturated(app_dir, model, mode, seconds, master, keep)
    result.update(stock(app_dir, model, mode, keep))
    return result


def measure(traffic, ascii, start, end):
    requests, chunks = read_traffic(traffic)
    replies = cut_replies(chunks)
    registers = sum(u[2] // 2 for t, u, n in replies
                    if start <= t < end and len(u) >= 3 and u[1] in (3, 4))
    # One poll cycle: every distinct read request and the size of its reply.
    cycle = {}
    for t, raw in requests:
        unit, chars = request_unit(raw)
        if unit[1] in (1, 2, 3, 4) and start <= t < end:
            cycle.setdefault(unit, chars)
    bits = 0
    cycle_regs = 0
    for unit, chars in cycle.items():
        func, quantity = unit[1], (unit[4] << 8) | unit[5]
        data = 2 * quantity if func in (3, 4) else (quantity + 7) // 8
        reply = 2 * (4 + data) + 3 if ascii else 5 + data
        bits += (chars + reply) * BITS
        if func in (3, 4):
            cycle_regs += quantity
    limit = cycle_regs / (bits / BAUD) if bits else 0
    rate = registers / (end - start)
    return {"registers_s": rate, "limit_s": limit, "ratio": rate / limit if limit else 0,
            "blocks": len(cycle), "units": sorted(cycle)}


def main():
    ap = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    ap.add_argument("--app-dir", default=os.path.join(REPO, "build", "release", "app"))
    ap.add_argument("--seconds", type=int, default=30)
    ap.add_argument("--case", action="append", help="MODEL:MODE, e.g. 2:rtu (default: 2 and 3, rtu and ascii)")
    ap.add_argument("--master", default=os.path.join(REPO, "build", "release", "bench", "linebench_master"),
                    help="the libmodbus master (built with the project into build/.../bench)")
    ap.add_argument("--keep", action="store_true", help="keep the scratch folders")
    ap.add_argument("--json", help="also write one JSON line per case to this file")
    args = ap.parse_args()
    app_dir = os.path.abspath(args.app_dir)
    cases = args.case or ["2:rtu", "2:ascii", "3:rtu", "3:ascii"]
    master = args.master if os.access(args.master, os.X_OK) else None
    print("%-14s %6s %10s %10s %6s %10s %7s %9s %9s %7s" % ("line", "blocks", "regs/s", "wire/s", "ratio", "libmodbus",
                                                          "of it", "write med", "write max", "period"))
    for case in cases:
        model, mode = case.split(":")
        r = run_case(app_dir, int(model), mode, args.seconds, master, args.keep)
        r["case"] = "model %s %s" % (model, mode)
        if args.json:
            with open(args.json, "a") as f:
                f.write(json.dumps(r) + "\n")
        fmt = lambda v: "-" if v is None else "%.0f ms" % v
        ref = "-" if "libmodbus_s" not in r else "%.1f" % r["libmodbus_s"]
        share = "-" if "vs_libmodbus" not in r else "%.3f" % r["vs_libmodbus"]
        worst = "-" if r["period_worst"] is None else "%.1f %%" % (100 * r["period_worst"])
        print("%-14s %6d %10.1f %10.1f %6.2f %10s %7s %9s %9s %7s" % (r["case"], r["blocks"], r["registers_s"],
              r["limit_s"], r["ratio"], ref, share, fmt(r["write_median_ms"]), fmt(r["write_max_ms"]), worst),
              flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
