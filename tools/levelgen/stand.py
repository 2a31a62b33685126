#!/usr/bin/env python3
"""Stands the floating goals of levels the drafting tool has not remade: puts a terrain ledge under
every character, cage, enemy and explosive that has nothing within 1 point beneath it, where a
ledge fits, and keeps the change only when the level still rests untouched and its stored solution
still earns its score and three stars with every throw turned 0.5 degrees either way.

usage: stand.py --sim PATH --resources DIR [--levels DIR] [--only S-L ...] [--jobs N]
"""
import argparse
import json
import math
import os
import re
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402
import geometry as G  # noqa: E402
from sim import Sim, angle_of, touch_for  # noqa: E402

LEDGES = [(5, 40, 20), (1, 60, 14), (6, 60, 20), (0, 20, 20)]


def ledge_entry(variant, x, y):
    return ("\t\t<dict>\n\t\t\t<key>id</key>\n\t\t\t<string>001%02d</string>\n\t\t\t<key>px</key>\n"
            "\t\t\t<string>%d</string>\n\t\t\t<key>py</key>\n\t\t\t<string>%d</string>\n\t\t\t<key>angle</key>\n"
            "\t\t\t<string>0</string>\n\t\t</dict>\n") % (variant, x, y)


def ledges_for(path, stage):
    """Ledges (variant, x, y) under the floating elements where one fits, and how many are left
    without one."""
    bodies, _ = check.bodies_of(path)
    added, missing = [], 0
    for kind, box, code in list(bodies):
        if kind not in ("role", "enemy", "tnt", "cage") or check.stands(box, bodies):
            continue
        width = box[2] - box[0]
        x = (box[0] + box[2]) / 2
        for variant, w, h in LEDGES:
            if w < width - 8:
                continue
            y = math.floor(box[1] - h / 2 + 1e-9)
            lb = (round(x) - w / 2, y - h / 2, round(x) + w / 2, y + h / 2)
            if lb[1] < G.Y_MIN or lb[0] < G.X_MIN or lb[2] > G.X_MAX or G.box_hits_sky(stage, lb, 0):
                continue
            if any(G.boxes_overlap(lb, b, 0.6) for _, b, _ in bodies):
                continue
            bodies.append(("terrain", lb, "001%02d" % variant))
            added.append((variant, round(x), y))
            break
        else:
            missing += 1
    return added, missing


def proven(sim, path, stage, level, solution):
    if not sim.rests(path, stage, level):
        return False
    throws = [tuple(t) for t in solution["throws"]]
    res = sim.run(path, stage, level, throws)
    if not res or res["result"] != "won" or res["stars"] != 3 or res["score"] != solution["score"]:
        return False
    role = role_of(path)
    for i in range(len(throws)):
        for turn in (-0.5, 0.5):
            t = list(throws)
            turned = touch_for(role[0], role[1], angle_of(role[0], role[1], t[i]) + turn)
            if turned is None:
                return False
            t[i] = turned
            r = sim.run(path, stage, level, t)
            if not r or r["result"] != "won":
                return False
    return True


def role_of(path):
    for kind, box, _ in check.bodies_of(path)[0]:
        if kind == "role":
            return ((box[0] + box[2]) / 2, box[1] + G.ROLE_BOTTOM - 0.12)
    return (0, 0)


def repair(job):
    args, stage, level, solution = job
    name = "level%d%02d.plist" % (stage, level)
    path = os.path.join(args.levels, name)
    added, missing = ledges_for(path, stage)
    if not added:
        return stage, level, "no ledge fits (%d floating)" % missing
    text = open(path).read()
    new = text.replace("\t</array>", "".join(ledge_entry(*a) for a in added) + "\t</array>", 1)
    trial = path + ".trial"
    with open(trial, "w") as fh:
        fh.write(new)
    sim = Sim(args.sim, args.resources)
    ok = proven(sim, trial, stage, level, solution)
    if ok:
        os.replace(trial, path)
        return stage, level, "stands on %d new ledges (%d still floating)" % (len(added), missing)
    os.remove(trial)
    return stage, level, "its solution no longer holds"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--levels", default="content/levels")
    ap.add_argument("--only", nargs="*", default=[])
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    with open(os.path.join(args.levels, "solutions.json")) as fh:
        solutions = json.load(fh)
    jobs = []
    for s in range(4):
        for lv in range(60):
            key = "level%d%02d" % (s, lv)
            if lv in (14, 29, 44, 59) or args.only and "%d-%d" % (s + 1, lv + 1) not in args.only:
                continue  # the set pieces are hand-built
            if key in solutions and not re.search("teaches|set_piece", json.dumps(solutions[key])):
                jobs.append((args, s, lv, solutions[key]))
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for i, (s, lv, what) in enumerate(pool.map(repair, jobs)):
            print("%d-%d %s" % (s + 1, lv + 1, what))
            sys.stderr.write("\r[%d/%d]" % (i + 1, len(jobs)))
    sys.stderr.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
