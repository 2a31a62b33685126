#!/usr/bin/env python3
"""Builds and measures the hand-built set pieces (levels 15, 30, 45 and 60 of every stage).

Each set piece is one small file in this folder (s1_15.py, ..., s4_60.py) that names its elements,
its weapons and its solution as throw directions in degrees from the character. This script writes
the level files and their solutions.json entries, and measures each piece the way a player would
meet it: random throws, a naive player who aims at the nearest target, the solution on ten seeds,
the aim window of every throw and whether everything stands on something.

usage: setpiece.py [--only 1-15 ...] [--measure] [--sim PATH] [--resources DIR] [--out DIR]
"""
import argparse
import importlib.util
import json
import math
import os
import random
import subprocess
import sys
import types
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.dirname(HERE))
import levelgen  # noqa: E402  (the drafting tool's level-file writer)
AIM_OFFSET = 0.14 * 160  # the target mark sits this far up and left of the finger at 160 dpi
BAR_TOP = 36.0  # a finger below this presses the heads-up bar
SLOTS = [(0, 14), (0, 29), (0, 44), (0, 59), (1, 14), (1, 29), (1, 44), (1, 59),
         (2, 14), (2, 29), (2, 44), (2, 59), (3, 14), (3, 29), (3, 44), (3, 59)]

# The big pictures of each stage's sky (centre x, y and radius in level points, or a box
# x0, y0, x1, y1): nothing may sit on them.
SKY = {0: [("circle", 425, 260, 34), ("box", 48, 213, 332, 257)],  # the moon; the airship's lane
       1: [],
       2: [("circle", 395, 250, 36)],  # the sun
       3: [("box", 93, 208, 178, 282)]}  # the ringed planet

# Half sizes and how far below its position the lowest point lies, by element code prefix.
# (half width, half height, centre offset y)
BOXES = {"01": (12, 25, 0), "05": (17.5, 17.5, 0), "07": (17.5, 17.5, 0),
         "060": (8, 18, -10), "061": (8, 18, -10), "062": (12, 12, -6), "063": (9, 16, -8)}
BARRIERS = {"0300": (35, 35), "0301": (35, 35), "0302": (35, 35), "0303": (18, 36), "0304": (36, 18),
            "0310": (80, 15), "0311": (60, 15), "0312": (33, 33), "0313": (50, 50), "0314": (35, 35),
            "0315": (25, 25), "0316": (15, 15), "0317": (15, 15),
            "0320": (15, 80), "0321": (15, 60), "0322": (8, 38), "0323": (8, 52), "0324": (8, 68),
            "0334": (24, 24), "0335": (20, 20)}
TERRAIN_RECT = [(20, 20), (60, 14), (20, 20), (20, 40), (20, 20), (40, 20), (60, 20), (80, 20),
                (100, 20), (16, 40), (16, 60), (16, 80), (20, 20), (76, 20), (20, 20)]


class Piece:
    """One set piece as its file describes it."""

    def __init__(self, module):
        self.stage, self.index = module.STAGE, module.INDEX
        self.role = module.ROLE
        self.elements = [tuple(e) + (0,) * (4 - len(e)) for e in module.ELEMENTS]
        self.weapons = module.WEAPONS
        self.solution = module.SOLUTION  # directions in degrees
        self.waits = getattr(module, "WAITS", None)
        self.name = "level%d%02d" % (self.stage, self.index)
        self.label = "%d-%d" % (self.stage + 1, self.index + 1)

    def plist(self):
        """The level file, written the way the drafting tool writes every level."""
        draft = types.SimpleNamespace(role=self.role, bodies=[
            types.SimpleNamespace(code=code, x=x, y=y, angle=angle) for code, x, y, angle in self.elements])
        return levelgen.plist(draft, self.weapons)


def load_pieces(only):
    pieces = []
    for stage, index in SLOTS:
        label = "%d-%d" % (stage + 1, index + 1)
        if only and label not in only:
            continue
        path = os.path.join(HERE, "s%d_%d.py" % (stage + 1, index + 1))
        if not os.path.exists(path):
            continue
        spec = importlib.util.spec_from_file_location("piece_%d_%d" % (stage, index), path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        pieces.append(Piece(module))
    return pieces


def touch(role, degrees, low=BAR_TOP):
    """The finger position whose target mark lies along `degrees` from the character, as far out as
    keeps the finger on the field (above the heads-up bar)."""
    r = math.radians(degrees)
    for reach in range(120, 19, -5):
        x = role[0] + math.cos(r) * reach + AIM_OFFSET
        y = role[1] + math.sin(r) * reach - AIM_OFFSET
        if 0 <= x <= 480 and low <= y <= 320:
            return (round(x, 2), round(y, 2))
    return (round(role[0] + math.cos(r) * 20 + AIM_OFFSET, 2), round(role[1] + math.sin(r) * 20 - AIM_OFFSET, 2))


class Sim:
    def __init__(self, sim, resources):
        self.sim, self.resources = sim, resources

    def run(self, piece, path, throws, seed=1, character=1):
        cmd = [self.sim, "run", "--level", path, "--stage", str(piece.stage), "--index", str(piece.index),
               "--resources", self.resources, "--seed", str(seed), "--character", str(character),
               "--max-frames", "36000"]
        for x, y in throws:
            cmd += ["--throw", "%g,%g" % (x, y)]
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=300)
        if out.returncode != 0:
            raise RuntimeError(out.stderr.strip())
        return json.loads(out.stdout)


def three(res):
    return res["result"] == "won" and res["stars"] == 3


def ballistic(role, tx, ty):
    """The lower launch direction (degrees) whose arc at 10 m/s reaches (tx, ty), or 45 degrees."""
    v, g = 320.0, 320.0
    dx, dy = tx - role[0], ty - role[1]
    sign = 1 if dx >= 0 else -1
    dx = abs(dx)
    disc = v ** 4 - g * (g * dx * dx + 2 * dy * v * v)
    if disc < 0 or dx < 1:
        a = 45.0
    else:
        a = math.degrees(math.atan((v * v - math.sqrt(disc)) / (g * dx)))
    return a if sign > 0 else 180 - a


def measure(piece, sim, path, jobs):
    role = piece.role
    facing_right = role[0] < 240
    report = {}

    def random_play(seed):
        rng = random.Random(seed)
        throws = []
        for _ in piece.weapons:
            a = rng.uniform(-90, 90)
            throws.append(touch(role, a if facing_right else 180 - a, low=-1000))
        return sim.run(piece, path, throws, seed=seed)

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        plays = list(pool.map(random_play, range(1, 65)))
    report["random_win"] = sum(p["result"] == "won" for p in plays) / 64.0
    report["random_3"] = sum(three(p) for p in plays) / 64.0

    # Naive player: at the nearest remaining target, cages, explosives and enemies alike.
    targets = [(e[0], e[1], e[2]) for e in piece.elements if e[0][:2] in ("05", "06", "07")]
    throws = []
    res = None
    for kind in piece.weapons:
        left = targets
        if res is not None:
            rem = res["remaining"]
            counts = {"05": rem["companions"], "06": rem["enemies"], "07": rem["explosives"]}
            left = []
            for prefix in ("05", "06", "07"):
                group = sorted([t for t in targets if t[0][:2] == prefix],
                               key=lambda t: math.hypot(t[1] - role[0], t[2] - role[1]), reverse=True)
                left += group[:counts[prefix]]
        if not left:
            break
        t = min(left, key=lambda t: math.hypot(t[1] - role[0], t[2] - role[1]))
        if kind in (2, 3):
            a = ballistic(role, t[1], t[2])
        else:
            a = math.degrees(math.atan2(t[2] - role[1], t[1] - role[0]))
        throws.append(touch(role, a, low=-1000))
        res = sim.run(piece, path, throws)
        if res["result"] == "won":
            break
    report["naive"] = res["stars"] if res and res["result"] == "won" else 0

    sol = [touch(role, a) for a in piece.solution]
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        seeds = list(pool.map(lambda s: sim.run(piece, path, sol, seed=s), range(1, 11)))
    report["seeds3"] = sum(three(r) for r in seeds)

    def window(i):
        sides = []
        for sign in (1, -1):
            k = 0
            while k < 30:
                turned = list(piece.solution)
                turned[i] += sign * (k + 1) * 0.1
                if not three(sim.run(piece, path, [touch(role, a) for a in turned])):
                    break
                k += 1
            sides.append(k * 0.1)
        return 2 * min(sides)

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        report["windows"] = list(pool.map(window, range(len(sol))))
    best = sim.run(piece, path, sol)
    report["score"], report["stars"] = best["score"], best["stars"]
    report["rebounded_last"] = rebound_before_last_free(best)
    report["standing"] = standing(piece)
    report["weapons"] = len(piece.weapons)
    return report, best


def rebound_before_last_free(res):
    """Whether the weapon that freed the last companion had rebounded before (the weapon that
    ends in the frame of the last freeing, or the next one to end)."""
    ev = res["events"]
    frees = [e["frame"] for e in ev if e["type"] == "companion_free"]
    if not frees:
        return False
    ends = [e for e in ev if e["type"] == "weapon_end" and e["frame"] >= frees[-1]]
    if not ends:
        return False
    weapon = ends[0]["weapon"]
    return any(e["type"] == "rebound" and e["weapon"] == weapon and e["frame"] <= frees[-1] for e in ev)


def standing(piece):
    """Every character, enemy, explosive and cage must stand on something or hang from terrain;
    nothing may sit on the sky's big pictures. Returns a list of complaints."""
    shapes = [(10, -100, 470, 35)]  # the floor
    for code, x, y, a in piece.elements:
        box = shape_box(code, x, y, a) if not code.startswith(("05", "07")) else None
        if box:
            shapes.append(box)
    bad = []
    for code, x, y, a in [("01",) + tuple(piece.role) + (0,)] + piece.elements:
        key = code[:3] if code.startswith("06") else code[:2]
        if key not in BOXES:
            continue
        hw, hh, oy = BOXES[key]
        bottom, top = y + oy - hh, y + oy + hh
        left, right = x - hw, x + hw
        on = any(abs(bottom - s[3]) <= 1 and s[0] < right and s[2] > left for s in shapes)
        hung = any(abs(top - s[1]) <= 1 and s[0] < right and s[2] > left for s in shapes[1:])
        if not on and not hung:
            bad.append("%s at (%d, %d) stands on nothing (bottom %.1f)" % (code, x, y, bottom))
        for sky in SKY[piece.stage]:
            if sky[0] == "circle" and math.hypot(x - sky[1], y - sky[2]) < sky[3] + hw:
                bad.append("%s at (%d, %d) sits on the sky picture" % (code, x, y))
            if sky[0] == "box" and sky[1] < right and sky[3] > left and sky[2] < top and sky[4] > bottom:
                bad.append("%s at (%d, %d) sits on the sky picture" % (code, x, y))
        if left < 10 or right > 470 or top > 310:
            bad.append("%s at (%d, %d) is cut by the frame" % (code, x, y))
    return bad


def shape_box(code, x, y, a):
    """Axis-aligned box of a supporting shape (terrain or barrier), for the standing check."""
    w = h = None
    if code.startswith("001") and len(code) == 5:
        w, h = TERRAIN_RECT[int(code[3:])]
    elif code.startswith("03"):
        w, h = BARRIERS.get(code, BARRIERS.get(code[:3], (0, 0)))
    if w is None:
        return None
    if a % 180 == 90:
        w, h = h, w
    return (x - w / 2, y - h / 2, x + w / 2, y + h / 2)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", nargs="*", default=[])
    ap.add_argument("--measure", action="store_true")
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "tools", "sim", "vexmoor-sim"))
    ap.add_argument("--resources", default=os.path.join(ROOT, "build", "Resources"))
    ap.add_argument("--out", default=os.path.join(ROOT, "content", "levels"))
    ap.add_argument("--jobs", type=int, default=6)
    args = ap.parse_args()
    sim = Sim(args.sim, args.resources)
    sol_path = os.path.join(args.out, "solutions.json")
    with open(sol_path) as fh:
        solutions = json.load(fh)
    failed = 0
    for piece in load_pieces(args.only):
        path = os.path.join(args.out, piece.name + ".plist")
        with open(path, "w") as fh:
            fh.write(piece.plist())
        throws = [touch(piece.role, a) for a in piece.solution]
        res = sim.run(piece, path, throws)
        entry = {"throws": [list(t) for t in throws], "score": res["score"], "stars": res["stars"],
                 "set_piece": True}
        if piece.waits:
            entry["waits"] = piece.waits
        solutions[piece.name] = entry
        line = "%s %s score %d stars %d" % (piece.label, res["result"], res["score"], res["stars"])
        if res["result"] != "won" or res["stars"] != 3:
            failed += 1
        low = [t for t in throws if t[1] < BAR_TOP]
        if low:
            failed += 1
            line += " | a throw at %s presses the heads-up bar" % (low[0],)
        if args.measure:
            sys.stderr.write("measuring %s ...\r" % piece.label)
            report, _ = measure(piece, sim, path, args.jobs)
            line += " | random win %.0f%% 3* %.0f%% | naive %d* | seeds %d/10 | windows %s | " \
                    "rebound-last %s | weapons %d" % (
                        100 * report["random_win"], 100 * report["random_3"], report["naive"], report["seeds3"],
                        " ".join("%.1f" % w for w in report["windows"]),
                        report["rebounded_last"], report["weapons"])
            if report["standing"]:
                line += "\n    " + "\n    ".join(report["standing"])
        else:
            bad = standing(piece)
            if bad:
                line += "\n    " + "\n    ".join(bad)
        print(line, flush=True)
    with open(sol_path, "w") as fh:
        json.dump({k: solutions[k] for k in sorted(solutions)}, fh, indent=1)
        fh.write("\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
