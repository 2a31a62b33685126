#!/usr/bin/env python3
"""Puts a crate on a stored dart's lane, standing on a ledge of its own, and gives the level one more
dart: the first dart thrown down the lane breaks the crate, the second (the same throw again) does
what the lane's dart did before. For the levels of a crate block whose stored play breaks no
crate. A level keeps the crate only when the judge finds the crate taught and its figures better.

usage: crate_lane.py --sim PATH --resources DIR [--levels DIR] --only S-L ... [--tries N]
"""
import json
import math
import os
import random
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402
import geometry as G  # noqa: E402
import tighten as T  # noqa: E402
from sim import Sim, angle_of  # noqa: E402
from stand import ledge_entry  # noqa: E402

CRATE = 33  # a crate's side in points
LEDGE = 5  # the terrain piece it stands on (40 x 20)
WEAPON = re.compile(r"\t\t<dict>\s*<key>id</key>\s*<string>02(\d)</string>.*?</dict>\n", re.S)


def crate_entry(x, y):
    return ledge_entry(0, x, y).replace("<string>00100</string>", "<string>0312</string>")


def with_crate(text, weapon, x, y):
    """The level text with a crate at (x, y) on a ledge and a second dart before weapon `weapon`."""
    ledge_y = math.floor(y - CRATE / 2 - G.TERRAIN_RECT[LEDGE][1] / 2)
    weapons = list(WEAPON.finditer(text))
    at = weapons[weapon].start()
    dart = weapons[weapon].group(0).replace("<string>02%s</string>" % weapons[weapon].group(1), "<string>020</string>")
    text = text[:at] + dart + text[at:]
    return text.replace("\t</array>", ledge_entry(LEDGE, x, ledge_y) + crate_entry(x, y) + "\t</array>", 1)


def spots(bodies, role, throw, rng):
    """Places on the stored dart's path where a crate and its ledge fit."""
    tracer = T.dart_bodies(bodies)
    a = angle_of(role[0], role[1], throw)
    pts, _ = G.dart_path(tracer, role[0], role[1], math.radians(a))
    out = []
    for sx, sy, _ in _along(pts):
        if math.hypot(sx - role[0], sy - role[1]) < 60 or math.hypot(sx - pts[-1][0], sy - pts[-1][1]) < 45:
            continue
        x, y = round(sx), round(sy)
        w, h = G.TERRAIN_RECT[LEDGE]
        crate = (x - CRATE / 2, y - CRATE / 2, x + CRATE / 2, y + CRATE / 2)
        ledge_y = math.floor(y - CRATE / 2 - h / 2)
        ledge = (x - w / 2, ledge_y - h / 2, x + w / 2, ledge_y + h / 2)
        if ledge[1] < G.Y_MIN + 2 or crate[3] > G.Y_MAX - 1 or ledge[0] < G.X_MIN + 1 or ledge[2] > G.X_MAX - 1:
            continue
        if G.box_hits_sky(3, crate, 3) or G.box_hits_sky(3, ledge, 3):
            continue
        if any(G.boxes_overlap(b, (crate[0] - 3, ledge[1] - 3, crate[2] + 3, crate[3] + 3), 0) for _, b, _ in bodies):
            continue
        out.append((x, y))
    rng.shuffle(out)
    return out


def _along(pts, step=8):
    for i in range(len(pts) - 1):
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        n = int(math.hypot(bx - ax, by - ay) / step)
        for k in range(1, n):
            yield ax + (bx - ax) * k / n, ay + (by - ay) * k / n, i


def lay(args, stage, level, sim):
    name = "level%d%02d" % (stage, level)
    work = tempfile.mkdtemp(prefix="crate-")
    path = os.path.join(work, name + ".plist")
    shutil.copy(os.path.join(args.levels, name + ".plist"), path)
    shutil.copy(os.path.join(args.levels, "solutions.json"), os.path.join(work, "solutions.json"))
    entry = json.load(open(os.path.join(work, "solutions.json")))[name]
    base = T.judge(args.sim, args.resources, work, stage, level)
    best, found = T.badness(base, stage, level), None
    text = open(path).read()
    bodies, weapons = check.bodies_of(path)
    kinds = T.weapon_kinds(path)
    role = next(((b[0] + b[2]) / 2, b[1] + G.ROLE_BOTTOM - 0.12) for k, b, _ in bodies if k == "role")
    rng = random.Random(level)
    tried = 0
    for i, throw in enumerate(entry["throws"]):
        if weapons >= 5 or kinds[i] != 0:
            continue
        for x, y in spots(bodies, role, throw, rng)[: args.tries]:
            tried += 1
            with open(path, "w") as fh:
                fh.write(with_crate(text, i, x, y))
            trial = dict(entry, throws=entry["throws"][:i + 1] + entry["throws"][i:])
            T.write_entry(work, name + ".plist", trial)
            if not sim.rests(path, stage, level) or not T.holds(sim, path, stage, level, trial):
                continue
            f = T.judge(args.sim, args.resources, work, stage, level)
            if f and f["taught"] and T.badness(f, stage, level) < best:
                best, found = T.badness(f, stage, level), (open(path).read(), trial, f)
    shutil.rmtree(work, ignore_errors=True)
    return found, best, tried


def main():
    ap = T.level_options(__doc__)
    ap.add_argument("--tries", type=int, default=12, help="crate places tried on each lane")
    args = ap.parse_args()
    sim = Sim(args.sim, args.resources)
    for item in args.only:
        s, lv = (int(v) - 1 for v in item.split("-"))
        found, best, tried = lay(args, s, lv, sim)
        if found:
            text, entry, f = found
            with open(os.path.join(args.levels, "level%d%02d.plist" % (s, lv)), "w") as fh:
                fh.write(text)
            T.write_entry(args.levels, "level%d%02d.plist" % (s, lv), entry)
        print("%s %s (%d tries)" % (item, "crate laid, badness %.1f" % best if found else "unchanged", tried), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
