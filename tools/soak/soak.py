#!/usr/bin/python3
"""Soak run: the real panel (offscreen) against the simulated UPS for a given time.

The simulator cycles through its fault modes and takes history events at a steady rate; once
in the run the panel is killed with SIGKILL in the middle of a history copy and started again
on the same folders. At the end the panel's copy of the history log is checked against every
entry the simulator logged, and the panel's memory, crashes, sanitizer reports and polls are
printed. Exits 1 when something was lost, doubled, crashed or grew; 2 when the run could not
start.
"""

import argparse
import collections
import json
import os
import re
import shutil
import select
import signal
import sqlite3
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SIM = os.path.join(REPO, "tools", "upssim", "upssim.py")
sys.path.insert(0, os.path.dirname(SIM))
from client import ControlClient, ControlError  # noqa: E402  (the simulator's folder)
LSAN_SUPPRESSIONS = os.path.join(REPO, "tests", "lsan.supp")
PYTHON = "/usr/bin/python3"

# A port number no system port takes (ttyUSB99): with the link unplugged, COM1 would be the
# machine's ttyS0, and a panel that opens it stays there by design.
SOAK_COM = 200
RSS_LIMIT_KB = 1024
RSS_MARK_S = 300                 # "after 5 minutes"
SANITIZER_LINE = re.compile(r"ERROR: AddressSanitizer|runtime error:")
LEAK_BLOCK = re.compile(r"^(Direct|Indirect) leak of (\d+) byte")
FRAME = re.compile(r"^\s+#\d+ ")
SYSTEM_FRAME = re.compile(r"\((/usr)?/lib/|/libsanitizer/")

# One fault phase each, with a normal phase between two of them. "line" unplugs the adapter
# for the phase; "timing" paces every byte at 9600 baud.
FAULT_CYCLE = ["badcrc", "noreply", "truncate", "line", "garbage", "split 30", "timing",
               "delay 1500", "badaddr", "badfunc", "exception 4", "delay 2500"]


class RunFailed(Exception):
    pass


def log(text):
    print("%s soak: %s" % (time.strftime("%H:%M:%S"), text), flush=True)


class Simulator:
    """The simulator process and its control socket."""

    def __init__(self, run_dir, work, model):
        self.journal = os.path.join(work, "journal.jsonl")
        self.control = os.path.join(run_dir, "dev", "upssim.sock")
        if len(self.control) > 100:     # the limit of a Unix socket path
            self.control = os.path.join("/tmp", "upssoak-%d.sock" % os.getpid())
        self.log_path = os.path.join(work, "upssim.log")
        # Events only when the run enters them, and the battery held, so the log is quiet
        # when the run stops entering.
        cmd = [PYTHON, SIM, "--for-panel", run_dir, "--model", str(model), "--com", str(SOAK_COM),
               "--seed-events", "12", "--alarm-period", "0", "--control", self.control,
               "--journal", self.journal, "--traffic", os.path.join(work, "traffic.log")]
        env = dict(os.environ)
        env.pop("UPS_COM_DIR", None)
        self.log_file = open(self.log_path, "w")
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=self.log_file,
                                     stdin=subprocess.DEVNULL, text=True, env=env)
        ready = self.proc.stdout.readline()
        if not ready.startswith("upssim ready"):
            self.stop()
            raise RunFailed("simulator did not start: %s (log %s)" % (ready.strip(), self.log_path))
        self.client = ControlClient(self.control, timeout=10)
        self.ok("mains on")

    def ok(self, text):
        try:
            return self.client.ok(text)
        except (ControlError, OSError) as err:
            time.sleep(0.5)     # a simulator that went away has its exit code by then
            raise RunFailed("simulator control: %s (exit code %s; log %s)"
                            % (err, self.proc.poll(), self.log_path)) from err

    def stats(self):
        return json.loads(self.ok("stats"))

    def entries(self):
        with open(self.journal, encoding="utf-8") as handle:
            return [json.loads(line) for line in handle if line.strip()]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()
        self.log_file.close()


class Panel:
    """The launcher in the run folder; one process per start, each with its own log."""

    def __init__(self, run_dir, work, sanitized, full_stacks):
        self.exe = os.path.join(run_dir, "upssoak")
        self.work = work
        self.env = dict(os.environ)
        self.env.pop("UPS_COM_DIR", None)
        self.env.update({"QT_QPA_PLATFORM": "offscreen",
                         "UPS_CUSTOMER_DIR": os.path.join(work, "customer"),
                         "QT_LOGGING_RULES": "*.debug=false\n*.info=false"})
        if sanitized:
            # Faults and leaks are counted from the log; the run goes on after a UB report.
            self.env.update({
                "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=1"
                                + (":fast_unwind_on_malloc=0" if full_stacks else ""),
                "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % LSAN_SUPPRESSIONS,
                "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=0"})
        self.starts = 0
        self.proc = None
        self.logs = []
        self.started_at = None

    def start(self, timeout):
        self.starts += 1
        path = os.path.join(self.work, "panel-%d.log" % self.starts)
        self.logs.append(path)
        out = open(path, "w")
        self.proc = subprocess.Popen([self.exe], stdout=subprocess.PIPE, stderr=out,
                                     stdin=subprocess.DEVNULL, text=True, env=self.env,
                                     cwd=os.path.dirname(self.exe))
        out.close()
        deadline = time.monotonic() + timeout
        line = ""
        while time.monotonic() < deadline and self.proc.poll() is None:
            ready, _, _ = select.select([self.proc.stdout], [], [], 0.5)
            if ready:
                line = self.proc.stdout.readline()
                if line.startswith("upssoak "):
                    break
        if line.strip() != "upssoak connected":
            self.kill()
            raise RunFailed("panel did not connect: %r (log %s)" % (line.strip(), path))
        self.started_at = time.monotonic()
        log("panel %d connected (pid %d)" % (self.starts, self.proc.pid))

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def rss_kb(self):
        try:
            with open("/proc/%d/status" % self.proc.pid) as handle:
                for line in handle:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None

    def kill(self):
        if self.alive():
            self.proc.send_signal(signal.SIGKILL)
        if self.proc:
            self.proc.wait()
            self.proc.stdout.close()

    def terminate(self, timeout=60):
        """SIGTERM and wait (a sanitizer build checks its leaks on the way out); the exit code."""
        if self.alive():
            self.proc.terminate()
            try:
                self.proc.wait(timeout)
            except subprocess.TimeoutExpired:
                log("panel did not end within %d s of SIGTERM: killed" % timeout)
                self.proc.kill()
                self.proc.wait()
                self.proc.stdout.close()
                return None
        self.proc.stdout.close()
        return self.proc.returncode

    def sanitizer_reports(self):
        """(reports, leaks inside system libraries only): ASan and UBSan errors and leak blocks
        with a frame of ours. Without full stacks the fast unwinder stops in Qt's libraries, so
        a leak that only Qt's frames show is counted apart, not as ours."""
        found, system_leaks = [], 0
        for path in self.logs:
            name = os.path.basename(path)
            with open(path, errors="replace") as handle:
                lines = handle.read().splitlines()
            i = 0
            while i < len(lines):
                line = lines[i]
                block = LEAK_BLOCK.match(line)
                if block:
                    frames = []
                    while i + 1 < len(lines) and FRAME.match(lines[i + 1]):
                        i += 1
                        frames.append(lines[i].strip())
                    ours = [f for f in frames if not SYSTEM_FRAME.search(f)]
                    if ours:
                        found.append("%s: %s; %s" % (name, line.strip(), ours[0]))
                    else:
                        system_leaks += 1
                elif SANITIZER_LINE.search(line):
                    found.append("%s: %s" % (name, line.strip()))
                i += 1
        return found, system_leaks


def is_sanitized(exe):
    with open(exe, "rb") as handle:
        return b"__asan_init" in handle.read()


def prepare(app_dir, launcher, work):
    """A fresh run folder beside the logs: the program folder's plug-ins and configuration with
    the launcher, so the run never touches the build's own data/."""
    if os.path.exists(work):
        shutil.rmtree(work)
    run_dir = os.path.join(work, "app")
    os.makedirs(os.path.join(run_dir, "data"))
    os.makedirs(os.path.join(work, "customer"))
    for name in os.listdir(app_dir):
        src = os.path.join(app_dir, name)
        if name in ("data", "dev", "UPS", "upsctl"):
            continue
        if os.path.isdir(src):
            shutil.copytree(src, os.path.join(run_dir, name))
        else:
            shutil.copy2(src, run_dir)
    shutil.copy2(launcher, os.path.join(run_dir, "upssoak"))
    return run_dir


def copied_entries(run_dir):
    """(id, module, time) of every row of the panel's history copy."""
    path = os.path.join(run_dir, "data", "hislog.db")
    if not os.path.exists(path):
        return []
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        tables = [r[0] for r in db.execute(
            "select name from sqlite_master where type = 'table' and name like 'dev%'")]
        rows = []
        for table in tables:
            rows += [tuple(r) for r in db.execute(
                'select hisStrId, modId, date from "%s" order by id' % table.replace('"', ''))]
        return rows
    finally:
        db.close()


def compare(entered, copied):
    want = collections.Counter((e["id"], e["module"], e["time"]) for e in entered)
    have = collections.Counter(copied)
    missing = want - have
    extra = have - want
    doubled = collections.Counter({k: n for k, n in extra.items() if k in want})
    foreign = collections.Counter({k: n for k, n in extra.items() if k not in want})
    return missing, doubled, foreign


class Schedule:
    """Where the run is: warm-up, fault and normal phases, the kill, and the quiet end in which
    the panel catches up."""

    def __init__(self, minutes):
        self.total = minutes * 60.0
        self.phase = max(3.0, min(60.0, self.total / 40.0))
        self.drain = max(15.0, min(120.0, self.total * 0.1))
        self.warmup = min(30.0, max(5.0, self.total * 0.05))
        # Before the 5-minute mark of a long run, so the panel measured from 5 minutes to the end
        # is one process.
        self.kill_at = min(180.0, max(self.warmup + 5.0, self.total * 0.3))
        self.event_every = max(2.0, min(5.0, self.total / 120.0))
        self.burst = 24 if self.total >= 600 else 12


def main(argv=None):
    ap = argparse.ArgumentParser(prog="soak", description=__doc__.strip().splitlines()[0])
    ap.add_argument("--minutes", type=float, default=60.0)
    ap.add_argument("--app-dir", default=os.path.join(REPO, "build", "release", "app"),
                    help="program folder to take plug-ins and configuration from, e.g. "
                         "build/sanitize/app or build/release/app")
    ap.add_argument("--launcher", help="the upssoak launcher of the same build; default "
                                       "APP/../tools/soak/upssoak")
    ap.add_argument("--work", help="folder for the run folder and logs (emptied first); default "
                                   "APP/../soak")
    ap.add_argument("--model", type=int, default=2)
    ap.add_argument("--full-stacks", action="store_true",
                    help="sanitizer build: full allocation stacks for the leak check at the end "
                         "(every allocation slower; the start takes half a minute)")
    args = ap.parse_args(argv)

    app_dir = os.path.abspath(args.app_dir)
    launcher = os.path.abspath(args.launcher or os.path.join(app_dir, "..", "tools", "soak", "upssoak"))
    work = os.path.abspath(args.work or os.path.join(app_dir, "..", "soak"))
    for path in (app_dir, launcher):
        if not os.path.exists(path):
            print("soak: %s not found (build the program and upssoak first)" % path, file=sys.stderr)
            return 2
    run_dir = prepare(app_dir, launcher, work)
    sanitized = is_sanitized(launcher)
    log("%s build, %g minutes, run folder %s" % ("sanitizer" if sanitized else "plain",
                                                 args.minutes, run_dir))
    sched = Schedule(args.minutes)
    sim = panel = None
    try:
        sim = Simulator(run_dir, work, args.model)
        panel = Panel(run_dir, work, sanitized, args.full_stacks)
        panel.start(60)
        return run(sim, panel, sched, run_dir, work, sanitized)
    except RunFailed as err:
        print("soak: %s" % err, file=sys.stderr)
        return 2
    finally:
        if panel:
            panel.kill()
        if sim:
            sim.stop()


def run(sim, panel, sched, run_dir, work, sanitized):
    t0 = time.monotonic()
    rss_log = open(os.path.join(work, "rss.csv"), "w", buffering=1)
    rss_log.write("seconds,panel,rss_kb\n")
    rss = {}                       # (panel start, label) -> kB
    crashes = []
    stalls = []
    kill_note = None
    killed = False
    phase_index = -1
    fault_on = None
    next_event = t0 + 2.0
    event_seq = 0
    next_sample = t0
    last_requests, last_progress = sim.stats()["requests"], t0
    drain_from = sched.total - sched.drain

    def elapsed():
        return time.monotonic() - t0

    def clear_fault():
        nonlocal fault_on
        if fault_on == "line":
            sim.ok("line up")
        elif fault_on == "timing":
            sim.ok("timing off")
        elif fault_on:
            sim.ok("fault none")
        fault_on = None

    def set_fault(name):
        nonlocal fault_on
        if name == "line":
            sim.ok("line down")
        elif name == "timing":
            sim.ok("timing on")
        else:
            sim.ok("fault %s" % name)
        fault_on = name
        log("fault phase: %s" % name)

    def enter_event():
        nonlocal event_seq
        # Ids and modules in turn, so no two entries of one second look alike.
        event_id, module = 40 + event_seq % 60, event_seq % 32
        event_seq += 1
        sim.ok("event %d %d" % (event_id, module))

    def sample(label=None):
        value = panel.rss_kb()
        if value is not None:
            rss_log.write("%.0f,%d,%d\n" % (elapsed(), panel.starts, value))
            if label:
                rss[(panel.starts, label)] = value
        return value

    def restart_panel():
        # On a plugged line, and its first polls reach the device before the next fault: a
        # restart is measured from a panel that talks, not from one still opening its port.
        clear_fault()
        panel.start(60)
        sample("start")
        base, deadline = sim.stats()["requests"], time.monotonic() + 30
        while sim.stats()["requests"] == base and time.monotonic() < deadline:
            time.sleep(0.1)

    def kill_mid_copy():
        clear_fault()
        base = sim.stats()["history_reads"]
        burst = sched.burst
        for _ in range(burst):
            enter_event()
        deadline = time.monotonic() + 60
        reads = 0
        while time.monotonic() < deadline:
            reads = sim.stats()["history_reads"] - base
            if reads >= burst // 3:
                break
            time.sleep(0.05)
        panel.kill()
        copied = len(copied_entries(run_dir))
        note = ("killed with SIGKILL after %d history reads of a burst of %d (copy held %d rows)"
                % (reads, burst, copied))
        if reads < burst // 3:
            note += "; the copy had not reached the burst"
        log(note)
        restart_panel()
        return note

    sample("start")
    while elapsed() < drain_from:
        now = time.monotonic()
        if not panel.alive():
            code = panel.proc.returncode
            crashes.append("panel %d ended on its own at %.0f s with %s" % (
                panel.starts, elapsed(), ("signal %d" % -code) if code < 0 else ("exit %d" % code)))
            log(crashes[-1])
            panel.kill()
            restart_panel()
        if not killed and elapsed() >= sched.kill_at:
            kill_note = kill_mid_copy()
            killed = True
            next_sample = time.monotonic()
            continue
        # Fault and normal phases in turn after the warm-up.
        t = elapsed()
        if t >= sched.warmup:
            index = int((t - sched.warmup) // sched.phase)
            if index != phase_index:
                phase_index = index
                clear_fault()
                if index % 2 == 0:
                    set_fault(FAULT_CYCLE[(index // 2) % len(FAULT_CYCLE)])
        if now >= next_event:
            enter_event()
            next_event += sched.event_every
        if now >= next_sample:
            on = now - panel.started_at
            label = "5min" if on >= RSS_MARK_S and (panel.starts, "5min") not in rss else None
            sample(label)
            next_sample += 10.0
        # A panel that stops polling while the line is there has hung.
        requests = sim.stats()["requests"]
        if requests != last_requests or fault_on == "line":
            last_requests, last_progress = requests, now
        elif now - last_progress > 30:
            stalls.append("no poll reached the device for 30 s at %.0f s" % elapsed())
            log(stalls[-1])
            last_progress = now
        time.sleep(0.2)

    # The quiet end: no faults, no new entries; the panel copies what is left. It ends when the
    # copy holds as many rows as were entered, or the history reads stopped for 20 s, or half a
    # minute after the planned end (a loaded machine slows the panel down).
    clear_fault()
    log("quiet end: the panel catches up")
    entered_count = len(sim.entries())
    reads, still_since = sim.stats()["history_reads"], time.monotonic()
    deadline = t0 + sched.total + 30.0
    while time.monotonic() < deadline:
        stats = sim.stats()
        if stats["requests"] != last_requests:
            last_requests, last_progress = stats["requests"], time.monotonic()
        elif time.monotonic() - last_progress > 30:
            stalls.append("no poll reached the device for 30 s at %.0f s" % elapsed())
            log(stalls[-1])
            break
        now = stats["history_reads"]
        if now != reads:
            reads, still_since = now, time.monotonic()
        elif time.monotonic() - still_since > 20:
            break
        try:
            # A read of a moment: the panel's own writes wait for it (SQLite's busy timeout).
            if len(copied_entries(run_dir)) >= entered_count:
                break
        except sqlite3.Error:
            pass
        time.sleep(1.0)
    end_rss = sample("end")
    stats = sim.stats()
    code = panel.terminate()
    if code not in (0, None):
        crashes.append("panel %d ended with %s after SIGTERM" % (
            panel.starts, ("signal %d" % -code) if code < 0 else ("exit %d" % code)))
    rss_log.close()

    entered = sim.entries()
    copied = copied_entries(run_dir)
    missing, doubled, foreign = compare(entered, copied)
    reports, system_leaks = panel.sanitizer_reports()
    last = panel.starts

    failures = []
    print()
    print("soak summary (%.1f minutes, %s build)" % (elapsed() / 60.0,
                                                    "sanitizer" if sanitized else "plain"))
    print("  kill: %s" % (kill_note or "not reached"))
    print("  panel RSS (kB): first start %s; after the restart: start %s, after 5 minutes %s, end %s"
          % (rss.get((1, "start"), "-"), rss.get((last, "start"), "-"),
             rss.get((last, "5min"), "-"), end_rss if end_rss is not None else "-"))
    mark = rss.get((last, "5min"))
    if mark is not None and end_rss is not None:
        growth = end_rss - mark
        print("  RSS growth from 5 minutes to the end: %+d kB (limit %d kB)%s"
              % (growth, RSS_LIMIT_KB, "; not judged in a sanitizer build" if sanitized else ""))
        if growth > RSS_LIMIT_KB and not sanitized:
            failures.append("RSS grew by %d kB" % growth)
    else:
        print("  RSS growth: not judged, the panel ran less than 5 minutes before the end")
    print("  crashes: %d" % len(crashes))
    for c in crashes:
        print("    " + c)
    failures += crashes
    print("  sanitizer reports: %d%s" % (len(reports), "" if sanitized else " (plain build)"))
    if system_leaks:
        print("    not counted: %d leak blocks whose stacks show only system libraries" % system_leaks)
    for r in reports[:20]:
        print("    " + r)
    if reports:
        failures.append("%d sanitizer reports" % len(reports))
    print("  history: entered %d, copied %d, missing %d, doubled %d, unknown %d"
          % (len(entered), len(copied), sum(missing.values()), sum(doubled.values()),
             sum(foreign.values())))
    for title, items in (("missing", missing), ("doubled", doubled), ("unknown", foreign)):
        for (event_id, module, when), n in sorted(items.items(), key=lambda kv: kv[0][2])[:10]:
            print("    %s: id %d module %d at %s (x%d)" % (
                title, event_id, module, time.strftime("%H:%M:%S", time.localtime(when)), n))
        if items:
            failures.append("%d %s history entries" % (sum(items.values()), title))
    answered = stats["whole_replies"]
    print("  polls: sent %d (reaching the device), answered %d with a whole reply, %d spoilt or "
          "withheld by faults or ignored; %d history reads" % (
              stats["requests"], answered, stats["requests"] - answered, stats["history_reads"]))
    for s in stalls:
        print("    " + s)
    failures += stalls
    print("  verdict: %s" % ("FAIL: " + "; ".join(failures) if failures else "pass"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
