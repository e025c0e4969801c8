"""Live values: waves that move, measurements that drift, a battery that discharges on a mains
failure and charges again, and alarms raised and cleared on a schedule. Every alarm change and
battery-state change is entered into the history log.

Variables the master or a control command set are pinned: the model leaves them alone.
"""

import math
import random
import time

from image import sim_number

# Battery of models 2 and 3: capacity %, state code (0 float, 1 charging, 2 discharging),
# currents (+ and - string), voltages, remaining time.
CAPACITY, BATTERY_STATE = 10152, 10002
BATTERY_CURRENTS = (10150, 10151)
MAINS_VOLTAGES = (10088, 10089, 10090)
STATE_FLOAT, STATE_CHARGING, STATE_DISCHARGING = 0, 1, 2
# History events of the battery states (single events): charging, float, discharging.
STATE_EVENT = {STATE_CHARGING: 3, STATE_FLOAT: 4, STATE_DISCHARGING: 5}
# Event pairs (occurs, cleared) that alarm points use in turn: ids 10 to 35 are all pairs.
ALARM_PAIRS = list(range(10, 36, 2))
# The device clock of models 2 and 3: minute, second, hour, day, month, year - 2000.
CLOCK = (20024, 20025, 20026, 20027, 20028, 20029)
# Variables the model sets itself rather than letting them drift: the history counters, and
# the battery's where the configuration has the battery (capacity 10152).
LOG_VIDS = (10011, 10012)
BATTERY_VIDS = (CAPACITY, BATTERY_STATE) + BATTERY_CURRENTS


class LiveModel:
    def __init__(self, image, history, tick=1.0, alarm_period=40.0, static=False, rng=None):
        self.image = image
        self.history = history
        self.tick = tick
        self.alarm_period = alarm_period
        self.static = static
        self.rng = rng or random.Random(1)
        self.pinned = set()
        self.t0 = time.monotonic()
        self.next_tick = self.t0 + tick
        self.next_alarm = self.t0 + alarm_period if alarm_period > 0 else None
        self.ticks = 0
        params = image.config.params
        self.alarms = [p.vId for p in params
                       if p.group == 1 and self._served(p) and p.map.strip() and not p.filler]
        self.scheduled = None          # the alarm the schedule raised and will clear next
        self.waves = [p for p in params if p.sim.startswith("sin:") and self._served(p)]
        self.battery = CAPACITY in image.params and self._served(image.params[CAPACITY])
        self.mains_ok = True
        self.mains_held = False        # mains switched by command: the schedule keeps out
        self.clock = all(v in image.params and self._served(image.params[v]) for v in CLOCK)
        self.clock_offset = 0.0        # device time minus local time, set by clock writes
        own = LOG_VIDS + (BATTERY_VIDS if self.battery else ())
        self.drifting = [p for p in params
                         if p.group == 2 and self._served(p) and not p.filler and p.vType == 0
                         and not p.map.strip() and p.vPrec > 1 and p.vId not in own
                         and sim_number(p) not in (None, 0.0) and not p.sim.startswith("sin:")]
        self.base = {p.vId: sim_number(p) for p in self.drifting}
        self.phase = {p.vId: self.rng.uniform(0, 2 * math.pi) for p in self.drifting}
        if not static:
            self._waves()
            self._clock()

    def _served(self, p):
        """The variable is read by the master: a Modbus read location or a text request."""
        return self.image.read_location(p) is not None or (not self.image.modbus and bool(p.rFunc))

    def pin(self, vid):
        self.pinned.add(vid)

    def next_due(self):
        if self.static:
            return None
        return min(t for t in (self.next_tick, self.next_alarm) if t is not None)

    def step(self, now):
        if self.static:
            return
        if now >= self.next_tick:
            self.next_tick = now + self.tick
            self.ticks += 1
            self._waves()
            self._drift(now)
            self._battery()
            self._clock()
        if self.next_alarm is not None and now >= self.next_alarm:
            self.next_alarm = now + self.alarm_period
            self._scheduled_alarm()

    # ---- alarms --------------------------------------------------------------------------------

    def event_pair(self, vid):
        i = self.alarms.index(vid) if vid in self.alarms else 0
        return ALARM_PAIRS[i % len(ALARM_PAIRS)]

    def set_alarm(self, vid, active):
        p = self.image.params.get(vid)
        if p is None or p.group != 1:
            return False
        before = self.image.get(vid)
        if not self.image.set(vid, 2.0 if active else 1.0):
            return False
        self.pin(vid)
        if before != self.image.get(vid):
            pair = self.event_pair(vid)
            self.history.add(pair if active else pair + 1)
        return True

    def _scheduled_alarm(self):
        if not self.alarms:
            return
        if self.scheduled is not None:
            vid, self.scheduled = self.scheduled, None
            if vid not in self.pinned:          # a command took it over: leave it as it is
                self.set_alarm(vid, False)
                self.pinned.discard(vid)
            return
        free = [v for v in self.alarms if v not in self.pinned and self.image.get(v) == 1.0]
        if not free:
            return
        vid = free[self.ticks % len(free)]
        self.set_alarm(vid, True)
        self.pinned.discard(vid)
        self.scheduled = vid

    def written(self, vid, value):
        """A master wrote a variable: a clock field sets the device time from all six fields."""
        if self.static or not self.clock or vid not in CLOCK:
            return
        minute, second, hour, day, month, year = (int(self.image.get(v) or 0) for v in CLOCK)
        try:
            device = time.mktime((2000 + year, month, day, hour, minute, second, 0, 0, -1))
        except (OverflowError, ValueError):
            return
        self.clock_offset = device - time.time()

    def _clock(self):
        if not self.clock:
            return
        t = time.localtime(time.time() + self.clock_offset)
        for vid, value in zip(CLOCK, (t.tm_min, min(t.tm_sec, 59), t.tm_hour, t.tm_mday, t.tm_mon,
                                      t.tm_year - 2000)):
            self._set(vid, value)

    def seed_event(self, when):
        """One past event for a log that should not start empty: alarms raised and cleared."""
        pair = ALARM_PAIRS[self.history.count // 2 % len(ALARM_PAIRS)]
        self.history.add(pair + (self.history.count % 2), when=when)

    # ---- values --------------------------------------------------------------------------------

    def _set(self, vid, value, mapped=False):
        if vid in self.pinned or vid not in self.image.params:
            return
        self.image.set(vid, value, mapped)

    def _waves(self):
        shift = 2 * math.pi * self.ticks / 20.0
        for p in self.waves:
            value = sim_number(p, shift)
            if value is not None:
                self._set(p.vId, value)

    def _drift(self, now):
        t = now - self.t0
        for p in self.drifting:
            base = self.base[p.vId]
            if not self.mains_ok and self.battery and p.vId in MAINS_VOLTAGES:
                self._set(p.vId, 0.0)
                continue
            wobble = 0.005 * math.sin(t / 17.0 + self.phase[p.vId]) + self.rng.uniform(-0.001, 0.001)
            self._set(p.vId, round(base * (1 + wobble) * p.vPrec) / p.vPrec)

    def set_mains(self, ok):
        """Mains failure (ok False) or return by command; the battery follows on the next ticks."""
        self.mains_ok = ok
        self.mains_held = True

    def _battery(self):
        """Every four minutes a mains failure: the battery discharges to 60 %, then charges."""
        if not self.battery or CAPACITY in self.pinned:
            return
        capacity = self.image.get(CAPACITY) or 0.0
        if not self.mains_held:
            if self.ticks % 240 == 180:
                self.mains_ok = False
            if not self.mains_ok and capacity <= 60.0:
                self.mains_ok = True
        if self.mains_ok:
            capacity = min(100.0, capacity + 0.2)
            state = STATE_FLOAT if capacity >= 100.0 else STATE_CHARGING
            current = 0.3 if state == STATE_CHARGING else 0.05
        else:
            capacity = max(0.0, capacity - 0.7)
            state = STATE_DISCHARGING
            current = -4.5
        self._set(CAPACITY, round(capacity, 1))
        self._set(BATTERY_CURRENTS[0], current)
        self._set(BATTERY_CURRENTS[1], -current)
        if BATTERY_STATE in self.image.params and BATTERY_STATE not in self.pinned:
            old = self.image.get(BATTERY_STATE)
            self._set(BATTERY_STATE, state)
            if self.image.get(BATTERY_STATE) != old:
                self.history.add(STATE_EVENT[state])
