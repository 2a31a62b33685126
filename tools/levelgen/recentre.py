#!/usr/bin/env python3
"""Moves each stored throw whose three-star aim window is narrow to the middle of the run of aims
that still earn three stars, so that a finger that lands a little off still wins as well either way.

A throw's window is twice the smaller one-sided turn that keeps three stars; a throw stored near
one edge of its run has a narrow window although the run is wide. Each narrow throw (in order, the
earlier ones already moved) is turned in steps of 0.1 degree each way, the other throws kept, up
to 8 degrees, and moved to the middle of the run. The new play is kept only when the judge finds
it earns its score and three stars on every seed and wait it did, and its narrowest window grew.

usage: recentre.py --sim PATH --resources DIR [--levels DIR] --only S-L ... [--jobs N] [--below DEG]
solutions.json's entries of the levels named get the moved throws; nothing else changes.
"""
import json
import math
import os
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judged  # noqa: E402
from sim import AIM_OFFSET  # noqa: E402
from tighten import Judge, bodies_of, level_text, read_level  # noqa: E402

STEP = 0.1
REACH = 80  # steps each way: 8 degrees


def turned(role, touch, degrees):
    """The finger turned about the character, as the judge turns it."""
    rx, ry = role
    dx, dy = touch[0] - AIM_OFFSET - rx, touch[1] + AIM_OFFSET - ry
    r = math.radians(degrees)
    return (round(rx + dx * math.cos(r) - dy * math.sin(r) + AIM_OFFSET, 2),
            round(ry + dx * math.sin(r) + dy * math.cos(r) - AIM_OFFSET, 2))


def three(judge, throws, score):
    res = judge.run(throws, 1)
    return bool(res) and res["result"] == "won" and res["stars"] == 3 and res["score"] == score


def edge(judge, throws, i, role, side, score):
    """The furthest turn of throw i to one side (in steps) before three stars are lost."""
    for k in range(1, REACH + 1):
        t = list(throws)
        t[i] = turned(role, throws[i], side * k * STEP)
        if t[i][1] < 36 or not three(judge, t, score):
            return k - 1
    return REACH


def recentre(job):
    args, stage, level, solution = job
    path = os.path.join(args.levels, "level%d%02d.plist" % (stage, level))
    elements = read_level(path)
    _, role, _ = bodies_of(elements)
    judge = Judge(args, stage, level, solution)
    try:
        text = level_text(elements)
        base = judge.figures(text)
        if base is None or not base["windows"]:
            return stage, level, None, "the judge cannot play it"
        throws = [tuple(t) for t in solution["throws"]]
        moved = False
        for i, w in enumerate(base["windows"]):
            if w >= args.below:
                continue
            judge.write(text)
            lo = edge(judge, throws, i, role, -1, solution["score"])
            hi = edge(judge, throws, i, role, 1, solution["score"])
            shift = (hi - lo) / 2 * STEP
            if abs(shift) < 0.15:
                continue
            throws[i] = turned(role, throws[i], shift)
            moved = True
        if not moved:
            return stage, level, None, "every window already centred"
        trial = dict(solution, throws=[list(t) for t in throws])
        judge2 = Judge(args, stage, level, trial)
        try:
            f = judge2.figures(text)
        finally:
            judge2.close()
        if f is None or f["seed_three"] < base["seed_three"] or f.get("wait_three", 0) < base.get("wait_three", 0) \
                or f["taught"] < base["taught"] or min(f["windows"]) <= min(base["windows"]):
            return stage, level, None, "moved play falls short (%s)" % (f and f["windows"])
        return stage, level, trial, "windows %s -> %s" % (
            ",".join("%.1f" % w for w in base["windows"]), ",".join("%.1f" % w for w in f["windows"]))
    finally:
        judge.close()


def main():
    ap = judged.level_options(__doc__)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--below", type=float, default=2.4, help="recentre the throws whose window is narrower")
    args = ap.parse_args()
    sol_path = os.path.join(args.levels, "solutions.json")
    with open(sol_path) as fh:
        solutions = json.load(fh)
    jobs = []
    for item in args.only:
        s, lv = (int(x) - 1 for x in item.split("-"))
        key = "level%d%02d" % (s, lv)
        if key in solutions and not solutions[key].get("set_piece"):
            jobs.append((args, s, lv, solutions[key]))
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for s, lv, entry, what in pool.map(recentre, jobs):
            print("%d-%d %s" % (s + 1, lv + 1, what), flush=True)
            if entry is not None:
                with open(sol_path) as fh:
                    solutions = json.load(fh)
                solutions["level%d%02d" % (s, lv)] = entry
                with open(sol_path, "w") as fh:
                    json.dump({k: solutions[k] for k in sorted(solutions)}, fh, indent=1)
                    fh.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
