#!/usr/bin/env python3
"""Drafts Vexmoor's levels as puzzles around one idea each, proves them with vexmoor-sim, and keeps
only drafts that meet the level goals.

A draft is built throw by throw. For each planned throw the tool first places the piece the throw
is about (a stone slab or iron block to bank off, a glass pane, a crate, a row of guards, an
explosive and what its blast reaches), then traces a dart from the character to that piece, follows
its rebound and puts the goal (a cage on its own ledge, an explosive) on the path after it. The
straight line from the character to each goal is then closed where a wall (or a block of the
level's material) fits, so that aiming at the goal is not the answer, and walls and roofs make a
pocket round each goal. Every goal, guard and explosive stands on the floor or on a terrain ledge;
nothing overlaps, leaves the frame or covers the sky pictures.

Each draft is then played: untouched it must stay still; its planned throws, refined in the
simulator, must earn three stars on ten seeds and with every throw turned 0.8 degrees either way;
random play (64 seeds, each weapon along a direction drawn from the half-turn facing the field)
must win at most 30 % and three-star at most 3 % (breathers 60 % / 15 %); from 1-21 on the naive
player (each weapon aimed at the nearest goal) must not three-star; the element the level teaches
must be on the play's path. Of the drafts that play, the tool keeps the first that meets every goal
(and, where it can, frees its last companion with a bank shot), else the one that misses least;
when half its time goes by without one, it falls back on plain drafts. Difficulty is measured but
does not yet decide which draft a slot gets.

usage: levelgen.py --sim PATH --resources DIR --out DIR [--only S|S-L ...] [--jobs N] [--tries N]
                   [--budget SECONDS] [--seed N]
The set pieces (levels 15, 30, 45 and 60 of each stage) are hand-built: the tool never writes them.
"""
import argparse
import json
import math
import os
import random
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as G  # noqa: E402
from sim import Sim, angle_of, random_play, teaches, touch_for, trace_uses  # noqa: E402

# The game's star thresholds, (two, three stars) in thousands by (stage, level), read from
# `vexmoor-sim thresholds` (see load_thresholds): the game's table is the only copy.
THRESHOLDS = {}

# The blocks of each stage: (first level, 1-based; element taught). Kept in the order of
# content/levels/README.md; the set pieces (15, 30, 45, 60) sit inside them.
BLOCKS = [
    [(1, "dart"), (3, "glass"), (5, "enemy"), (7, "wood"), (9, "crate"), (11, "strong_cage"),
     (19, "triple_dart"), (29, "bomb"), (39, "explosive")],
    [(1, "stone"), (7, "iron"), (13, "rotary"), (21, "gun"), (29, "terrain"), (37, "slope")],
    [(1, "shield"), (9, "cover"), (17, "patrol"), (27, "stab"), (37, "chain")],
    [(1, "stone"), (7, "crate"), (13, "shield"), (19, "explosive"), (25, "bomb"), (31, "iron"),
     (37, "stab"), (43, "chain"), (49, "cover"), (55, "triple_dart")],
]
SET_PIECES = (14, 29, 44, 59)
# Where a stage may rest: one level in five at most, never two within five levels of each other.
BREATHER_SLOTS = (0, 5, 10, 19, 24, 34, 39, 49, 54)
MAX_WEAPONS = 5


def load_thresholds(sim):
    """Reads the game's star thresholds once per process (the workers load their own)."""
    if THRESHOLDS:
        return
    out = subprocess.run([sim, "thresholds"], capture_output=True, text=True, check=True)
    for slot in json.loads(out.stdout):
        THRESHOLDS[slot["stage"], slot["index"]] = (slot["two_stars"] // 1000, slot["three_stars"] // 1000)


def thresholds(stage, level):
    return THRESHOLDS[stage, level]


def block_of(stage, level):
    """The element a level's block teaches and whether the level opens the block."""
    name, first = None, False
    for start, element in BLOCKS[stage]:
        if level + 1 >= start:
            name, first = element, level + 1 == start
    return name, first


def taught(stage, level):
    """Every element taught up to this level (the earlier stages' and this stage's so far)."""
    out = {"dart"}
    for s in range(stage + 1):
        for start, element in BLOCKS[s]:
            if s < stage or level + 1 >= start:
                out.add(element)
    return out


# ---------------------------------------------------------------- the draft


# Why drafts fail, by the step that failed (read when tuning the tool).
FAILURES = {}


class Draft:
    def __init__(self, stage, level, seed):
        self.stage, self.level = stage, level
        self.rng = random.Random(seed)
        self.bodies = []
        self.throws = []  # planned aims, degrees
        self.kinds = []  # weapon kind per planned throw
        self.spare = 0
        self.role = None
        self.notes = []

    def fits(self, box, ignore=()):
        if box[0] < G.X_MIN + 1 or box[2] > G.X_MAX - 1 or box[1] < G.Y_MIN - 0.01 or box[3] > G.Y_MAX - 1:
            return False
        if G.box_hits_sky(self.stage, box):
            return False
        for b in self.bodies:
            if b in ignore:
                continue
            if G.boxes_overlap(box, b.box, 0.01):
                return False
        if self.role is not None:
            rx, ry = self.role
            if G.boxes_overlap(box, (rx - 14, ry - G.ROLE_BOTTOM, rx + 14, ry + 27), 0):
                return False
        return True

    def add(self, body):
        self.bodies.append(body)
        return body

    # -- pieces

    def terrain(self, variant, x, y, angle=0):
        w, h = G.TERRAIN_RECT[variant]
        if angle in (90, -90):
            w, h = h, w
        return Body("terrain", "001%02d" % variant, x, y, w, h, angle)

    def barrier(self, material, variant, x, y, angle=0):
        w, h = G.BARRIER[(material, variant)]
        if angle in (90, -90):
            w, h = h, w
        kind = ["glass", "wood", "stone", "iron"][material]
        if material == 1 and variant == 2:
            kind = "crate"
        dart = "pass" if material == 0 else ("stop" if kind == "crate" else "bounce")
        return Body(kind, "03%d%d" % (material, variant), x, y, w, h, angle, dart=dart)

    def ledge_under(self, x, bottom, width_hint=40):
        """A terrain ledge whose top is `bottom`, or nothing when that is the floor."""
        if abs(bottom - G.Y_MIN) < 0.6:
            return None, True
        for variant in ([5, 1, 6] if width_hint <= 40 else [6, 7, 8, 13]):
            w, h = G.TERRAIN_RECT[variant]
            if w < width_hint:
                continue
            body = self.terrain(variant, x, bottom - h / 2)
            if body.box[1] < G.Y_MIN + 14:  # a ledge just over the floor: sit on the floor instead
                return None, False
            if self.fits(body.box):
                return body, True
        return None, False

    def stand(self, body, width_hint=40):
        """Puts a body on a ledge (its lowest point on the ledge's top); False when none fits."""
        ledge, ok = self.ledge_under(body.x, body.box[1], max(width_hint, body.w + 4))
        if not ok:
            return False
        if ledge:
            self.add(ledge)
            body.ledge = ledge
        return True


Body = G.Body


def cage(x, y, strength=0):
    b = Body("cage", "05%d" % strength, x, y, 35, 35, dart="stop")
    b.strength = strength
    return b


def explosive(x, y):
    return Body("tnt", "07", x, y, 35, 35, dart="stop")


def enemy(kind, variant, x, y, facing_left):
    half, below, above = G.ENEMY_BODY[kind]
    b = Body("enemy", "06%d%d%d" % (kind, variant, 1 if facing_left else 0), x, y - (below - above) / 2,
             2 * half + (16 if kind == 1 and variant >= 1 else 0), below + above, dart="pass")
    b.anchor_y = y
    b.etype, b.variant = kind, variant
    ph, pb, pa = G.ENEMY_PICTURE[kind]
    b.pic = (x - ph, y - pb, x + ph, y + pa)
    return b


def place_on(d, make, x, bottom, tries_dx=(0,)):
    """A goal whose lowest point is at `bottom`, on the floor or on a new ledge."""
    for dx in tries_dx:
        b = make(x + dx, bottom)
        if not d.fits(b.box):
            continue
        pic = getattr(b, "pic", None)
        if pic and (pic[0] < G.X_MIN + 1 or pic[2] > G.X_MAX - 1 or pic[3] > G.Y_MAX - 1 or
                    G.box_hits_sky(d.stage, pic)):
            continue
        if d.stand(b):
            return d.add(b)
    return None


def make_cage(strength):
    return lambda x, bottom: cage(x, bottom + G.CAGE_HALF, strength)


def make_tnt():
    return lambda x, bottom: explosive(x, bottom + G.CAGE_HALF)


def make_enemy(kind, variant, left):
    def f(x, bottom):
        _, below, _ = G.ENEMY_BODY[kind]
        return enemy(kind, variant, x, bottom + below, left)
    return f


# ---------------------------------------------------------------- planning a level


def decompose(stage, level, rng):
    """The throws of the plan and what each frees, sized so the plan scores the top threshold."""
    t2, t3 = thresholds(stage, level)
    target = max(t2, t3)
    element, first = block_of(stage, level)
    know = taught(stage, level)
    for _ in range(400):
        spare = rng.choice([0, 1, 1, 2] if stage < 2 else [0, 0, 1, 1, 2])
        rest = target - spare
        if rest < 2:
            continue
        items = []
        # the block's element first: the level is about it
        items.append(lead_item(element, rng))
        weapons = sum(i["weapons"] for i in items)
        want = rng.randint(1, MAX_WEAPONS - spare)
        while weapons < want:
            extra = {"kind": "dart", "cages": 1, "enemies": 0, "weapons": 1} if first else support_item(know, rng)
            if weapons + extra["weapons"] > MAX_WEAPONS - spare:
                break
            items.append(extra)
            weapons += extra["weapons"]
        fixed = fit_counts(items, rest, rng, know)
        if not fixed:
            continue
        if 2 * sum(i["cages"] for i in items) >= target and target > 3 and rng.random() < 0.9:
            continue  # every win would be three stars: random play must then hardly ever win
        weapons = sum(i["weapons"] for i in items)
        if weapons + spare > MAX_WEAPONS or weapons == 0:
            continue
        return items, spare, target
    return None


def lead_item(element, rng):
    if element == "dart":
        return {"kind": "dart", "cages": 1, "enemies": 0, "weapons": 1}
    if element == "glass":
        return {"kind": "dart", "cages": 1, "enemies": 0, "weapons": 1, "glass": True}
    if element == "gun":
        return {"kind": "gun", "cages": 1, "enemies": 0, "weapons": 1}
    if element in ("wood", "stone", "iron", "terrain", "slope", "rotary"):
        return {"kind": "dart", "cages": 1, "enemies": 0, "weapons": 1, "bank": element}
    if element == "crate":
        return {"kind": "dart", "cages": 1, "enemies": 0, "weapons": 2, "crate": True}
    if element == "strong_cage":
        return {"kind": "dart", "cages": 1, "enemies": 0, "weapons": 2, "strength": 1}
    if element == "enemy":
        return {"kind": "dart", "cages": 1, "enemies": 1, "weapons": 1}
    if element == "shield":
        return {"kind": "dart", "cages": 1, "enemies": 1, "weapons": 2, "strength": 1, "shield": True}
    if element == "triple_dart":
        return {"kind": "triple", "cages": 3, "enemies": 0, "weapons": 1}
    if element == "bomb":
        return {"kind": "bomb", "cages": 2, "enemies": 0, "weapons": 1}
    if element == "stab":
        return {"kind": "stab", "cages": 1, "enemies": 0, "weapons": 1}
    if element == "explosive":
        return {"kind": "tnt", "cages": 2, "enemies": 0, "weapons": 1}
    if element == "cover":
        return {"kind": "tnt", "cages": 1, "enemies": 1, "weapons": 1, "cover": True}
    if element == "patrol":
        return {"kind": "tnt", "cages": 1, "enemies": 1, "weapons": 1, "patrol": True}
    if element == "chain":
        return {"kind": "chain", "cages": 2, "enemies": 0, "weapons": 1}
    return {"kind": "dart", "cages": 1, "enemies": 0, "weapons": 1}


def support_item(know, rng):
    options = [{"kind": "dart", "cages": 1, "enemies": 0, "weapons": 1, "bank": "any"}]
    if "enemy" in know:
        options.append({"kind": "dart", "cages": 1, "enemies": 1, "weapons": 1, "bank": "any"})
    if "glass" in know:
        options.append({"kind": "dart", "cages": 1, "enemies": 0, "weapons": 1, "glass": True})
    for element in ("stone", "iron", "wood", "terrain"):
        if element in know:
            options.append({"kind": "dart", "cages": 1, "enemies": 0, "weapons": 1, "bank": element})
    if "explosive" in know:
        options += [{"kind": "tnt", "cages": 1, "enemies": 1, "weapons": 1}] * 2
    if "chain" in know:
        options.append({"kind": "chain", "cages": 1, "enemies": 1, "weapons": 1})
    if "bomb" in know:
        options.append({"kind": "bomb", "cages": 1, "enemies": 1, "weapons": 1})
    if "triple_dart" in know and rng.random() < 0.4:
        options.append({"kind": "triple", "cages": 3, "enemies": 0, "weapons": 1})
    if "stab" in know:
        options.append({"kind": "stab", "cages": 1, "enemies": 0, "weapons": 1})
    if "gun" in know:
        options.append({"kind": "gun", "cages": 1, "enemies": 0, "weapons": 1})
    return dict(rng.choice(options))


def capacity(item):
    """How many goals (cages plus guards) an item can carry."""
    return {"dart": 3, "triple": 4, "bomb": 3, "stab": 1, "tnt": 4, "chain": 5, "gun": 2}[item["kind"]]


def fit_counts(items, rest, rng, know):
    """Sets the cages and guards of the items so that 2 per cage and 3 per guard make `rest`
    (a small search over what each kind of throw can carry)."""
    guards = "enemy" in know

    def choices(item):
        k = item["kind"]
        need = 1 if item.get("shield") or item.get("cover") or item.get("patrol") else 0
        if k == "dart":
            out = [(1, e) for e in range(need, 3 if guards else need + 1)]
        elif k == "triple":
            out = [(3, 0), (2, 0), (1, 0)]
        elif k == "stab":
            out = [(1, 0)]
        elif k == "bomb":
            out = [(c, e) for c in (1, 2) for e in range(0, 2 if guards else 1)]
        elif k == "gun":
            out = [(1, 0), (2, 0)]
        else:  # an explosive or a chain and what its blast takes
            out = [(c, e) for c in range(0, 4) for e in range(need, 4 if guards else need + 1)
                   if 1 <= c + e <= 4 and (c >= 1 or k == "chain" or e >= 1)]
        rng.shuffle(out)
        return out

    options = [choices(i) for i in items]
    picked = [None] * len(items)

    def search(i, left):
        if i == len(items):
            return left == 0
        for c, e in options[i]:
            if 2 * c + 3 * e <= left:
                picked[i] = (c, e)
                if search(i + 1, left - 2 * c - 3 * e):
                    return True
        return False

    if not search(0, rest):
        return False
    for item, (c, e) in zip(items, picked):
        item["cages"], item["enemies"] = c, e
    return sum(i["cages"] for i in items) > 0


# ---------------------------------------------------------------- building a draft


def draft(stage, level, seed, plain=False):
    """One draft, or None when the plan does not fit the field. A plain draft (the tool's fallback
    when the puzzles it tries keep failing) keeps straight lanes and leaves the pockets out."""
    d = Draft(stage, level, seed)
    d.plain = plain
    rng = d.rng
    plan = decompose(stage, level, rng)
    if plan is None:
        return None
    items, spare, target = plan
    d.spare, d.target = spare, target
    element, first = block_of(stage, level)
    d.element, d.first = element, first
    d.items = items
    # the character, on the floor at the left, or on a ledge
    if rng.random() < (0.25 if stage == 0 else 0.45) and not first:
        ledge_top = rng.choice([95, 125, 155])
        ledge = d.terrain(6, 45, ledge_top - 10)
        d.add(ledge)
        d.role = (45, ledge_top + G.ROLE_BOTTOM)
    else:
        d.role = (rng.choice([36, 40, 44, 48]), G.Y_MIN + G.ROLE_BOTTOM)
    gone = []
    for n, item in enumerate(items):
        ok = build_item(d, item, gone, rng)
        if not ok:
            FAILURES[item["kind"] + str(n)] = FAILURES.get(item["kind"] + str(n), 0) + 1
            return None
    if not lanes_hold(d):
        FAILURES["hold"] = FAILURES.get("hold", 0) + 1
        return None
    if not plain and not close_direct_lines(d, rng):
        FAILURES["close"] = FAILURES.get("close", 0) + 1
        return None
    if not plain:
        pockets(d, rng)
    return d


def aim_choices(d, rng, low=-10, high=80, count=40):
    """Directions to try for a lane (a character on the floor cannot aim much below level)."""
    lo = max(low, -5 if d.role[1] < 70 else -40)
    return [rng.uniform(lo, high) for _ in range(count)]


def path_points(d, angle, gone, rebounds=8):
    pts, met = G.dart_path(d.bodies, d.role[0], d.role[1], math.radians(angle), gone, rebounds)
    return pts, met


def spots_on_path(pts, first_segment=1, step=14):
    """Points along the polyline from segment `first_segment` on, each with its segment index."""
    out = []
    for i in range(first_segment, len(pts) - 1):
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        length = math.hypot(bx - ax, by - ay)
        k = 1
        while k * step < length - 10:
            t = k * step / length
            out.append((ax + (bx - ax) * t, ay + (by - ay) * t, i))
            k += 1
    return out


def bank_piece(d, kind, rng):
    """A piece to bank a dart off, standing where the field leaves room; None when none fits."""
    for _ in range(30):
        x = rng.uniform(150, 440)
        if kind == "stone":
            variant, angle = rng.choice([(0, 0), (1, 0), (0, 90), (1, 90)])
            body = d.barrier(2, variant, x, 0, angle)
        elif kind == "iron":
            body = d.barrier(3, 5, x, 0)
        elif kind == "wood":
            variant, angle = rng.choice([(4, 0), (0, 0), (1, 0), (0, 90)])
            body = d.barrier(1, variant, x, 0, angle)
        elif kind == "slope":
            body = slope(d, rng.randint(0, 7), x, rng.choice([G.Y_MIN, G.Y_MIN, rng.uniform(80, 200)]))
            if body and d.fits(body.box):
                return d.add(body)
            continue
        else:
            variant, angle = rng.choice([(7, 0), (8, 0), (10, 0), (11, 0), (13, 0), (6, 45)])
            body = d.terrain(variant, x, rng.uniform(90, 270), angle)
            if angle == 45:
                body.w = body.h = 50
                body.angle = 0
            if d.fits(body.box):
                return d.add(body)
            continue
        # dynamic pieces stand on the floor or on a ledge of their own
        bottom = G.Y_MIN if rng.random() < 0.5 else rng.uniform(90, 220)
        body.y = bottom + body.h / 2
        if not d.fits(body.box):
            continue
        if d.stand(body, body.w + 20):
            return d.add(body)
    return None


def slope(d, variant, x, bottom):
    """A slope whose lowest point is at `bottom` (on the floor, or hanging as a ramp in the air)."""
    local = G.slope_shape(variant)
    low = min(p[1] for p in local)
    y = round(bottom - low)
    w = max(p[0] for p in local) - min(p[0] for p in local)
    h = max(p[1] for p in local) - min(p[1] for p in local)
    body = Body("slope", "0030%d" % variant, round(x), y, w, h)
    body.poly = [(body.x + px, body.y + py) for px, py in local]
    if not is_ccw(body.poly):
        body.poly.reverse()
    return body


def is_ccw(pts):
    area = 0.0
    for i in range(len(pts)):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
        area += ax * by - bx * ay
    return area > 0


def build_item(d, item, gone, rng):
    """Places one planned throw's pieces, keeping every earlier throw's lane as it was."""
    kind = item["kind"]
    for _ in range(25 if kind not in ("bomb", "stab") else 2):
        marks = (len(d.bodies), len(d.throws), len(d.kinds), len(gone), len(getattr(d, "flags", [])))
        ok = build_arc(d, item, gone, rng) if kind in ("bomb", "stab") else try_lane(d, item, gone, rng)
        if ok and lanes_hold(d):
            return True
        del d.bodies[marks[0]:]
        del d.throws[marks[1]:]
        del d.kinds[marks[2]:]
        del gone[marks[3]:]
        if hasattr(d, "flags"):
            del d.flags[marks[4]:]
    return False


def try_lane(d, item, gone, rng):
    kind = item["kind"]
    if kind == "gun":
        return gun_lane(d, item, gone, rng)
    bank = item.get("bank")
    if bank == "any":
        bank = rng.choice(["none", "none", "terrain"])
    piece = None
    if bank in ("stone", "iron", "wood", "terrain", "slope"):
        piece = bank_piece(d, bank, rng)
        if piece is None:
            return False
    rx, ry = d.role
    if piece is not None:
        # aim at a point of the piece's face that looks at the character
        px = piece.box[0] + 1
        py = rng.uniform(piece.box[1] + 3, piece.box[3] - 3)
        if rng.random() < 0.4:
            px, py = rng.uniform(piece.box[0] + 3, piece.box[2] - 3), piece.box[3] - 1
        angles = [math.degrees(math.atan2(py - ry, px - rx))]
    else:
        angles = aim_choices(d, rng, count=8)
    for a in angles:
        if kind == "triple":
            return triple_lane(d, item, gone, rng, a)
        pts, met = path_points(d, a, gone)
        if piece is not None:
            firsts = [m for m in met if m[0] is not None and m[0].dart != "pass"]
            if not firsts or firsts[0][0] is not piece:
                continue
        need_bank = piece is not None or (rng.random() < 0.8 and not d.plain)
        spots = spots_on_path(pts, 1 if need_bank else 0)
        rng.shuffle(spots)
        for sx, sy, seg in spots[:30]:
            if place_goal(d, item, gone, rng, a, sx, sy, seg, pts):
                return True
    return False


def place_goal(d, item, gone, rng, a, sx, sy, seg, pts):
    """The item's goal at a spot of a throw's path (with what goes before it on the path)."""
    mark = len(d.bodies)
    kind = item["kind"]
    bottom = sy - G.CAGE_HALF
    if bottom - G.Y_MIN < 14:
        bottom = G.Y_MIN
    if kind in ("tnt", "chain"):
        goal = place_on(d, make_tnt(), sx, bottom)
    else:
        goal = place_on(d, make_cage(item.get("strength", 0)), sx, bottom)
    if goal is None:
        return False
    if not robust(d, a, goal, gone):
        del d.bodies[mark:]
        return False
    goal.lane = a
    extra = []
    if item.get("crate"):
        c = put_on_lane(d, gone, a, goal, lambda x, b: d.barrier(1, 2, x, b + 16.5), stop=True)
        if c is None:
            del d.bodies[mark:]
            return False
        extra.append(c)
    if item.get("bank") == "rotary" and put_rotary(d, gone, a, goal, rng) is None:
        del d.bodies[mark:]
        return False
    if item.get("glass"):
        g = put_glass(d, gone, a, goal, rng)
        if g is None:
            del d.bodies[mark:]
            return False
    lane_enemies = item["enemies"] if kind == "dart" else 0
    for k in range(lane_enemies):
        variant = 1 if item.get("shield") and k == 0 else 0
        etype = 1 if variant else rng.choice([1, 2, 3])
        e = put_on_lane(d, gone, a, goal, make_enemy(etype, variant, True), stop=False)
        if e is None:
            del d.bodies[mark:]
            return False
    if kind in ("tnt", "chain"):
        if not cluster(d, item, goal, rng, gone):
            del d.bodies[mark:]
            return False
    weapons = item["weapons"]
    d.throws += [a] * weapons
    d.kinds += [0] * weapons
    # later throws see this goal and what its throw takes as gone
    gone.append(goal)
    gone.extend(extra)
    gone.extend(b for b in d.bodies[mark:] if b.kind in ("enemy", "glass") and getattr(b, "lane", None) == a)
    if kind in ("tnt", "chain"):
        gone.extend(goal.cluster)
    return True


def robust(d, a, goal, gone, rebounds=8, spread=0.9):
    """The traced dart ends on `goal` for every aim within `spread` degrees of `a`."""
    for turn in (0, -spread, -spread / 2, spread / 2, spread):
        met, stopped = G.trace_dart(d.bodies, d.role[0], d.role[1], math.radians(a + turn), rebounds, gone)
        if not stopped or met[-1][0] is not goal:
            return False
    return True


def lane_spots(d, gone, a, goal, step, from_goal, from_role):
    """Points of a throw's path, in random order, at least `from_goal` from its goal and
    `from_role` from the character."""
    pts, met = path_points(d, a, gone)
    spots = [s for s in spots_on_path(pts, 0, step=step) if math.hypot(s[0] - goal.x, s[1] - goal.y) > from_goal
             and math.hypot(s[0] - d.role[0], s[1] - d.role[1]) > from_role]
    d.rng.shuffle(spots)
    return pts, spots


def put_on_lane(d, gone, a, goal, make, stop):
    """Something the throw meets before its goal, standing on the path."""
    pts, spots = lane_spots(d, gone, a, goal, 9, 40, 60)
    for sx, sy, seg in spots[:40]:
        mark = len(d.bodies)
        bottom = sy - make(sx, 0).h / 2  # the body's middle on the path
        if bottom - G.Y_MIN < 14:
            bottom = G.Y_MIN
        body = place_on(d, make, sx, bottom)
        if body is None:
            continue
        body.lane = a
        met2, stopped = G.trace_dart(d.bodies, d.role[0], d.role[1], math.radians(a), 8, gone)
        hits = [m[0] for m in met2]
        if stop:
            if stopped and met2[-1][0] is body:
                return body
        elif stopped and met2[-1][0] is goal and body in hits:
            return body
        del d.bodies[mark:]
    return None


def put_rotary(d, gone, a, goal, rng):
    """A turning board whose sweep crosses the lane: the throw must pass while the gate is open.
    The tracer leaves it out; the simulator proves the timing, which the level then stores."""
    pts, spots = lane_spots(d, gone, a, goal, 12, 70, 90)
    for sx, sy, seg in spots[:30]:
        size = rng.choice([0, 1])
        length = [84, 105][size]
        off = rng.uniform(-0.3, 0.3) * length
        (ax, ay), (bx, by) = pts[seg], pts[seg + 1]
        n = math.hypot(bx - ax, by - ay) or 1
        x, y = sx - (by - ay) / n * off, sy + (bx - ax) / n * off
        board = Body("rotary", "04%d%d" % (size, rng.randint(0, 1)), x, y, length, length, dart="none")
        if not d.fits(board.box):
            continue
        d.waits = True
        return d.add(board)
    return None


def put_glass(d, gone, a, goal, rng):
    """A glass pane on the path before the goal: the dart breaks it and flies on."""
    pts, spots = lane_spots(d, gone, a, goal, 9, 35, 60)
    for sx, sy, seg in spots[:40]:
        g = d.barrier(0, rng.choice([0, 3, 4]), sx, sy)
        if not d.fits(g.box):
            continue
        d.add(g)
        g.lane = a
        met2, stopped = G.trace_dart(d.bodies, d.role[0], d.role[1], math.radians(a), 8, gone)
        if stopped and met2[-1][0] is goal and g in [m[0] for m in met2]:
            return g
        d.bodies.remove(g)
    return None


def cluster(d, item, tnt, rng, gone):
    """What an explosive's blast takes: cages and guards around it (around the second box of a
    chain), each on the floor or a ledge."""
    tnt.cluster = []
    centre = tnt
    if item["kind"] == "chain":
        for _ in range(40):
            ang = rng.uniform(0, 2 * math.pi)
            x, y = tnt.x + math.cos(ang) * 60, tnt.y + math.sin(ang) * 60
            b = place_on(d, make_tnt(), x, max(G.Y_MIN, y - G.CAGE_HALF) if y - G.CAGE_HALF - G.Y_MIN > 14
                         else G.Y_MIN)
            if b and 50 < math.hypot(b.x - tnt.x, b.y - tnt.y) < 66:
                tnt.cluster.append(b)
                centre = b
                break
            if b:
                remove_with_ledge(d, b)
        else:
            return False
    members = ["cage"] * item["cages"] + ["enemy"] * item["enemies"]
    rng.shuffle(members)
    for n, m in enumerate(members):
        placed = None
        for _ in range(60):
            ang = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(40, 62)
            x, y = centre.x + math.cos(ang) * r, centre.y + math.sin(ang) * r
            if item["kind"] == "chain" and math.hypot(x - tnt.x, y - tnt.y) < 86:
                continue
            if m == "cage":
                make = make_cage(0)
                bottom = y - G.CAGE_HALF
            else:
                variant = 2 if item.get("cover") and n == members.index("enemy") else (
                    rng.choice([0, 0, 1]) if "shield" in taught(d.stage, d.level) else 0)
                etype = 1 if variant else rng.choice([1, 2, 3])
                if item.get("patrol") and n == members.index("enemy"):
                    placed = patrol_near(d, centre, rng)
                    if placed:
                        break
                    continue
                make = make_enemy(etype, variant, True)
                bottom = y - G.ENEMY_BODY[etype][1] + 8
            if bottom - G.Y_MIN < 14:
                bottom = G.Y_MIN
            b = place_on(d, make, x, bottom)
            if b is None:
                continue
            dist = math.hypot(b.x - centre.x, (getattr(b, "anchor_y", b.y)) - centre.y)
            if dist > 64:
                remove_with_ledge(d, b)
                continue
            placed = b
            break
        if placed is None:
            return False
        tnt.cluster.append(placed)
    met, stopped = G.trace_dart(d.bodies, d.role[0], d.role[1], math.radians(tnt.lane), 8, gone)
    return stopped and met[-1][0] is tnt


def patrol_near(d, centre, rng):
    """A guard walking between two flags, never leaving the blast of the box it walks by."""
    for _ in range(20):
        half = rng.uniform(24, 40)
        y_bottom = centre.box[1] if rng.random() < 0.6 else G.Y_MIN
        x = centre.x + rng.choice([-1, 1]) * rng.uniform(10, 30)
        code_type = rng.choice([0, 2, 3])
        e = enemy(code_type, 1 if code_type else 0, x, y_bottom + G.ENEMY_BODY[code_type][1], True)
        sweep = (x - half - 12, e.box[1], x + half + 12, e.box[3])
        if not d.fits(sweep, ignore=(getattr(centre, "ledge", None),)):
            continue
        if abs(e.box[1] - centre.box[1]) > 0.6 and abs(e.box[1] - G.Y_MIN) > 0.6:
            continue
        if max(abs(x - half - centre.x), abs(x + half - centre.x)) > 55:
            continue
        if abs(y_bottom - G.Y_MIN) > 0.6:
            ledge = d.terrain(8, x, y_bottom - 10)
            if not d.fits(ledge.box, ignore=(getattr(centre, "ledge", None),)) and \
                    getattr(centre, "ledge", None) is None:
                continue
        d.add(e)
        d.waits = True  # where the guard is when the blast comes depends on the time
        e.patrol = (x - half, x + half)
        d.flags = getattr(d, "flags", []) + [(x - half - 10, e.anchor_y), (x + half + 10, e.anchor_y)]
        return e
    return None


def remove_with_ledge(d, b):
    if b in d.bodies:
        d.bodies.remove(b)
    ledge = getattr(b, "ledge", None)
    if ledge in d.bodies:
        d.bodies.remove(ledge)


def gun_lane(d, item, gone, rng):
    """A sealed chamber whose roof holds an upturned gun: a dart that lands on the gun fires it
    into the chamber, and the shell's blast, wherever it strikes inside, frees what no dart can
    reach."""
    for a in aim_choices(d, rng, 5, 80, 10):
        pts, met = path_points(d, a, gone)
        spots = [s for s in spots_on_path(pts, 1, 10) if pts[s[2] + 1][1] < pts[s[2]][1]]
        rng.shuffle(spots)
        for sx, sy, seg in spots[:20]:
            mark = len(d.bodies)
            gx, gy = round(sx), round(sy - 12)
            floor_y = gy - 52
            if floor_y - G.Y_MIN < 14:
                floor_y = G.Y_MIN
                gy = floor_y + 52
            parts = [d.terrain(9, gx - 53, floor_y + 20), d.terrain(9, gx + 53, floor_y + 20),
                     d.terrain(5, gx - 35, floor_y + 50), d.terrain(5, gx + 35, floor_y + 50)]
            if floor_y > G.Y_MIN:
                parts.append(d.terrain(8, gx, floor_y - 10))  # the walls stand on its ends
            gun = Body("gun", "0900", gx, gy, 30, 16, angle=180, dart="stop")
            if not all(d.fits(p.box) for p in parts + [gun]):
                continue
            for p in parts:
                d.add(p)
            d.add(gun)
            members = ["cage"] * item["cages"]
            xs = [0] if len(members) == 1 else [-20, 20]
            inside = []
            for m, dx in zip(members, xs):
                c = cage(gx + dx, floor_y + G.CAGE_HALF)
                if not d.fits(c.box):
                    break
                inside.append(d.add(c))
            if len(inside) != len(members) or not robust(d, a, gun, gone):
                del d.bodies[mark:]
                continue
            gun.lane = a
            gun.cluster = inside
            d.waits = True  # the barrel swings: the shell's way depends on when the gun is hit
            for c in inside:
                c.lane = a
                c.in_chamber = True
            d.throws.append(a)
            d.kinds.append(0)
            gone.extend(inside)
            return True
    return False


def triple_lane(d, item, gone, rng, a):
    """Three cages, one on each dart of a triple throw."""
    mark = len(d.bodies)
    placed = []
    for k, turn in enumerate((0, 15, -15)[: item["cages"]]):
        pts, met = G.dart_path(d.bodies, d.role[0], d.role[1], math.radians(a + turn), gone, 6)
        # short lanes only (straight, or one rebound): three long bank shots never agree
        spots = [p for p in spots_on_path(pts, 0) if p[2] <= 1]
        rng.shuffle(spots)
        for sx, sy, seg in spots[:25]:
            bottom = sy - G.CAGE_HALF
            if bottom - G.Y_MIN < 14:
                bottom = G.Y_MIN
            c = place_on(d, make_cage(0), sx, bottom)
            if c is None:
                continue
            if robust(d, a + turn, c, gone, 6):
                c.turn = turn
                placed.append(c)
                break
            remove_with_ledge(d, c)
        else:
            del d.bodies[mark:]
            return False
    for c in placed:
        c.lane = a
    d.throws.append(a)
    d.kinds.append(1)
    gone.extend(placed)
    return True


def build_arc(d, item, gone, rng):
    """A bomb or stab lobbed over a wall onto a cage; a bomb's blast takes the goals next to it."""
    rx, ry = d.role
    for _ in range(60):
        mark = len(d.bodies)
        a = rng.uniform(20, 75)
        pts = G.arc_points(rx, ry, math.radians(a))
        land = [p for p in pts if p[0] > rx + 140 and p[1] < 200]
        if not land:
            continue
        tx, ty = rng.choice(land[: max(1, len(land) // 2)])
        bottom = ty - G.CAGE_HALF - 4
        if bottom - G.Y_MIN < 14:
            bottom = G.Y_MIN
        goal = place_on(d, make_cage(0), tx, bottom)
        if goal is None:
            continue
        hit, _ = G.arc_first(d.bodies, rx, ry, math.radians(a), gone)
        if hit is not goal:
            del d.bodies[mark:]
            continue
        goal.lane = a
        goal.cluster = []
        ok = True
        others = ["cage"] * (item["cages"] - 1) + ["enemy"] * item["enemies"]
        if item["kind"] == "stab":
            others = []
        for m in others:
            placed = None
            for _ in range(40):
                x = goal.x + rng.choice([-1, 1]) * rng.uniform(38, 60)
                if m == "cage":
                    b = place_on(d, make_cage(0), x, goal.box[1])
                else:
                    et = rng.choice([1, 2, 3])
                    b = place_on(d, make_enemy(et, 0, True), x, goal.box[1])
                if b is None:
                    continue
                if G.arc_first(d.bodies, rx, ry, math.radians(a), gone)[0] is not goal:
                    remove_with_ledge(d, b)
                    continue
                placed = b
                break
            if placed is None:
                ok = False
                break
            goal.cluster.append(placed)
        if not ok:
            del d.bodies[mark:]
            continue
        d.throws.append(a)
        d.kinds.append(2 if item["kind"] == "bomb" else 3)
        gone.append(goal)
        gone.extend(goal.cluster)
        return True
    return False


def close_direct_lines(d, rng):
    """Puts a wall on the straight line from the character to every goal that can be hit head-on,
    wherever one fits and keeps the planned lanes open."""
    rx, ry = d.role
    # the guards on a lane fall to its dart anyway; the naive player's play decides the rest
    goals = [b for b in d.bodies if b.kind in ("cage", "tnt") and not getattr(b, "in_chamber", False)]
    element = d.element
    for g in goals:
        if G.seg_clear(d.bodies, rx, ry, g.x, g.y, ignore=(g,)) is False:
            continue
        for _ in range(30):
            t = rng.uniform(0.45, 0.85)
            x, y = rx + (g.x - rx) * t, ry + (g.y - ry) * t
            steep = abs(g.y - ry) > abs(g.x - rx)
            if element in ("wood", "stone", "iron") and rng.random() < 0.5:
                material = {"wood": 1, "stone": 2, "iron": 3}[element]
                variant = {1: 0, 2: 1, 3: 5}[material]
                body = d.barrier(material, variant, x, 0, 0 if material == 3 or not steep else 0)
                if material != 3 and not steep:
                    body = d.barrier(material, {1: 0, 2: 1}[material], x, 0, 90)
                body.y = y - body.h / 2 + 10
                if body.box[1] - G.Y_MIN < 14:
                    body.y = G.Y_MIN + body.h / 2
                if not d.fits(body.box):
                    continue
                mark = len(d.bodies)
                if not d.stand(body, body.w + 10):
                    continue
                d.add(body)
            else:
                body = d.terrain(rng.choice([9, 10, 3]) if not steep else rng.choice([1, 5, 6]), x, y)
                if not d.fits(body.box):
                    continue
                mark = len(d.bodies)
                d.add(body)
            if G.seg_clear(d.bodies, rx, ry, g.x, g.y, ignore=(g,)) or not lanes_hold(d):
                del d.bodies[mark:]
                continue
            break
    return lanes_hold(d)


def pockets(d, rng):
    """Walls and roofs around each goal wherever they leave its lane open, so that only the
    planned lane leads in (a pocket with one opening) and a stray dart rarely does."""
    goals = [b for b in d.bodies if b.kind in ("cage", "tnt") and not getattr(b, "in_chamber", False)]
    for g in goals:
        x0, y0, x1, y1 = g.box
        cands = []
        for v in (9, 10, 3):
            w, h = G.TERRAIN_RECT[v]
            for side in (-1, 1):
                x = (x0 - 2 - w / 2) if side < 0 else (x1 + 2 + w / 2)
                cands.append((v, x, y0 + h / 2))
        for v in (1, 5, 6):
            w, h = G.TERRAIN_RECT[v]
            for dx in (-12, 0, 12):
                cands.append((v, g.x + dx, y1 + rng.uniform(3, 14) + h / 2))
        rng.shuffle(cands)
        for v, x, y in cands:
            body = d.terrain(v, x, y)
            if not d.fits(body.box):
                continue
            d.add(body)
            if not lanes_hold(d, strict=True):
                d.bodies.remove(body)


def lanes_hold(d, strict=False):
    """Every planned dart throw still ends on the goal it was planned for."""
    gone = []
    goals = {}
    for b in d.bodies:
        if hasattr(b, "lane") and b.kind in ("cage", "tnt", "gun"):
            goals.setdefault(b.lane, []).append(b)
    seen = set()
    for a, k in zip(d.throws, d.kinds):
        if k == 1:
            # each dart of a triple throw that has a cage on its lane ends on it
            cages = goals.get(a, [])
            for c in cages:
                turn = getattr(c, "turn", 0)
                met, stopped = G.trace_dart(d.bodies, d.role[0], d.role[1], math.radians(a + turn), 6, gone)
                if not stopped or met[-1][0] is not c:
                    return False
                if strict and not robust(d, a + turn, met[-1][0], gone, 6, spread=0.5):
                    return False
            gone.extend(cages)
            continue
        if k != 0 or a in seen:
            continue
        seen.add(a)
        met, stopped = G.trace_dart(d.bodies, d.role[0], d.role[1], math.radians(a), 8, gone)
        targets = goals.get(a, [])
        first = [m[0] for m in met if m[0] is not None and m[0].dart == "stop"]
        if not stopped or not first:
            return False
        end = met[-1][0]
        if end not in targets and end.kind != "crate":
            return False
        if strict and end.kind != "crate" and not robust(d, a, end, gone):
            return False
        gone.extend(targets)
        gone.extend(getattr(t, "cluster", []) for t in targets)
        for t in targets:
            gone.extend(getattr(t, "cluster", []))
        gone.extend(b for b in d.bodies if b.kind in ("crate", "glass", "enemy") and getattr(b, "lane", None) == a)
    return True


# ---------------------------------------------------------------- output


def plist(d, weapons):
    rows = []
    rx, ry = d.role
    rows.append(("01", rx, ry, 0))
    for b in d.bodies:
        y = getattr(b, "anchor_y", b.y)
        rows.append((b.code, b.x, y, b.angle))
    for fx, fy in getattr(d, "flags", []):
        rows.append(("08", fx, fy, 0))
    for k in weapons:
        rows.append(("02%d" % k, 0, 0, 0))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "\t<key>element</key>", "\t<array>"]
    for code, x, y, a in rows:
        out += ["\t\t<dict>", "\t\t\t<key>id</key>", "\t\t\t<string>%s</string>" % code,
                "\t\t\t<key>px</key>", "\t\t\t<string>%d</string>" % int(round(x)),
                "\t\t\t<key>py</key>", "\t\t\t<string>%d</string>" % int(round(y)),
                "\t\t\t<key>angle</key>", "\t\t\t<string>%d</string>" % int(a), "\t\t</dict>"]
    out += ["\t</array>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def snap(d):
    """Whole points, as the file stores them, keeping every goal on its support."""
    for b in d.bodies:
        ay = getattr(b, "anchor_y", None)
        if ay is not None:
            shift = round(ay) - ay
            b.anchor_y = round(ay)
            b.y += shift
        else:
            shift = round(b.y) - b.y
            b.y = round(b.y)
        b.x = round(b.x)
    d.role = (round(d.role[0]), round(d.role[1]))
    # a goal sits on its ledge: move the ledge with it (both whole points) and lift a goal that
    # would sink into it
    for b in d.bodies:
        ledge = getattr(b, "ledge", None)
        if ledge is None:
            continue
        ledge.x = b.x
        ledge.y = math.floor(b.box[1] - ledge.h / 2 + 1e-9)
    for b in d.bodies:
        if b.kind in ("cage", "tnt") and abs(b.box[1] - G.Y_MIN) < 1.1:
            b.y = 53
        elif b.kind in ("wood", "stone", "iron", "crate") and b.box[1] < G.Y_MIN:
            b.y = math.ceil(G.Y_MIN + b.h / 2)


# ---------------------------------------------------------------- proving a draft


def solve_throws(sim, path, d, stage, level):
    """Refines each planned aim in the simulator: the plan's own play says what each throw should
    leave behind (score, cages left); each aim moves to the middle of the run of aims (0.25 degrees
    apart, earlier throws kept) that leaves exactly that."""
    rx, ry = d.role
    plan = [touch_for(rx, ry, a) for a in d.throws]
    if any(t is None for t in plan):
        return None
    aims = []
    last = len(d.throws) - 1

    def outcome(throws):
        res = sim.run(path, stage, level, throws, frames=6000)
        if res is None:
            return None
        left = res["remaining"]
        return (res["score"], left["companions"], left["barriers"], left["enemies"], left["explosives"],
                res["result"] == "won")

    def gain(a, want):
        t = touch_for(rx, ry, a)
        if t is None:
            return False
        return outcome([touch_for(rx, ry, x) for x in aims] + [t]) == want

    for i, a in enumerate(d.throws):
        want = outcome(plan[: i + 1])
        if want is None or (i == last and not want[-1]):
            return None
        best_a = None
        for k in (0, -2, 2, -4, 4, -6, 6, -8, 8):
            if gain(a + k * 0.25, want):
                best_a = a + k * 0.25
                break
        if best_a is None:
            return None
        lo = hi = 0
        while lo > -16 and gain(best_a + (lo - 1) * 0.25, want):
            lo -= 1
        while hi < 16 and gain(best_a + (hi + 1) * 0.25, want):
            hi += 1
        aims.append(best_a + (lo + hi) / 2 * 0.25)
    return aims


def window_ok(sim, path, stage, level, role, throws, turn=0.8):
    rx, ry = role
    for i in range(len(throws)):
        for sign in (-1, 1):
            for step in (0.2, 0.4, 0.6, turn):
                t = list(throws)
                a = angle_of(rx, ry, t[i]) + sign * step
                t[i] = touch_for(rx, ry, a)
                if t[i] is None:
                    return False
                res = sim.run(path, stage, level, t)
                if not res or res["result"] != "won" or res["stars"] != 3:
                    return False
    return True


def naive_play(sim, path, stage, level, d, weapons):
    """Each weapon aimed straight at the nearest goal left (bombs and stabs on the lower arc)."""
    rx, ry = d.role
    goals = sorted([b for b in d.bodies if b.kind in ("cage", "tnt", "enemy")],
                   key=lambda b: math.hypot(b.x - rx, b.y - ry))
    throws = []
    res = None
    left = list(goals)
    last_caged = None
    for k in weapons:
        if not left:
            break
        g = left[0]
        if k in (2, 3):
            a = G.ballistic_angle(rx, ry, g.x, g.y, False)
            a = math.degrees(a) if a is not None else (45.0 if g.x > rx else 135.0)
        else:
            a = math.degrees(math.atan2(g.y - ry, g.x - rx))
        t = touch_for(rx, ry, a)
        if t is None:
            t = (rx + 25, 36)
        throws.append(t)
        res = sim.run(path, stage, level, throws)
        if res is None:
            return 0
        if res["result"] == "won":
            return res["stars"]
        caged = res["remaining"]["companions"] + res["remaining"]["enemies"] + res["remaining"]["explosives"]
        if last_caged is None or caged < last_caged:
            left.pop(0)
        last_caged = caged
    return res["stars"] if res and res["result"] == "won" else 0


def prove(job):
    """Drafts a level until one passes; returns the best draft's file text, solution and figures."""
    args, stage, level, tries = job
    load_thresholds(args.sim)
    sim = Sim(args.sim, args.resources)
    element, _ = block_of(stage, level)
    workdir = tempfile.mkdtemp(prefix="levelgen-")
    path = os.path.join(workdir, "level%d%02d.plist" % (stage, level))
    best = None
    started = time.time()
    log = []
    for attempt in range(tries):
        if time.time() - started > args.budget:
            break
        seed = stage * 1000003 + level * 10007 + attempt + args.seed * 7919
        # half the time gone without a draft that plays: fall back on plain ones
        d = draft(stage, level, seed, plain=best is None and time.time() - started > args.budget / 2)
        if d is None:
            log.append("nodraft")
            continue
        snap(d)
        mirror = stage * 60 + level >= 50 and random.Random(seed).random() < 0.3
        if mirror:
            mirrored(d)
            if any(G.box_hits_sky(stage, b.box) for b in d.bodies):
                mirrored(d)
                mirror = False
        weapons = d.kinds + [0] * d.spare
        if len(weapons) > MAX_WEAPONS:
            continue
        text = plist(d, weapons)
        with open(path, "w") as fh:
            fh.write(text)
        if not sim.rests(path, stage, level):
            log.append("moves")
            continue
        aims = solve_throws(sim, path, d, stage, level)
        if aims is None:
            log.append("unsolved")
            continue
        rx, ry = d.role
        throws = [touch_for(rx, ry, a) for a in aims]
        res = sim.run(path, stage, level, throws)
        if res and res["result"] == "won":
            throws = throws[:res["thrown"]]
        if not res or res["result"] != "won" or res["stars"] != 3 or res["score"] < d.target * 1000:
            log.append("plan %r" % ((res and (res["result"], res["score"], d.target)),))
            continue
        seeds_ok = all(
            (lambda r: r and r["result"] == "won" and r["stars"] == 3 and r["score"] == res["score"])(
                sim.run(path, stage, level, throws, seed=s)) for s in range(2, 11))
        if not seeds_ok:
            log.append("seeds")
            continue
        if not window_ok(sim, path, stage, level, d.role, throws):
            log.append("window")
            continue
        naive = naive_play(sim, path, stage, level, d, weapons)
        win, three = random_play(sim, path, stage, level, d.role, len(weapons), 64, left=not mirror,
                                 give_up=(0.60, 0.15) if best and best[0][0] else (1.0, 1.0))
        # every goal the draft misses; a draft that misses none is what the tool is after, and the
        # others are kept only for want of one (they still stand, rest and win)
        missed = []
        if stage * 60 + level >= 20 and naive == 3:
            missed.append("naive three stars")
        uses, last_free = trace_uses(res)
        if not teaches(element, uses, getattr(d, "waits", False)):
            missed.append("does not use %s" % element)
        # where every win reaches the top mark, random play may hardly ever win, and no breather
        always_three = 2 * sum(1 for b in d.bodies if b.kind == "cage") >= d.target
        if always_three and win > 0.03:
            missed.append("random wins %.2f" % win)
        breather = (win > 0.30 or three > 0.03) and not always_three
        if win > 0.60 or three > 0.15 or breather and level not in BREATHER_SLOTS:
            missed.append("random %.2f/%.2f" % (win, three))
        rebound_last = bool(last_free) if any("off" in e for e in res["events"] if e["type"] == "rebound") \
            else last_rebounds(d, aims)
        score = difficulty(len(aims), win, three, d)
        cand = {"text": text, "throws": [list(t) for t in throws], "score": res["score"], "breather": breather,
                "win": win, "three": three, "naive": naive, "difficulty": score, "rebound": rebound_last,
                "weapons": len(weapons), "attempt": attempt, "missed": missed, "waits": getattr(d, "waits", False)}
        log.append("missed %s" % missed if missed else ("breather" if breather else "good"))
        # prefer a draft that meets the goals, is no breather, then one whose last companion falls
        # to a bank shot
        key = (not missed, not breather, rebound_last, -three, -win)
        if best is None or key > best[0]:
            best = (key, cand)
        if not missed and not breather and (rebound_last or stage * 60 + level < 20) and \
                time.time() - started > args.budget / 3:
            break
    return stage, level, best[1] if best else None, log[-12:]


def last_rebounds(d, aims):
    """Whether the throw that frees the last companion rebounds before it does (read from the trace)."""
    if not d.kinds or d.kinds[-1] not in (0, 1):
        return False
    gone = [b for b in d.bodies if b.kind in ("cage", "tnt") and getattr(b, "lane", None) != d.throws[-1]]
    met, stopped = G.trace_dart(d.bodies, d.role[0], d.role[1], math.radians(aims[-1]), 8, gone)
    for b, rebounds, _ in met:
        if b is not None and b.kind in ("cage", "tnt"):
            return rebounds > 0
    return False


def difficulty(throws, win, three, d):
    """One figure for a level's weight: more throws, fewer random wins, more rebounds."""
    return round(throws * 1.0 + (1 - win) * 3 + (1 - three) * 2 + 0.5 * sum(1 for b in d.bodies if b.kind == "terrain")
                 / 4.0, 2)


def mirrored(d):
    """The same level seen from the right-hand side."""
    for b in d.bodies:
        b.x = 480 - b.x
        b.angle = -b.angle
        if b.code.startswith("06"):
            b.code = b.code[:4] + str(int(b.code[4]) ^ 1)
        if b.code.startswith("0030"):
            b.code = "0030%d" % (int(b.code[4]) ^ 1)
    if hasattr(d, "flags"):
        d.flags = [(480 - x, y) for x, y in d.flags]
    d.role = (480 - d.role[0], d.role[1])
    d.throws = [180 - a for a in d.throws]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--only", nargs="*", default=[])
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--tries", type=int, default=200)
    ap.add_argument("--budget", type=float, default=150, help="seconds of drafting per level")
    ap.add_argument("--seed", type=int, default=0, help="another run of drafts (0: the first)")
    args = ap.parse_args()
    jobs = []
    for s in range(4):
        for l in range(60):
            if l in SET_PIECES:
                continue
            if args.only and "%d-%d" % (s + 1, l + 1) not in args.only and "%d" % (s + 1) not in args.only:
                continue
            jobs.append((args, s, l, args.tries))
    sol_path = os.path.join(args.out, "solutions.json")
    with open(sol_path) as fh:
        solutions = json.load(fh)
    failed = []
    report = {}
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for i, (s, l, cand, log) in enumerate(pool.map(prove, jobs)):
            key = "level%d%02d" % (s, l)
            if cand is None:
                failed.append("%d-%d" % (s + 1, l + 1))
                sys.stderr.write("\n%d-%d failed: %s\n" % (s + 1, l + 1, " | ".join(log)))
            else:
                with open(os.path.join(args.out, key + ".plist"), "w") as fh:
                    fh.write(cand["text"])
                element, first = block_of(s, l)
                entry = {"throws": cand["throws"], "score": cand["score"], "stars": 3, "teaches": element}
                if cand.get("waits"):
                    entry["waits"] = [0.0] * len(cand["throws"])
                if first:
                    entry["first"] = True
                if cand["breather"] and l in BREATHER_SLOTS:
                    entry["breather"] = True
                solutions[key] = entry
                report[key] = {k: cand[k] for k in ("win", "three", "naive", "difficulty", "rebound", "weapons",
                                                    "missed")}
                with open(sol_path, "w") as fh:
                    json.dump({k: solutions[k] for k in sorted(solutions)}, fh, indent=1)
                    fh.write("\n")
            sys.stderr.write("\r[%d/%d] %d-%d %s   " % (i + 1, len(jobs), s + 1, l + 1, "ok" if cand else "FAILED"))
    sys.stderr.write("\n")
    with open(os.path.join(tempfile.gettempdir(), "levelgen-report.json"), "w") as fh:
        json.dump(report, fh, indent=1)
    if failed:
        print("not drafted: " + " ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
