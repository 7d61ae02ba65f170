#!/usr/bin/env python3
"""The timeline figures of a table of value stream maps, worked out on their own.

Prints one JSON list: for each case its map values and slots (the input the test builds)
and the expected slot texts and totals. A text is [number, unit]: the number cut to five
significant digits (never coarser than units, halves away from zero) in raw form; the
test writes it in the user's form. null stands for an empty text.
"""
import json
import math
import sys
from decimal import Decimal, ROUND_HALF_UP

MARK = sys.float_info.min
TIME_UNITS = ["sec", "min", "hr", "days", "wk", "mo"]
DISTANCE_UNITS = ["in", "ft", "yd", "mi", "", "mm", "cm", "m", "km"]
FEET = [1 / 12, 1, 3, 5280, 0.0032808399, 0.0032808399, 0.032808399, 3.2808399, 3280.8399]

MAP_DEFAULTS = {
    "hoursperday": "8", "daysperweek": "5", "dayspermonth": "20", "takttimeunits": "1",
    "totalcycletimeunits": "0", "totalvatimeunits": "0", "totalnvatimeunits": "0",
    "wiptimeunits": "1", "leadtimeunits": "2", "totaldistanceunits": "1", "takttime": "",
}
ACTIVITY_DEFAULTS = {
    "cycletime": "", "cycletimeunits": "0", "vact": "", "vactunits": "0", "nvact": "",
    "nvactunits": "0", "operators": "1", "defect": "0", "firstpassyield": "1", "uptimepct": "1",
    "machineavailabilitypct": "1", "operatoravailabilitypct": "1", "inventory": "",
    "inventorytime": "", "inventorytimeunits": "0", "distance": "", "distanceunits": "1",
}


def number(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return value if math.isfinite(value) else None


def cut(value):
    d = Decimal(value)
    if d == 0:
        return "0"
    # Five significant digits, but whole units at the least.
    exponent = min(d.adjusted() - 4, 0)
    q = d.quantize(Decimal(1).scaleb(exponent), rounding=ROUND_HALF_UP)
    text = format(q.normalize(), "f")
    return text


class Timeline:
    def __init__(self, m):
        self.m = m

    def unit_seconds(self, code):
        """(seconds, ok) of a unit code; ok None when the conversion leaves the flag alone."""
        hours = number(self.m["hoursperday"])
        week = number(self.m["daysperweek"])
        month = number(self.m["dayspermonth"])
        if code == 3:
            ok, seconds = hours is not None, (hours or 0) * 3600
        elif code == 4:
            ok, seconds = hours is not None and week is not None, (week or 0) * 3600 * (hours or 0)
        elif code == 5:
            ok, seconds = hours is not None and month is not None, (month or 0) * 3600 * (hours or 0)
        else:
            return {0: 1, 1: 60, 2: 3600}.get(code, 1), None
        return seconds, ok and seconds != 0

    def convert(self, code, flag):
        seconds, ok = self.unit_seconds(code)
        return seconds, flag if ok is None else ok

    def choose(self, value):
        hours = number(self.m["hoursperday"])
        week = number(self.m["daysperweek"])
        month = number(self.m["dayspermonth"])
        divisors = [60, 60, hours, week, month / week if month is not None and week else None]
        unit = 0
        for d in divisors:
            if not d:
                break
            if value / d < 2:
                break
            value /= d
            unit += 1
        return value, unit

    def text(self, value, unit):
        return [cut(value), TIME_UNITS[unit] if 0 <= unit < 6 else ""]

    def add_distance(self, a, sums):
        d = number(a["distance"])
        if d is not None:
            sums["distance"] += d * FEET[int(a["distanceunits"])] / FEET[int(self.m["totaldistanceunits"])]

    def process(self, slot, sums):
        f = dict(cycle=MARK, va=MARK, nva=MARK, cu=-1, vu=-1, nu=-1, eff=MARK, csec=0.0, vsec=MARK)
        cok = vok = nok = True
        out = {"upper": None, "lower": None}
        for a in slot:
            self.add_distance(a, sums)
            ct, va, nva = number(a["cycletime"]), number(a["vact"]), number(a["nvact"])
            if ct is None and va is None and nva is None:
                continue
            yld = min(float(a["firstpassyield"]), 1 - float(a["defect"]))
            avail = min(float(a["machineavailabilitypct"]), float(a["operatoravailabilitypct"]))
            div = float(a["operators"]) * yld * float(a["uptimepct"]) * avail
            cu = int(a["cycletimeunits"])
            csec = MARK
            if ct is not None:
                s, cok = self.convert(cu, cok)
                csec = ct * s
            vsec = nsec = MARK
            if va is not None:
                s, vok = self.convert(int(a["vactunits"]), vok)
                vsec = va * s
            if nva is not None:
                s, nok = self.convert(int(a["nvactunits"]), nok)
                nsec = nva * s
            parts = (vsec if vsec != MARK else 0) + (nsec if nsec != MARK else 0)
            cval = ct if ct is not None else MARK
            if csec < parts and vok and nok:
                csec = cval = parts
                cu, cok = -1, True
            eff = csec / div if csec != MARK and div != 0 else MARK
            if not (eff > f["eff"] and cok):
                continue
            rest = nsec if nsec != MARK else 0
            f = dict(cycle=cval, va=va if va is not None else MARK, nva=nva if nva is not None else MARK,
                     cu=cu, vu=int(a["vactunits"]), nu=int(a["nvactunits"]), eff=eff, csec=csec, vsec=vsec)
            if csec <= parts and vsec == MARK:
                f["vsec"] = f["va"] = csec - rest
                f["vu"] = -1
            elif csec > parts and vsec != MARK:
                f["nva"] = csec - vsec
                f["nu"] = -1
            elif csec > parts:
                f["vsec"] = f["va"] = csec - rest
                f["vu"] = -1
                vok = True
        if not cok:
            f["csec"] = 0.0
        if f["va"] != MARK:
            if f["vu"] == -1:
                f["va"], f["vu"] = self.choose(f["va"])
            if vok:
                out["lower"] = self.text(f["va"], f["vu"])
                s, vok = self.convert(f["vu"], vok)
                if vok:
                    sums["va"] += f["va"] * s
        if f["cycle"] != MARK:
            if f["cu"] == -1:
                f["cycle"], f["cu"] = self.choose(f["cycle"])
            if cok:
                sums["cycle"] += f["csec"]
                t = self.text(f["cycle"], f["cu"])
                if math.isclose(f["csec"], f["vsec"], rel_tol=sys.float_info.epsilon):
                    out["lower"] = t
                else:
                    out["upper"] = t
        if f["nva"] != MARK:
            s = 1
            if f["nu"] != -1:
                s, nok = self.convert(f["nu"], nok)
            if nok:
                sums["nva"] += f["nva"] * s
        return f, out

    def inventory(self, slot, nxt, linked, last, sums):
        value, unit, seconds = MARK, -1, MARK
        wip = not (nxt in (0, -1) or (last and linked["eff"] == MARK))
        ok = True
        for a in slot:
            self.add_distance(a, sums)
            t, u, entered = MARK, -1, number(a["inventorytime"])
            qty = number(a["inventory"])
            takt = number(self.m["takttime"])
            if entered is not None:
                u = int(a["inventorytimeunits"])
                s, ok = self.convert(u, ok)
                t = entered * s
            elif qty is not None:
                if nxt != -1 and linked["eff"] != MARK:
                    t = qty * linked["eff"]
                elif ((last and linked["last"]) or nxt == -1) and takt is not None:
                    s, ok = self.convert(int(self.m["takttimeunits"]), ok)
                    t = takt * qty * s
            if not t > seconds:
                continue
            if ok:
                value = entered if entered is not None else t
                seconds = t
            unit = u
        text = None
        if value != MARK:
            if unit == -1:
                value, unit = self.choose(value)
            if ok:
                text = self.text(value, unit)
        if not ok:
            seconds = MARK
        return seconds, wip, text

    def total(self, total, code):
        if total == MARK:
            return None
        s, ok = self.convert(code, True)
        if not ok:
            return None
        return self.text(total / s, code)

    def run(self, processes, inventories):
        sums = dict(cycle=MARK, va=MARK, nva=MARK, wip=MARK, distance=MARK)
        figures, out = [], {"processes": [], "inventories": []}
        for slot in processes:
            f, texts = self.process(slot, sums)
            f["last"] = False
            figures.append(f)
            out["processes"].append(texts)
        if figures:
            figures[-1]["last"] = True
        lead = sums["cycle"]
        stocks = []
        fresh = dict(eff=MARK, last=False)
        for i, inv in enumerate(inventories):
            nxt = inv["next"]
            linked = figures[nxt] if 0 <= nxt < len(figures) else fresh
            seconds, wip, text = self.inventory(inv["shapes"], nxt, linked, i == len(inventories) - 1, sums)
            stocks.append((seconds, wip))
            out["inventories"].append(text)
            if seconds != MARK:
                lead += seconds
        wip = MARK
        for seconds, counts in stocks:
            if counts and seconds != MARK:
                wip += seconds
        for f in figures:
            wip += f["csec"]
        m = self.m
        distance = None
        if sums["distance"] != MARK:
            code = int(m["totaldistanceunits"])
            distance = [cut(sums["distance"]), DISTANCE_UNITS[code]]
        out["totals"] = {
            "totalcycletime": self.total(sums["cycle"], int(m["totalcycletimeunits"])),
            "totalvatime": self.total(sums["va"], int(m["totalvatimeunits"])),
            "totalnvatime": self.total(sums["nva"], int(m["totalnvatimeunits"])),
            "wiptime": self.total(wip, int(m["wiptimeunits"])),
            "totaldistance": distance,
            "leadtime": self.total(lead, int(m["leadtimeunits"])),
        }
        return out


def act(**values):
    a = dict(ACTIVITY_DEFAULTS)
    a.update({k: str(v) for k, v in values.items()})
    return a


CASES = [
    ("processes only", {}, [[act(cycletime=45, vact=30, distance=10)], [act(cycletime=1.23456, vact=1.23456)],
                            [act(cycletime=100000.4)]], []),
    ("inventories before, between and after", {"takttime": "2", "takttimeunits": "1"},
     [[act(cycletime=30)], [act(cycletime=2, cycletimeunits=1, operators=2)]],
     [{"next": 0, "shapes": [act(inventory=50)]}, {"next": 1, "shapes": [act(inventory=100)]},
      {"next": -1, "shapes": [act(inventory=40, distance=3, distanceunits=2)]}]),
    ("overlapping processes", {},
     [[act(cycletime=40, vact=20), act(cycletime=60, vact=25, firstpassyield=0.8), act(cycletime=60)]], []),
    ("VA and NVA without cycle time", {}, [[act(vact=90, nvact=30)], [act(nvact=20)]], []),
    ("day, week and month units", {"totalcycletimeunits": "3", "wiptimeunits": "4", "leadtimeunits": "5"},
     [[act(cycletime=3, cycletimeunits=3)], [act(cycletime=2.5, cycletimeunits=4, vact=1, vactunits=5)]],
     [{"next": 1, "shapes": [act(inventorytime=36, inventorytimeunits=2), act(inventory=7)]}]),
    ("a zero factor", {"hoursperday": "0", "totalcycletimeunits": "3"},
     [[act(cycletime=2, cycletimeunits=3)], [act(cycletime=20, operators=0)], [act(cycletime=15, vact=5)]],
     [{"next": 2, "shapes": [act(inventorytime=1, inventorytimeunits=3)]}]),
    ("yield and availability", {},
     [[act(cycletime=60, defect=0.25, firstpassyield=0.9, uptimepct=0.5, machineavailabilitypct=0.8)]],
     [{"next": 0, "shapes": [act(inventory=3)]}, {"next": -1, "shapes": [act(inventory=12)]}]),
]


def main():
    result = []
    for name, overrides, processes, inventories in CASES:
        m = dict(MAP_DEFAULTS)
        m.update(overrides)
        result.append({"name": name, "map": m, "processes": processes, "inventories": inventories,
                       "expected": Timeline(m).run(processes, inventories)})
    json.dump(result, sys.stdout, indent=1)


if __name__ == "__main__":
    main()
