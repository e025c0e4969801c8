#!/usr/bin/python3
"""First paint of the panel's main window beside a bare 1200 x 800 Qt window, offscreen, in one
run: time from starting the process to the end of its first paint, and the resident set size
then; the median of several starts, alternating the two windows.

The panel runs from a scratch copy of the program folder (plug-ins, configuration, word file),
so it starts as the program does and never touches the build's own data/."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def prepare(app_dir, probe, work):
    for name in os.listdir(app_dir):
        src = os.path.join(app_dir, name)
        if name == "cfg":
            shutil.copytree(src, os.path.join(work, name))
        elif os.path.isfile(src):
            shutil.copy2(src, work)
    os.makedirs(os.path.join(work, "data"), exist_ok=True)
    target = os.path.join(work, "ups_firstpaint")
    shutil.copy2(probe, target)
    return target


def start(probe, kind, env):
    began = time.monotonic_ns()
    out = subprocess.run([probe, kind], env=env, capture_output=True, text=True, timeout=60)
    fields = out.stdout.split()
    if out.returncode != 0 or len(fields) != 2:
        raise RuntimeError("%s window: exit %d, %r %r" % (kind, out.returncode, out.stdout, out.stderr[-500:]))
    painted, rss_kb = int(fields[0]), int(fields[1])
    return (painted - began) / 1e6, rss_kb / 1024.0


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--app-dir", required=True, help="the program folder of a build")
    ap.add_argument("--probe", help="ups_firstpaint of the same build; default APP_DIR/../bench/ups_firstpaint")
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()
    app_dir = os.path.abspath(args.app_dir)
    probe = os.path.abspath(args.probe or os.path.join(app_dir, "..", "bench", "ups_firstpaint"))

    with tempfile.TemporaryDirectory() as work:
        target = prepare(app_dir, probe, work)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", UPS_CUSTOMER_DIR=os.path.join(work, "customer"))
        env.pop("QT_LOGGING_RULES", None)
        runs = {"bare": [], "panel": []}
        for _ in range(args.runs):
            for kind in runs:
                runs[kind].append(start(target, kind, env))

    med = {k: (statistics.median(t for t, _ in v), statistics.median(r for _, r in v)) for k, v in runs.items()}
    print("first paint offscreen, median of %d starts" % args.runs)
    print("window  first paint  RSS at first paint")
    for kind in ("bare", "panel"):
        print("%-6s  %8.1f ms  %8.1f MB" % (kind, med[kind][0], med[kind][1]))
    print("ratio   %9.1fx  %9.2fx" % (med["panel"][0] / med["bare"][0], med["panel"][1] / med["bare"][1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
