"""Line commands for tests and people: one command per line, one answer line ("ok ..." or "err ...")."""

import json

HELP = ("commands: set VID VALUE | get VID | alarm raise|clear VID | event ID [MODULE] [COUNT] | "
        "clear-log | log | fault MODE [ARG] [count N] | mains on|off | line down [SECONDS] | "
        "line up | timing on|off | stats | "
        "traffic on [PATH] | traffic off | quit")


def _int(text):
    return int(text, 0)


def run_command(sim, text):
    words = text.split()
    if not words:
        return "err empty command"
    cmd, args = words[0].lower(), words[1:]
    try:
        handler = COMMANDS.get(cmd)
        if handler is None:
            return "err unknown command %s; %s" % (cmd, HELP)
        return handler(sim, args)
    except (ValueError, IndexError):
        return "err bad arguments; %s" % HELP


def _set(sim, args):
    vid = _int(args[0])
    value = " ".join(args[1:])
    if not args[1:]:
        raise ValueError
    return "ok" if sim.set_variable(vid, value) else "err cannot set %d to %s" % (vid, value)


def _get(sim, args):
    value = sim.image.get(_int(args[0]))
    if value is None:
        return "err no variable %s" % args[0]
    if isinstance(value, float):
        return "ok %.6g" % value
    return "ok %s" % value


def _alarm(sim, args):
    action, vid = args[0].lower(), _int(args[1])
    if action not in ("raise", "clear"):
        raise ValueError
    return "ok" if sim.set_alarm(vid, action == "raise") else "err no alarm point %d" % vid


def _event(sim, args):
    event_id = _int(args[0])
    module = _int(args[1]) if len(args) > 1 else 0
    count = _int(args[2]) if len(args) > 2 else 1
    for _ in range(count):
        if not sim.history.add(event_id, module):
            return "err event id 0..236, module 0..31"
    return "ok %d %d" % (sim.history.count, sim.history.position)


def _clear_log(sim, args):
    sim.history.clear()
    return "ok"


def _log(sim, args):
    return "ok %d %d" % (sim.history.count, sim.history.position)


def _fault(sim, args):
    mode = args[0].lower()
    arg = None
    count = 0
    rest = args[1:]
    if rest and rest[0] != "count":
        arg = _int(rest[0])
        rest = rest[1:]
    if rest:
        if rest[0] != "count":
            raise ValueError
        count = _int(rest[1])
    if not sim.faults.set(mode, arg, count):
        return "err unknown fault mode %s" % mode
    return "ok " + sim.faults.describe()


def _line(sim, args):
    action = args[0].lower()
    if action == "down":
        seconds = float(args[1]) if len(args) > 1 else 0.0
        sim.line_down(seconds)
        return "ok"
    if action == "up":
        return "ok" if sim.line_up() else "err line cannot open"
    raise ValueError


def _mains(sim, args):
    action = args[0].lower()
    if action not in ("on", "off"):
        raise ValueError
    sim.live.set_mains(action == "on")
    return "ok"


def _timing(sim, args):
    action = args[0].lower()
    if action not in ("on", "off"):
        raise ValueError
    sim.line.byte_timing = action == "on"
    return "ok"


def _stats(sim, args):
    return "ok " + json.dumps(sim.stats, sort_keys=True)


def _traffic(sim, args):
    action = args[0].lower()
    if action == "on":
        sim.traffic_on(args[1] if len(args) > 1 else None)
        return "ok"
    if action == "off":
        sim.traffic_off()
        return "ok"
    raise ValueError


def _quit(sim, args):
    sim.stopping = True
    return "ok"


COMMANDS = {
    "set": _set, "get": _get, "alarm": _alarm, "event": _event, "clear-log": _clear_log,
    "log": _log, "fault": _fault, "mains": _mains, "line": _line, "timing": _timing,
    "stats": _stats, "traffic": _traffic,
    "quit": _quit, "help": lambda sim, args: "ok " + HELP,
}
