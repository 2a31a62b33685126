#!/usr/bin/env python3
"""Tightens levels that fall just short of the level goals, one small change at a time, and keeps a
change only when the judge's figures improve.

The changes are the ones a designer makes to a level that is nearly right: a terrain block on a
line that random play or the naive player finds (the straight line to a goal, a careless bank
into an open pocket), a wall or a roof beside a goal, a block anywhere in the field, and a terrain
piece (with what stands on it, or alone) or a goal moved clear of what it overlaps. Every added
block stays clear of the stored play's traced paths; the simulator then proves the rest: the
stored play must still earn its score and three stars on seed 1 before the level is judged
(`vexmoor-sim judge --json`), and the change is kept only when the stored play still three-stars
on every seed and wait it did, no aim window falls under 1.5 degrees (or under the narrowest one
before), the level still uses what it teaches, and what the goals miss (random play over its
limits, naive three stars, narrow windows, shape problems) shrinks.

usage: tighten.py --sim PATH --resources DIR [--levels DIR] --only S-L ... [--jobs N]
                  [--budget SECONDS] [--pieces N] [--trials N]
The level files and their solutions.json entries are rewritten in place; the entries are untouched
(the stored play is kept as it is), so only the level files change.
"""
import json
import math
import os
import plistlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as G  # noqa: E402
import judged  # noqa: E402
from mt64 import MT19937_64  # noqa: E402
from sim import AIM_OFFSET, Sim  # noqa: E402

# Terrain pieces a block may be: upright ones cross a flat lane, flat ones a steep lane.
UPRIGHT = (9, 3, 10)
FLAT = (5, 1, 6)
SQUARE = (0,)
PATH_SPOTS = 60  # blocks on traced lines tried before the ones beside the goals
CLEARANCE = 9.0  # how far an added block keeps from the stored play's paths, beyond the dart


# ---------------------------------------------------------------- the level file


def read_level(path):
    with open(path, "rb") as fh:
        level = plistlib.load(fh)
    return [dict(id=e["id"], px=int(e["px"]), py=int(e["py"]), angle=int(e["angle"])) for e in level["element"]]


def level_text(elements):
    """The file in the exact layout every level file has (the drafting tool's writer)."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "\t<key>element</key>", "\t<array>"]
    for e in elements:
        out += ["\t\t<dict>", "\t\t\t<key>id</key>", "\t\t\t<string>%s</string>" % e["id"],
                "\t\t\t<key>px</key>", "\t\t\t<string>%d</string>" % e["px"],
                "\t\t\t<key>py</key>", "\t\t\t<string>%d</string>" % e["py"],
                "\t\t\t<key>angle</key>", "\t\t\t<string>%d</string>" % e["angle"], "\t\t</dict>"]
    out += ["\t</array>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def with_terrain(elements, variant, x, y):
    """The elements with one more terrain piece, put before the weapons as the files keep them."""
    out = [e for e in elements if not e["id"].startswith("02")]
    out.append(dict(id="001%02d" % variant, px=int(x), py=int(y), angle=0))
    return out + [e for e in elements if e["id"].startswith("02")]


def bodies_of(elements):
    """The tracer's bodies, the character's position and the weapon kinds, from the elements."""
    bodies, role, weapons = [], None, []
    for e in elements:
        code, x, y, angle = e["id"], e["px"], e["py"], e["angle"]
        t = code[:2]
        quarter = abs(angle) % 180 == 90
        if t == "01":
            role = (x, y)
        elif t == "02":
            weapons.append(int(code[2]))
        elif t == "00":
            shape, variant = int(code[2]), int(code[3:5] or 0)
            if shape == 1:
                w, h = G.TERRAIN_RECT.get(variant, (20, 20))
                if quarter:
                    w, h = h, w
                if angle % 90:
                    w = h = max(w, h) * 1.42
                bodies.append(G.Body("terrain", code, x, y, w, h))
            elif shape == 3 and variant in G.SLOPE_VERTICES:
                pts = G.slope_shape(variant)
                b = G.Body("slope", code, x, y, 1, 1)
                b.poly = [(x + px, y + py) for px, py in pts]
                area = sum(b.poly[i][0] * b.poly[(i + 1) % len(b.poly)][1] -
                           b.poly[(i + 1) % len(b.poly)][0] * b.poly[i][1] for i in range(len(b.poly)))
                if area < 0:
                    b.poly.reverse()
                xs, ys = [p[0] for p in b.poly], [p[1] for p in b.poly]
                b.x, b.y, b.w, b.h = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, max(xs) - min(xs), \
                    max(ys) - min(ys)
                bodies.append(b)
            else:
                r = 26 if variant == 0 else 38
                bodies.append(G.Body("terrain", code, x, y, 2 * r, 2 * r, circle=True))
        elif t == "03":
            material, variant = int(code[2]), int(code[3])
            w, h = G.BARRIER.get((material, variant), (24, 24))
            if quarter:
                w, h = h, w
            kind = ["glass", "wood", "stone", "iron"][material]
            dart = "pass" if material == 0 else ("stop" if (material, variant) == (1, 2) else "bounce")
            bodies.append(G.Body("crate" if dart == "stop" else kind, code, x, y, w, h, dart=dart))
        elif t in ("05", "07"):
            bodies.append(G.Body("cage" if t == "05" else "tnt", code, x, y, 35, 35, dart="stop"))
        elif t == "06":
            kind = int(code[2])
            half, below, above = G.ENEMY_BODY.get(kind, (8, 28, 8))
            bodies.append(G.Body("enemy", code, x, y - (below - above) / 2, 2 * half, below + above, dart="pass"))
        elif t == "09":
            bodies.append(G.Body("gun", code, x, y, 30, 16, dart="stop"))
        elif t == "04":
            size = [84, 105, 122, 141][int(code[2])]
            bodies.append(G.Body("rotary", code, x, y, size, size, circle=True, dart="none"))
    return bodies, role, weapons


# ---------------------------------------------------------------- paths


def random_angles(seed, weapons, faces_right):
    """The judge's random player's directions for one seed (the same draws as the simulator)."""
    mt = MT19937_64(seed)
    out = []
    for _ in range(weapons):
        turn = (mt.next() >> 11) * (1.0 / 9007199254740992.0) * 180
        out.append(turn - 90 if faces_right else 270 - turn)
    return out


def judge_touch(rx, ry, degrees):
    """The finger the judge's random player puts down for a direction (as far out as fits above
    the heads-up bar; on the bar, where the game ignores it, when nothing fits)."""
    r = math.radians(degrees)
    reach, seen = 120.0, None
    while reach >= 4:
        x = round((rx + math.cos(r) * reach + AIM_OFFSET) * 100) / 100
        y = round((ry + math.sin(r) * reach - AIM_OFFSET) * 100) / 100
        if 0 <= x <= 480 and 0 <= y <= 320:
            if y >= 36:
                return (x, y)
            seen = seen or (x, y)
        reach -= 10 if reach > 20 else 2
    return seen or (rx, ry)


def throw_paths(bodies, role, kind, degrees, gone=()):
    """The polylines one throw follows on the level as laid out (a triple dart's three), with the
    bodies `gone` taken out."""
    rx, ry = role
    if kind in (2, 3):
        pts = G.arc_points(rx, ry, math.radians(degrees))
        hit, at = G.arc_first(bodies, rx, ry, math.radians(degrees), gone)
        cut = []
        for p in pts:
            cut.append(p)
            if hit is not None and math.hypot(p[0] - at[0], p[1] - at[1]) < 1e-6:
                break
        return [cut]
    turns = (0, 15, -15) if kind == 1 else (0,)
    return [G.dart_path(bodies, rx, ry, math.radians(degrees + t), gone, 6)[0] for t in turns]


def stored_paths(bodies, role, weapons, throws):
    """The stored play's paths, each throw traced with what the earlier ones ended on gone."""
    rx, ry = role
    gone, out = [], []
    for kind, touch in zip(weapons, throws):
        a = math.degrees(math.atan2(touch[1] + AIM_OFFSET - ry, touch[0] - AIM_OFFSET - rx))
        if kind in (2, 3):
            out += throw_paths(bodies, role, kind, a)
            continue
        for t in ((0, 15, -15) if kind == 1 else (0,)):
            met, _ = G.trace_dart(bodies, rx, ry, math.radians(a + t), 6, gone)
            pts = [(rx, ry)] + [p for b, _, p in met if b is None or b.dart != "pass"]
            out.append(pts)
            gone += [b for b, _, _ in met if b is not None and b.kind in ("cage", "tnt", "crate", "enemy", "glass")]
    return out


def dist_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    n = dx * dx + dy * dy
    t = 0 if n < 1e-9 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / n))
    return math.hypot(px - ax - dx * t, py - ay - dy * t)


def box_clear_of(box, paths, margin):
    """No path passes within `margin` of the box (the box's corners and centre, conservatively)."""
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    half = math.hypot(box[2] - box[0], box[3] - box[1]) / 2
    for pts in paths:
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            if dist_to_segment(cx, cy, ax, ay, bx, by) < half + margin:
                return False
    return True


def points_along(pts, step=10):
    out = []
    for i, ((ax, ay), (bx, by)) in enumerate(zip(pts, pts[1:])):
        length = math.hypot(bx - ax, by - ay)
        k = 1
        while k * step < length:
            t = k * step / length
            out.append((ax + (bx - ax) * t, ay + (by - ay) * t, (bx - ax) / length, (by - ay) / length, i))
            k += 1
    return out


# ---------------------------------------------------------------- candidates


def candidates(elements, stage, solution, figures, rng):
    """Blocks to try, the likeliest first: on the lines random play's wins follow, on the naive
    player's straight lines, and beside the goals."""
    bodies, role, weapons = bodies_of(elements)
    rx, ry = role
    throws = [tuple(t) for t in solution["throws"]]
    keep = stored_paths(bodies, role, weapons, throws)
    faces_right = rx < 240
    lines = []
    # what an earlier throw of the same play may have cleared: explosives, crates, glass, guards
    # (and, for the last throws, the cages freed on the way)
    cleared = [b for b in bodies if b.kind in ("tnt", "crate", "glass", "enemy")]
    freed = cleared + [b for b in bodies if b.kind == "cage"]
    # the random seeds that win (three-star wins first): each throw's path, ending nearest a goal
    for seed in figures.get("three_seeds", []) + figures.get("win_seeds", []):
        weight = 3 if seed in figures.get("three_seeds", []) else 1
        for n, (kind, a) in enumerate(zip(weapons, random_angles(seed, len(weapons), faces_right))):
            for gone, w in (((), weight), (cleared, weight if n else 0), (freed, weight / 2 if n else 0)):
                if w:
                    lines += [(w, pts) for pts in throw_paths(bodies, role, kind, a, gone)]
    goals = [b for b in bodies if b.kind in ("cage", "tnt", "enemy")]
    spots = []
    for weight, pts in lines:
        along = points_along(pts)
        # the part of a path just before it ends is what a block most surely cuts
        for n, s in enumerate(along):
            if math.hypot(s[0] - rx, s[1] - ry) < 45:
                continue
            late = n >= len(along) - 8
            spots.append((weight * (2 if late else 1) * rng.random(), s))
    if figures.get("naive_stars", 0) == 3:
        # the naive player's straight lines first: nothing else stops it
        for g in goals:
            for s in points_along([(rx, ry), (g.x, g.y)], 8):
                if math.hypot(s[0] - rx, s[1] - ry) > 45 and math.hypot(s[0] - g.x, s[1] - g.y) > 25:
                    spots.append((10 + rng.random(), s))
    spots.sort(key=lambda x: -x[0])
    out = []
    for _, (x, y, dx, dy, _) in spots[:300]:
        steep = abs(dy) > abs(dx) * 1.3
        flat = abs(dx) > abs(dy) * 1.3
        variants = FLAT if steep else UPRIGHT if flat else FLAT + UPRIGHT + SQUARE
        v = rng.choice(variants)
        out.append((v, round(x + rng.uniform(-4, 4)), round(y + rng.uniform(-4, 4))))
    beside = []
    for g in [b for b in bodies if b.kind in ("cage", "tnt")]:
        for _ in range(6):
            v = rng.choice(UPRIGHT + FLAT)
            w, h = G.TERRAIN_RECT[v]
            if v in UPRIGHT:
                side = rng.choice((-1, 1))
                beside.append((v, round(g.x + side * (17.5 + 2 + w / 2)),
                               round(g.box[1] + h / 2 + rng.uniform(0, 8))))
            else:
                beside.append((v, round(g.x + rng.uniform(-12, 12)), round(g.box[3] + rng.uniform(3, 16) + h / 2)))
    rng.shuffle(beside)
    out = out[:PATH_SPOTS] + beside[:30] + out[PATH_SPOTS:]
    # and anywhere in the field: the tracer does not see what moves, random play does
    for _ in range(150):
        out.append((rng.choice(UPRIGHT + FLAT + SQUARE), round(rng.uniform(30, 450)), round(rng.uniform(50, 295))))
    fitting = []
    role_box = (rx - 14, ry - G.ROLE_BOTTOM, rx + 14, ry + 27)
    for v, x, y in out:
        w, h = G.TERRAIN_RECT[v]
        box = (x - w / 2, y - h / 2, x + w / 2, y + h / 2)
        if box[0] < G.X_MIN + 1 or box[2] > G.X_MAX - 1 or box[1] < G.Y_MIN + 1 or box[3] > G.Y_MAX - 1:
            continue
        if G.box_hits_sky(stage, box, 2) or G.boxes_overlap(box, role_box, -2):
            continue
        if any(G.boxes_overlap(box, b.box, -2) for b in bodies):
            continue
        if not box_clear_of(box, keep, G.DART_R + CLEARANCE):
            continue
        fitting.append((v, x, y))
    return fitting


def nudges(elements, figures):
    """Moves that clear what the judge says overlaps: the terrain piece any way, the other body
    (a cage, a guard, an explosive) along what it stands on, by the overlap and a point or two."""
    out = []
    for problem in figures.get("geometry", []):
        found = re.search(r"\((\d+), (\d+)\) overlaps .* at \((\d+), (\d+)\) by (\d+) pt", problem)
        if not found:
            continue
        ax, ay, bx, by, depth = (int(v) for v in found.groups())
        for n, e in enumerate(elements):
            if (e["px"], e["py"]) not in ((ax, ay), (bx, by)) or e["id"].startswith("02"):
                continue
            other = (bx, by) if (e["px"], e["py"]) == (ax, ay) else (ax, ay)
            away = 1 if e["px"] >= other[0] else -1
            terrain = e["id"].startswith("001")
            riders = riding_on(elements, n) if terrain else []
            if not terrain:
                # a goal squeezed under a roof: lower it with the ledge it stands on (and what
                # else stands there)
                ledges = [k for k, x in enumerate(elements)
                          if x["id"].startswith("001") and n in riding_on(elements, k)]
                carried = sorted({n} | set(ledges) | {r for k in ledges for r in riding_on(elements, k)})
                for step in sorted({1, 2, depth, depth + 1}):
                    if ledges:
                        moved = [dict(x) for x in elements]
                        for k in carried:
                            moved[k]["py"] -= step
                        out.append(moved)
            for step in sorted({1, 2, 3, depth, depth + 1, depth + 2}):
                moves = ((0, -step), (0, step), (-step, 0), (step, 0)) if terrain else ((away * step, 0),)
                for dx, dy in moves:
                    # what stands on a moved terrain piece moves with it, unless it is what overlaps
                    for carried in ([riders, []] if riders else [[]]):
                        moved = [dict(x) for x in elements]
                        for k in [n] + carried:
                            moved[k]["px"] += dx
                            moved[k]["py"] += dy
                        out.append(moved)
    return out


def riding_on(elements, n):
    """The elements standing on element n's top (a cage, a guard, an explosive, a barrier)."""
    base = bodies_of([elements[n]])[0][0].box
    out = []
    for k, e in enumerate(elements):
        if k == n or e["id"][:2] not in ("03", "05", "06", "07"):
            continue
        box = bodies_of([e])[0][0].box
        if abs(box[1] - base[3]) <= 1.5 and min(box[2], base[2]) - max(box[0], base[0]) > 0:
            out.append(k)
    return out


# ---------------------------------------------------------------- judging


class Judge:
    def __init__(self, args, stage, level, solution):
        self.args, self.stage, self.level, self.solution = args, stage, level, solution
        self.dir = tempfile.mkdtemp(prefix="tighten-")
        self.name = "level%d%02d" % (stage, level)
        self.path = os.path.join(self.dir, self.name + ".plist")
        with open(os.path.join(self.dir, "solutions.json"), "w") as fh:
            json.dump({self.name: solution}, fh)
        self.sim = Sim(args.sim, args.resources)

    def write(self, text):
        with open(self.path, "w") as fh:
            fh.write(text)

    def stored_holds(self, text):
        self.write(text)
        if not self.sim.rests(self.path, self.stage, self.level):
            return False
        throws = [tuple(t) for t in self.solution["throws"]]
        res = self.run(throws, 1)
        return bool(res) and res["result"] == "won" and res["stars"] == 3 and res["score"] == self.solution["score"]

    def run(self, throws, seed):
        waits = self.solution.get("waits")
        cmd = [self.args.sim, "run", "--level", self.path, "--stage", str(self.stage), "--index", str(self.level),
               "--resources", self.args.resources, "--seed", str(seed)]
        for x, y in throws:
            cmd += ["--throw", "%g,%g" % (x, y)]
        if waits:
            cmd += ["--waits", ",".join("%g" % w for w in waits)]
        try:
            out = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
        except (OSError, subprocess.TimeoutExpired):
            return None
        return json.loads(out.stdout) if out.returncode == 0 else None

    def figures(self, text):
        self.write(text)
        return judged.judge(self.args.sim, self.args.resources, self.dir, self.stage, self.level)

    def random_seeds(self, elements, seeds):
        """Which of the judge's random seeds win and which of them three-star, replayed from the
        file last written."""
        _, role, weapons = bodies_of(elements)
        faces_right = role[0] < 240
        three, win = [], []
        for seed in seeds:
            throws = [judge_touch(role[0], role[1], a) for a in random_angles(seed, len(weapons), faces_right)]
            res = self.sim.run(self.path, self.stage, self.level, throws, seed=seed)
            if res and res["result"] == "won":
                (three if res["stars"] == 3 else win).append(seed)
        return three, win

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def caps(f):
    """The most random wins and three-star wins (of 64) the level may allow."""
    if f["all_wins_three"]:
        return 1, 1
    return (38, 9) if f["breather"] else (19, 1)


def shortfall(f):
    """What the goals miss, as one figure (0: every goal of the level met), and the tie-breaks."""
    wins, three = f["random_wins"], f["random_three"]
    cap_w, cap_t = caps(f)
    miss = max(0, wins - cap_w) + 4 * max(0, three - cap_t)
    miss += 30 if f["naive_stars"] == 3 else 0
    narrow = min(f["windows"]) if f["windows"] else 0
    miss += 20 if narrow < 1.5 else 0
    miss += 10 * len(f["geometry"])
    miss += 10 * max(0, f.get("bypasses", 0))
    miss += 5 if f["difficulty"] >= 12.0 else 0
    return miss, three, wins


def holds(f, base):
    """The stored play keeps what it had: every seed and wait, the window floor, what it teaches."""
    if f["seed_three"] < base["seed_three"] or f.get("wait_three", 0) < base.get("wait_three", 0):
        return False
    if f["taught"] < base["taught"] or f["throws"] != base["throws"]:
        return False
    narrow, was = min(f["windows"]), min(base["windows"])
    return narrow >= min(1.5, was)


def tighten(job):
    args, stage, level, solution = job
    name = "level%d%02d" % (stage, level)
    path = os.path.join(args.levels, name + ".plist")
    elements = read_level(path)
    judge = Judge(args, stage, level, solution)
    rng = random.Random(stage * 1000 + level)
    started = time.time()
    log = []
    try:
        text = level_text(elements)
        base = judge.figures(text)
        if base is None:
            return stage, level, None, ["the judge cannot play it"]
        first = shortfall(base)
        best = first
        added = 0
        tried = 0
        while best[0] > 0 and time.time() - started < args.budget:
            judge.write(level_text(elements))
            three, win = judge.random_seeds(elements, range(1, 65))
            if len(three) != base["random_three"] or len(win) + len(three) != base["random_wins"]:
                log.append("replayed random play differs from the judge's (%d/%d)" % (len(win) + len(three),
                                                                                      len(three)))
            base["three_seeds"], base["win_seeds"] = three, win
            # a change that leaves every random win the level is short of as it was cannot help
            cap_w, cap_t = caps(base)
            watch = (three if len(three) > cap_t else []) + (win + three if len(win) + len(three) > cap_w else [])
            screen = watch and base["naive_stars"] != 3 and not base["geometry"]
            trials = [("nudge", e) for e in nudges(elements, base)]
            if added < args.pieces:
                trials += [("block %d at %d,%d" % c, with_terrain(elements, *c))
                           for c in candidates(elements, stage, solution, base, rng)[:args.trials]]
            improved = False
            for what, trial in trials:
                if time.time() - started > args.budget:
                    break
                tried += 1
                t = level_text(trial)
                if not judge.stored_holds(t):
                    continue
                if screen and what.startswith("block"):
                    t3, w3 = judge.random_seeds(trial, sorted(set(watch)))
                    if sorted(t3) == sorted(set(watch) & set(three)) and \
                            sorted(t3 + w3) == sorted(set(watch)):
                        continue
                f = judge.figures(t)
                if f is None or not holds(f, base):
                    continue
                score = shortfall(f)
                if score[0] < best[0] or score[0] == best[0] and what == "nudge" and score < best:
                    log.append("%s: %s -> %s" % (what, best, score))
                    best, base, elements, improved = score, f, trial, True
                    added += 1 if what.startswith("block") else 0
                    break
            if not improved:
                break
        if best < first:
            with open(path, "w") as fh:
                fh.write(level_text(elements))
        log.append("tried %d" % tried)
        return stage, level, (first, best), log
    finally:
        judge.close()


def main():
    ap = judged.level_options(__doc__)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--budget", type=float, default=600, help="seconds per level")
    ap.add_argument("--trials", type=int, default=150, help="blocks tried for each one added")
    ap.add_argument("--pieces", type=int, default=4, help="blocks added to a level at most")
    args = ap.parse_args()
    with open(os.path.join(args.levels, "solutions.json")) as fh:
        solutions = json.load(fh)
    jobs = []
    for item in args.only:
        s, lv = (int(x) - 1 for x in item.split("-"))
        key = "level%d%02d" % (s, lv)
        if lv in (14, 29, 44, 59) or key not in solutions:
            continue  # the set pieces are hand-built
        jobs.append((args, s, lv, solutions[key]))
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for i, (s, lv, result, log) in enumerate(pool.map(tighten, jobs)):
            what = "unchanged" if not result or result[0] == result[1] else "%s -> %s" % result
            print("%d-%d %s | %s" % (s + 1, lv + 1, what, "; ".join(log)), flush=True)
            sys.stderr.write("\r[%d/%d]" % (i + 1, len(jobs)))
    sys.stderr.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
