#!/usr/bin/env python3
"""Tightens levels that come close to the level goals: re-centres stored throws in their aim
windows and adds scenery off the stored play's paths (a terrain block that turns a careless dart
away, a crate on the floor that swallows one), keeping each change only when the judge scores the
level better and no goal it met before is lost.

A level is judged alone with `vexmoor-sim judge --only` (random play, the naive player, ten seeds,
random waits, aim windows, geometry, what the play uses); its shortfall is the goals it misses and
by how much. Each try is one change; a change is kept when the level still rests, its stored play
still earns three stars, and the judge's shortfall falls. The level file keeps its bytes except
for the added elements, and its `solutions.json` entry keeps every field but the throws and score.

usage: tighten.py --sim PATH --resources DIR [--levels DIR] --only S-L ... [--jobs N]
                  [--budget SECONDS] [--pieces N] [--seed N] [--from DIR]
--from DIR first takes DIR's draft of a level (levelgen.py --out DIR) where it misses less.
Never touches the set pieces (levels 15, 30, 45 and 60 of each stage).
"""
import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor, as_completed

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402
import geometry as G  # noqa: E402
from sim import AIM_OFFSET, LOWEST_TOUCH, Sim  # noqa: E402

SET_PIECES = (14, 29, 44, 59)
PLAYS = 64
WINDOW_FLOOR = 1.5
DIFFICULTY_CEILING = 12.0
# Pieces that may be added: terrain rectangles (they hang anywhere) and a crate on the floor.
TERRAIN_CHOICES = [0, 1, 3, 5, 6, 7, 9, 10, 11, 13]
CRATE = ("0312", 33, 33)


def name_of(stage, level):
    return "level%d%02d" % (stage, level)


def judge(sim, folder, stage, level):
    cmd = [sim.binary, "judge", "--levels", folder, "--resources", sim.resources, "--only",
           "%d-%d" % (stage + 1, level + 1), "--json", "--jobs", "1"]
    try:
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    except (OSError, subprocess.TimeoutExpired):
        return None
    for line in out.stdout.splitlines():
        if line.startswith("{"):
            f = json.loads(line)
            return None if f.get("error") else f
    return None


def shortfall(f):
    """The goals a judged level misses, each with how far it misses."""
    missed = {}
    wins, three = f["random_wins"], f["random_three"]
    if f["all_wins_three"]:
        if wins > 0.03 * PLAYS or f["breather"]:
            missed["random"] = wins
    else:
        top_w, top_t = (0.60, 0.15) if f["breather"] else (0.30, 0.03)
        excess = max(0, wins - math.floor(top_w * PLAYS)) + 4 * max(0, three - math.floor(top_t * PLAYS))
        if excess:
            missed["random"] = excess
    if f["stage"] * 60 + f["index"] >= 20 and f["naive_stars"] == 3:
        missed["naive"] = 1
    if f["seed_three"] < f["seed_plays"] or f.get("wait_three", 0) < f.get("wait_plays", 0):
        missed["seeds"] = f["seed_plays"] - f["seed_three"] + f.get("wait_plays", 0) - f.get("wait_three", 0)
    if f["windows"] and min(f["windows"]) < WINDOW_FLOOR:
        missed["window"] = WINDOW_FLOOR - min(f["windows"])
    if f["geometry"]:
        missed["geometry"] = len(f["geometry"])
    if f["teaches"] and not f["taught"]:
        missed["taught"] = 1
    if f["first"] and f["bypasses"] > 0:
        missed["first_alone"] = f["bypasses"]
    if f["difficulty"] >= DIFFICULTY_CEILING:
        missed["difficulty"] = f["difficulty"] - DIFFICULTY_CEILING + 0.01
    if f["weapons"] > 5:
        missed["weapons"] = f["weapons"] - 5
    return missed


WEIGHT = {"seeds": 100, "geometry": 100, "weapons": 100, "random": 1, "naive": 8, "window": 20, "taught": 10,
          "first_alone": 1, "difficulty": 2}


def worse_by(missed):
    return sum(WEIGHT[k] * v for k, v in missed.items())


def better(new, old):
    """A change is kept when it loses no goal and misses by less."""
    return set(new) <= set(old) and worse_by(new) < worse_by(old) - 1e-9


# ---------------------------------------------------------------- the level file


def role_of(path):
    for kind, box, _ in check.bodies_of(path)[0]:
        if kind == "role":
            return (box[0] + box[2]) / 2, box[1] - 0.12 + G.ROLE_BOTTOM
    return None


def add_element(text, code, x, y, angle=0):
    row = ("\t\t<dict>\n\t\t\t<key>id</key>\n\t\t\t<string>%s</string>\n\t\t\t<key>px</key>\n"
           "\t\t\t<string>%d</string>\n\t\t\t<key>py</key>\n\t\t\t<string>%d</string>\n"
           "\t\t\t<key>angle</key>\n\t\t\t<string>%d</string>\n\t\t</dict>\n") % (code, x, y, angle)
    at = text.rindex("\t</array>")
    return text[:at] + row + text[at:]


def free_box(path, stage, box, margin=3):
    if box[0] < G.X_MIN + 1 or box[2] > G.X_MAX - 1 or box[1] < G.Y_MIN - 0.01 or box[3] > G.Y_MAX - 1:
        return False
    if G.box_hits_sky(stage, box, 2):
        return False
    grown = (box[0] - margin, box[1] - margin, box[2] + margin, box[3] + margin)
    for kind, b, _ in check.bodies_of(path)[0]:
        if kind == "role":
            b = (b[0] - 8, b[1], b[2] + 8, b[3] + 12)  # its picture and the hand above it
        if G.boxes_overlap(grown, b, 0):
            return False
    return True


def piece(path, stage, rng, goals, lines=()):
    """A piece to add: (code, x, y), placed clear of everything; near a goal most of the time, where
    stray darts end, or across one of `lines` (the naive player's straight aims)."""
    for _ in range(200):
        if lines and rng.random() < 0.5:
            (ax, ay), (bx, by) = rng.choice(lines)
            u = rng.uniform(0.25, 0.85)
            variant = rng.choice(TERRAIN_CHOICES)
            w, h = G.TERRAIN_RECT[variant]
            code = "001%02d" % variant
            x, y = ax + (bx - ax) * u, ay + (by - ay) * u
        elif rng.random() < 0.25:
            code, w, h = CRATE
            x = rng.uniform(30, 450)
            y = G.Y_MIN + h / 2 + 0.5
        else:
            variant = rng.choice(TERRAIN_CHOICES)
            w, h = G.TERRAIN_RECT[variant]
            code = "001%02d" % variant
            if goals and rng.random() < 0.7:
                gx, gy = rng.choice(goals)
                a = rng.uniform(0, 2 * math.pi)
                reach = rng.uniform(30, 90)
                x, y = gx + math.cos(a) * reach, gy + math.sin(a) * reach
            else:
                x, y = rng.uniform(20, 460), rng.uniform(60, 300)
        x, y = round(x), round(y) if code != CRATE[0] else math.ceil(y)
        box = (x - w / 2, y - h / 2, x + w / 2, y + h / 2)
        if free_box(path, stage, box):
            return code, x, y
    return None


# ---------------------------------------------------------------- throws


def turned(role, touch, degrees):
    rx, ry = role
    dx, dy = touch[0] - AIM_OFFSET - rx, touch[1] + AIM_OFFSET - ry
    r = math.radians(degrees)
    return (round(rx + dx * math.cos(r) - dy * math.sin(r) + AIM_OFFSET, 2),
            round(ry + dx * math.sin(r) + dy * math.cos(r) - AIM_OFFSET, 2))


def three_stars(sim, path, stage, level, throws, waits, seed=1):
    res = run(sim, path, stage, level, throws, waits, seed)
    return res if res and res["result"] == "won" and res["stars"] == 3 else None


def run(sim, path, stage, level, throws, waits, seed=1):
    cmd = [sim.binary, "run", "--level", path, "--stage", str(stage), "--index", str(level), "--resources",
           sim.resources, "--seed", str(seed), "--character", "1"]
    for x, y in throws:
        cmd += ["--throw", "%.2f,%.2f" % (x, y)]
    if waits:
        cmd += ["--waits", ",".join("%g" % w for w in waits)]
    try:
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return json.loads(out.stdout) if out.returncode == 0 else None


def recentre(sim, path, stage, level, entry, reach=4.0, step=0.1):
    """Moves each throw to the middle of the run of turns (others kept) that still earn three
    stars: a throw stored at the edge of its window gets the whole window."""
    role = role_of(path)
    throws = [tuple(t) for t in entry["throws"]]
    waits = entry.get("waits")
    for i in range(len(throws)):
        ends = []
        for side in (-1, 1):
            k = 0
            while (k + 1) * step <= reach:
                t = list(throws)
                t[i] = turned(role, throws[i], side * (k + 1) * step)
                if t[i][1] < LOWEST_TOUCH or not three_stars(sim, path, stage, level, t, waits):
                    break
                k += 1
            ends.append(side * k * step)
        middle = (ends[0] + ends[1]) / 2
        if abs(middle) >= step:
            moved = list(throws)
            moved[i] = turned(role, throws[i], middle)
            if moved[i][1] >= LOWEST_TOUCH and three_stars(sim, path, stage, level, moved, waits):
                throws = moved
    res = three_stars(sim, path, stage, level, throws, waits)
    if not res:
        return None
    out = dict(entry)
    out["throws"] = [list(t) for t in throws]
    out["score"] = res["score"]
    return out


# ---------------------------------------------------------------- one level


def write_folder(folder, name, text, entry):
    with open(os.path.join(folder, name + ".plist"), "w") as fh:
        fh.write(text)
    with open(os.path.join(folder, "solutions.json"), "w") as fh:
        json.dump({name: entry}, fh)


def tighten(job):
    args, stage, level, text, entry = job
    sim = Sim(args.sim, args.resources)
    name = name_of(stage, level)
    log = []
    changed = False
    folder = tempfile.mkdtemp(prefix="tighten-")
    path = os.path.join(folder, name + ".plist")
    write_folder(folder, name, text, entry)
    f = judge(sim, folder, stage, level)
    if f is None:
        shutil.rmtree(folder, ignore_errors=True)
        return stage, level, None, None, "unjudged"
    start_missed = missed = shortfall(f)
    if args.take_from:
        # a fresh draft of the same slot (the drafting tool's output elsewhere) replaces the level
        # when it misses less
        other = os.path.join(args.take_from, name + ".plist")
        with open(os.path.join(args.take_from, "solutions.json")) as fh:
            other_entry = json.load(fh).get(name)
        with open(other) as fh:
            other_text = fh.read()
        if other_entry and other_text != text:
            write_folder(folder, name, other_text, other_entry)
            g = judge(sim, folder, stage, level)
            if g and worse_by(shortfall(g)) < worse_by(missed):
                text, entry, f, missed, changed = other_text, other_entry, g, shortfall(g), True
                log.append("took the new draft (%s)" % fmt(missed))
            else:
                write_folder(folder, name, text, entry)
    rng = random.Random(stage * 1000 + level + args.seed)
    started = time.time()
    added = 0
    if missed.get("window") or missed.get("difficulty"):
        moved = recentre(sim, path, stage, level, entry)
        if moved and moved["throws"] != entry["throws"]:
            write_folder(folder, name, text, moved)
            g = judge(sim, folder, stage, level)
            if g and better(shortfall(g), missed):
                entry, f, missed, changed = moved, g, shortfall(g), True
                log.append("recentred")
            else:
                write_folder(folder, name, text, entry)
    tries = 0
    while missed and added < args.pieces and time.time() - started < args.budget:
        tries += 1
        goals = [((b[0] + b[2]) / 2, (b[1] + b[3]) / 2) for k, b, _ in check.bodies_of(path)[0]
                 if k in ("cage", "tnt", "enemy")]
        lines = []
        if missed.get("naive"):
            role = role_of(path)
            near = sorted(goals, key=lambda g: math.hypot(g[0] - role[0], g[1] - role[1]))[:2]
            lines = [(role, g) for g in near]
        p = piece(path, stage, rng, goals, lines)
        if p is None:
            continue
        trial = add_element(text, *p)
        write_folder(folder, name, trial, entry)
        ok = sim.rests(path, stage, level) and \
            (lambda r: r is not None and r["score"] == entry["score"])(
                three_stars(sim, path, stage, level, entry["throws"], entry.get("waits")))
        if ok:
            g = judge(sim, folder, stage, level)
            if g and better(shortfall(g), missed):
                text, f, missed, changed = trial, g, shortfall(g), True
                added += 1
                log.append("%s at %d,%d" % p)
                continue
        write_folder(folder, name, text, entry)
    shutil.rmtree(folder, ignore_errors=True)
    note = "%s -> %s after %d tries (%s)" % (fmt(start_missed), fmt(missed), tries, "; ".join(log))
    return stage, level, (text, entry, f) if changed else None, missed, note


def fmt(missed):
    return ",".join("%s:%g" % (k, round(v, 2)) for k, v in sorted(missed.items())) or "met"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--levels", default="content/levels")
    ap.add_argument("--only", nargs="+", required=True, help="levels as S-L")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--budget", type=float, default=300, help="seconds of tries per level")
    ap.add_argument("--pieces", type=int, default=3, help="pieces a level may gain")
    ap.add_argument("--seed", type=int, default=0, help="another run of tries (0: the first)")
    ap.add_argument("--from", dest="take_from", help="a folder of fresh drafts to take where they miss less")
    args = ap.parse_args()
    sol_path = os.path.join(args.levels, "solutions.json")
    # read once, before any level is written back: the workers never read a file being written
    with open(sol_path) as fh:
        solutions = json.load(fh)
    jobs = []
    for item in args.only:
        try:
            s, l = (int(n) - 1 for n in item.split("-"))
        except ValueError:
            sys.exit("tighten.py: %r is not a level (S-L)" % item)
        if not (0 <= s < 4 and 0 <= l < 60):
            sys.exit("tighten.py: no level %s" % item)
        if l in SET_PIECES:
            sys.stderr.write("tighten.py: %s is a set piece, left alone\n" % item)
            continue
        name = name_of(s, l)
        with open(os.path.join(args.levels, name + ".plist")) as fh:
            jobs.append((args, s, l, fh.read(), solutions[name]))
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(tighten, job) for job in jobs]
        for i, done in enumerate(as_completed(futures)):
            s, l, kept, missed, note = done.result()
            sys.stderr.write("[%d/%d] %d-%d %s\n" % (i + 1, len(jobs), s + 1, l + 1, note))
            if kept is None:
                continue
            text, entry, _ = kept
            name = name_of(s, l)
            with open(os.path.join(args.levels, name + ".plist"), "w") as fh:
                fh.write(text)
            # read again: another run may have written other levels since this one began
            with open(sol_path) as fh:
                solutions = json.load(fh)
            solutions[name] = entry
            with open(sol_path + ".new", "w") as fh:
                json.dump({k: solutions[k] for k in sorted(solutions)}, fh, indent=1)
                fh.write("\n")
            os.replace(sol_path + ".new", sol_path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
