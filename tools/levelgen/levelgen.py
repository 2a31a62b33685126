#!/usr/bin/env python3
"""Drafts Vexmoor's 240 level files and a first solution for each, then proves them with vexmoor-sim.

Every level is a fan of "lanes" from the character: straight lines a dart (or arcs a bomb or stab)
follows to a cage. Enemies and glass sit on lanes, decoration (wood, stone, iron, terrain, guns,
rotary boards) stays clear of them, explosives free the cages around them. Each level's content is
sized so that the planned play reaches the level's top star threshold exactly; the spare weapons
make up the difference. A draft is kept only when the runner wins it with every throw turned
0.5 degrees either way; otherwise the next seed is tried.

With --polish, `vexmoor-sim solve` then refines every planned play (starting from the plan, it
keeps the widest safe aim near each throw) and the solver's answer is what solutions.json stores.

usage: levelgen.py --sim PATH --resources DIR --out DIR [--only S-L ...] [--jobs N] [--polish]
"""
import argparse
import json
import math
import os
import random
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

# Star thresholds (thousands): t2/t3 for levels 1..60 of each stage.
THRESHOLDS = [
    "3/4 6/7 7/10 9/10 12/13 9/10 14/15 10/13 12/13 11/12 11/12 10/13 13/16 12/13 6/7 14/15 13/17 20/21 9/10 18/19 "
    "20/23 9/12 14/17 16/19 6/7 5/8 2/3 6/7 5/6 2/3 11/12 10/13 5/8 6/7 11/14 6/7 10/11 8/9 9/10 11/12 10/13 6/7 "
    "6/7 6/9 21/25 5/6 8/9 5/6 3/4 10/14 10/13 6/7 1/2 9/10 5/6 9/10 3/4 16/17 1/2 9/10",
    "3/4 7/10 9/10 10/13 13/16 10/13 8/11 9/12 9/12 10/13 10/13 7/8 17/20 16/19 13/16 22/25 15/18 4/7 10/13 16/19 "
    "13/16 10/13 3/4 7/10 3/4 6/9 25/28 9/12 7/10 9/12 13/16 11/12 13/16 17/20 4/5 8/11 5/6 10/13 10/13 10/13 9/12 "
    "14/15 20/23 2/3 30/33 21/22 9/10 7/10 10/13 8/11 6/9 8/9 10/13 6/9 8/11 8/11 10/13 12/15 12/15 9/12",
    "9/10 7/10 10/13 13/16 27/30 22/25 15/18 9/12 11/14 20/23 10/13 6/9 13/16 15/18 13/16 8/11 9/12 8/11 11/14 "
    "19/22 5/6 12/15 6/9 10/13 13/16 33/36 9/12 16/19 22/25 14/17 12/15 9/12 12/15 12/15 16/19 15/18 11/14 5/8 "
    "11/14 12/15 10/13 9/12 4/7 25/28 10/13 9/12 9/12 13/16 9/12 11/14 24/27 17/20 12/15 6/9 13/16 22/25 14/17 6/9 "
    "12/15 4/5",
    "6/7 5/6 6/9 6/7 6/7 3/4 6/10 19/25 3/4 12/13 10/13 6/8 5/6 6/7 12/13 7/10 15/19 9/12 16/22 7/10 21/24 7/10 "
    "8/11 4/7 15/22 7/11 6/8 6/7 10/13 9/12 23/20 26/23 21/18 18/15 19/16 16/13 9/8 22/19 12/9 21/18 12/9 28/25 "
    "24/21 19/16 31/28 16/15 16/15 15/12 18/15 23/20 44/41 13/10 16/13 22/19 19/16 11/10 18/17 16/13 25/22 18/17",
]

FLOOR = 35.0
X_MIN, X_MAX, Y_MIN, Y_MAX = 10.0, 470.0, 35.0, 310.0
DART_R = 4.0
AIM_OFFSET = 0.14 * 160  # the target mark sits this far up and left of the finger at 160 dpi
BALLISTIC_V = 320.0  # 10 m/s in points
GRAVITY = 320.0  # 10 m/s^2 in points


def thresholds(stage, level):
    t2, t3 = THRESHOLDS[stage].split()[level].split("/")
    return int(t2), int(t3)


# ---------------------------------------------------------------- geometry


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


class Element:
    def __init__(self, code, x, y, angle=0, radius=18.0, role="deco", lane=None):
        self.code, self.x, self.y, self.angle = code, x, y, angle
        self.radius = radius  # clearance footprint
        self.role = role
        self.lane = lane


class Path:
    """What one throw follows: a polyline from the character to its goal."""

    def __init__(self, points, kind, goal):
        self.points = points
        self.kind = kind
        self.goal = goal

    def dist(self, x, y):
        return min(
            seg_dist(x, y, *self.points[i], *self.points[i + 1]) for i in range(len(self.points) - 1)
        )


def ballistic_points(rx, ry, angle, tx):
    vx, vy = BALLISTIC_V * math.cos(angle), BALLISTIC_V * math.sin(angle)
    pts = []
    t = 0.0
    while t < 3.0:
        x, y = rx + vx * t, ry + vy * t - 0.5 * GRAVITY * t * t
        pts.append((x, y))
        if (vx > 0 and x >= tx) or (vx < 0 and x <= tx) or y < FLOOR:
            break
        t += 0.02
    return pts


def ballistic_angle(rx, ry, tx, ty, high):
    dx, dy = tx - rx, ty - ry
    v2 = BALLISTIC_V * BALLISTIC_V
    sign = 1 if dx >= 0 else -1
    dx = abs(dx)
    disc = v2 * v2 - GRAVITY * (GRAVITY * dx * dx + 2 * dy * v2)
    if disc < 0 or dx < 1:
        return None
    root = math.sqrt(disc)
    tan = (v2 + root) / (GRAVITY * dx) if high else (v2 - root) / (GRAVITY * dx)
    a = math.atan(tan)
    return a if sign > 0 else math.pi - a


# ---------------------------------------------------------------- level drafting


class Draft:
    def __init__(self, stage, level, seed):
        self.stage, self.level = stage, level
        self.rng = random.Random(seed)
        self.elements = []
        self.paths = []  # in throwing order
        self.weapons = []
        self.throws = []  # aim angles (radians) in throwing order
        self.role = (0, 0)

    # -- placement checks

    def inside(self, x, y, r):
        return X_MIN + r + 4 <= x <= X_MAX - r - 4 and Y_MIN + r + 4 <= y <= Y_MAX - r - 4

    def clear_of_elements(self, x, y, r, ignore=()):
        for e in self.elements:
            if e in ignore:
                continue
            if math.hypot(e.x - x, e.y - y) < e.radius + r + 6:
                return False
        return True

    def clear_of_paths(self, x, y, r, own=None, margin=9.0):
        for p in self.paths:
            if p is own:
                continue
            if p.dist(x, y) < r + DART_R + margin:
                return False
        return True

    def path_is_clear(self, path, allowed):
        for e in self.elements:
            if e in allowed:
                continue
            if path.dist(e.x, e.y) < e.radius + DART_R + 9.0:
                return False
        return True

    def add(self, e):
        self.elements.append(e)
        return e


STAGE_TERRAIN_WALL = "00111"  # 16 x 80 upright


def features(stage, level):
    """What the level may use, by stage and position in the stage (a teaching progression)."""
    f = set(["dart"])
    if stage == 0:
        steps = [(2, "glass"), (4, "wood"), (6, "crate"), (8, "strong"), (10, "enemy"), (18, "triple"),
                 (28, "bomb"), (38, "tnt"), (50, "mirror")]
        for start, name in steps:
            if level >= start:
                f.add(name)
    else:
        f |= {"glass", "wood", "crate", "strong", "enemy", "triple", "bomb", "tnt", "mirror"}
    if stage == 1:
        for start, name in [(0, "stone"), (6, "iron"), (12, "rotary"), (20, "gun"), (28, "terrain"),
                            (36, "slope")]:
            if level >= start:
                f.add(name)
    if stage >= 2:
        f |= {"stone", "iron", "rotary", "gun", "terrain", "slope"}
    if stage == 2:
        for start, name in [(0, "shield"), (8, "cover"), (16, "patrol"), (26, "stab"), (36, "chain")]:
            if level >= start:
                f.add(name)
    if stage == 3:
        f |= {"shield", "cover", "patrol", "stab", "chain"}
    return f


def difficulty(stage, level):
    d = level / 59.0
    if level % 10 in (4, 9):  # breathers
        d *= 0.5
    return min(1.0, 0.15 * stage + 0.7 * d)


def decompose(stage, level, f, rng):
    """Cages, enemies and spare weapons whose planned score equals the top threshold."""
    t2, t3 = thresholds(stage, level)
    target = max(t2, t3)
    gap = abs(t3 - t2)
    d = difficulty(stage, level)
    spare = 2 if d < 0.2 else 1
    if stage == 3 and gap >= 2:
        spare = rng.choice([0, 1])
    spare = min(spare, target - 2)
    rest = target - spare
    if "enemy" in f and rest >= 5:
        cages = max(1, min(rest // 2, 1 + int(d * 4) + rng.randint(0, 1)))
        enemies = (rest - 2 * cages) // 3
        left = (rest - 2 * cages) % 3
    else:
        cages, enemies, left = rest // 2, 0, rest % 2
    if left == 2:
        cages += 1
    elif left == 1:
        spare += 1
    return cages, enemies, spare


def draft(stage, level, seed):
    """One attempt; None when the layout does not fit."""
    d = Draft(stage, level, seed)
    rng = d.rng
    f = features(stage, level)
    cages, enemies, spare = decompose(stage, level, f, rng)
    diff = difficulty(stage, level)

    ry = rng.choice([60, 70, 90, 120, 150]) if stage > 0 or level > 3 else 70
    rx = rng.uniform(34, 50)
    d.role = (rx, ry)
    d.add(Element("01", rx, ry, radius=22, role="role"))

    # How the cages are reached: a list of groups, each one throw.
    groups = []  # (kind, [cages on it])
    remaining = cages
    bomb_groups = 0
    tnt_groups = 0
    while remaining > 0:
        options = ["dart"] * (2 + int(diff * 3))
        if "triple" in f and remaining >= 3:
            options += ["triple"] * 2
        if "bomb" in f and bomb_groups < 2:
            options += ["bomb"]
        if "tnt" in f and remaining >= 2 and tnt_groups < 2:
            options += ["tnt"] * 2
        if "stab" in f:
            options += ["stab"] * 2
        kind = rng.choice(options)
        if kind == "triple":
            groups.append(("triple", 3))
            remaining -= 3
        elif kind == "bomb":
            n = min(remaining, rng.randint(1, 2))
            groups.append(("bomb", n))
            remaining -= n
            bomb_groups += 1
        elif kind == "tnt":
            n = min(remaining, rng.choice([2, 2, 3]))
            groups.append(("tnt", n))
            remaining -= n
            tnt_groups += 1
        else:
            groups.append((kind, 1))
            remaining -= 1
    if len(groups) > 6:
        return None
    rng.shuffle(groups)

    # Lanes: direction angles from the character, spread over the open side.
    lo, hi = math.radians(-20 if ry > 100 else -8), math.radians(55 if ry < 100 else 40)
    lane_count = sum(3 if g[0] == "triple" else 1 for g in groups if g[0] in ("dart", "triple", "tnt"))
    lane_slots = []
    if lane_count:
        step = (hi - lo) / max(1, lane_count)
        lane_slots = [lo + step * (i + 0.5) for i in range(lane_count)]
    slot = 0
    lanes = []  # (angle, path kind) for straight lanes; triples take three adjacent slots
    for kind, n in groups:
        if kind == "triple":
            # keep the triple's spacing: 15 degrees around its centre lane
            centre = lane_slots[slot + 1] if slot + 1 < len(lane_slots) else None
            slot += 3
            lanes.append(("triple", centre, n))
        elif kind in ("dart", "tnt"):
            lanes.append((kind, lane_slots[slot], n))
            slot += 1
        else:
            lanes.append((kind, None, n))

    strong_budget = 0
    if "strong" in f:
        strong_budget = rng.randint(0, 1 + int(diff * 3)) + (1 if stage >= 2 else 0)
        if "shield" in f:
            strong_budget += 1

    # Straight lanes first: they fix where the cages stand.
    enemy_slots = []
    for kind, angle, n in lanes:
        if kind not in ("dart", "triple", "tnt") or angle is None:
            continue
        angles = [angle] if kind != "triple" else [angle, angle + math.radians(15), angle - math.radians(15)]
        for idx, a in enumerate(angles):
            jitter = math.radians(rng.uniform(-3, 3)) if kind != "triple" else 0.0
            a += jitter
            ok = place_straight_lane(d, a, kind if kind != "triple" else ("triple%d" % idx), rng, n, f,
                                     strong_budget if kind == "dart" else 0)
            if ok is None:
                return None
            lane_path, strong_used = ok
            strong_budget -= strong_used
            enemy_slots.append(lane_path)
        if kind == "triple":
            d.weapons.append(1)
            d.throws.append(angles[0])
        else:
            for _ in range(getattr(d.paths[-1], "hits", 1)):
                d.weapons.append(0)
                d.throws.append(d.paths[-1].angle)
        # throws appended in lane order; bombs/stabs follow
    for kind, angle, n in lanes:
        if kind not in ("bomb", "stab"):
            continue
        if place_arc(d, kind, n, rng, f) is None:
            return None

    # Enemies on the straight lanes, between the character and the goal.
    placed = 0
    tries = 0
    straight = [p for p in enemy_slots]
    while placed < enemies and tries < 400 and straight:
        tries += 1
        p = rng.choice(straight)
        (ax, ay), (bx, by) = p.points[0], p.points[-1]
        length = math.hypot(bx - ax, by - ay)
        t = rng.uniform(70, length - 50) / length if length > 130 else None
        if t is None:
            continue
        etype = rng.choice(enemy_types(f))
        # a shield takes one more hit and a cover another: only where the lane is thrown that often
        if etype[1] >= 1 and getattr(p, "hits", 1) < etype[1] + 1:
            etype = (rng.choice([1, 2, 3]), 0)
        off = {1: 10, 2: 6, 3: 8}[etype[0]]
        ex, ey = ax + (bx - ax) * t, ay + (by - ay) * t + off
        if not d.inside(ex, ey - off, 14):
            continue
        if not d.clear_of_elements(ex, ey - off, 14):
            continue
        if not d.clear_of_paths(ex, ey - off, 14, own=p):
            continue
        mirrored = 1 if bx < ax else 0  # face the character
        mirrored = 1 - mirrored
        code = "06%d%d%d" % (etype[0], etype[1], mirrored)
        d.add(Element(code, ex, ey, radius=16, role="enemy", lane=p))
        placed += 1
    # The rest near explosives and bomb targets: the blast takes them.
    spots = [e for e in d.elements if e.role == "tnt"] + [p.goal for p in d.paths if p.kind == 2]
    tries = 0
    while placed < enemies and spots and tries < 300:
        tries += 1
        c = rng.choice(spots)
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(40, 58)
        etype = rng.choice([(1, 0), (2, 0), (3, 0)] + ([(1, 2)] if "cover" in f else []))
        off = {1: 10, 2: 6, 3: 8}[etype[0]]
        ex, ey = c.x + math.cos(a) * r, c.y + math.sin(a) * r
        if not d.inside(ex, ey, 14) or not d.clear_of_elements(ex, ey, 14) or not d.clear_of_paths(ex, ey, 16):
            continue
        d.add(Element("06%d%d%d" % (etype[0], etype[1], 1), ex, ey + off, radius=16, role="enemy"))
        placed += 1
    if placed < enemies:
        spare += 3 * (enemies - placed)

    if "patrol" in f and rng.random() < 0.5 + diff * 0.4:
        place_patrol(d, rng)

    place_decoration(d, f, rng, diff)

    d.weapons += [0] * spare
    d.spare = spare
    return d


def enemy_types(f):
    types = [(1, 0), (2, 0), (3, 0)]
    if "shield" in f:
        types += [(1, 1)] * 3
    if "cover" in f:
        types += [(1, 2)] * 2
    return types


def place_straight_lane(d, angle, kind, rng, n, f, strong_budget):
    rx, ry = d.role
    ca, sa = math.cos(angle), math.sin(angle)
    # longest length that stays inside the field with room for the goal
    crate_lane = kind == "dart" and "crate" in f and ry <= 70 and rng.random() < 0.45
    for _ in range(30):
        length = rng.uniform(200, 420)
        gx, gy = rx + ca * length, ry + sa * length
        if crate_lane:
            # a cage on the floor behind a crate: the first dart only breaks the crate
            gx, gy = rng.uniform(max(rx + 200, 240), 445), FLOOR + 18
            angle = math.atan2(gy - ry, gx - rx)
            ca, sa = math.cos(angle), math.sin(angle)
            length = math.hypot(gx - rx, gy - ry)
        if not d.inside(gx, gy, 26):
            continue
        if kind == "tnt":
            ok = place_tnt_goal(d, gx, gy, angle, n, rng, f)
            if ok is None:
                continue
            path = Path([(rx, ry), (gx, gy)], 0, ok)
            path.angle = angle
            if not d.path_is_clear(path, allowed=ok.cluster + [ok, d.elements[0]]):
                for e in ok.cluster + [ok]:
                    d.elements.remove(e)
                continue
            d.paths.append(path)
            return path, 0
        if not d.clear_of_elements(gx, gy, 25):
            continue
        if not d.clear_of_paths(gx, gy, 25):
            continue
        path = Path([(rx, ry), (gx, gy)], 0, None)
        path.angle = angle
        if not d.path_is_clear(path, allowed=[d.elements[0]]):
            continue
        strength = 0
        if strong_budget > 0 and rng.random() < (0.8 if "shield" in f else 0.5):
            strength = 2 if "cover" in f and strong_budget > 1 and rng.random() < 0.5 else 1
        crate = None
        if crate_lane:
            t = rng.uniform(0.6, 0.75)
            cx = rx + ca * length * t
            cy = FLOOR + 16.5 + 0.5
            if not d.clear_of_elements(cx, cy, 20) or not d.clear_of_paths(cx, cy, 20):
                continue
            crate = Element("0312", cx, cy, radius=20, role="crate")
        cage = d.add(Element("05%d" % strength, gx, gy, radius=25, role="cage"))
        path.goal = cage
        path.hits = strength + 1
        if crate:
            d.add(crate)
            path.hits += 1
        # glass pane or crate in front of the cage
        if "glass" in f and rng.random() < 0.45:
            t = rng.uniform(0.55, 0.8)
            px, py = rx + ca * length * t, ry + sa * length * t
            if d.clear_of_elements(px, py, 20) and d.clear_of_paths(px, py, 20):
                d.add(Element("0300" if rng.random() < 0.6 else "0303", px, py, radius=22, role="glass"))
        if kind.startswith("triple"):
            path.angle = angle
        if kind.startswith("triple") and kind != "triple0":
            path.side = True
        d.paths.append(path)
        return path, strength
    return None


class TntGoal(Element):
    pass


def place_tnt_goal(d, gx, gy, angle, n, rng, f):
    if not d.clear_of_elements(gx, gy, 25) or not d.clear_of_paths(gx, gy, 25):
        return None
    tnt = TntGoal("07", gx, gy, radius=25, role="tnt")
    tnt.cluster = []
    d.add(tnt)
    centre = tnt
    if "chain" in f and rng.random() < 0.6:
        # a second explosive the first one sets off
        for _ in range(20):
            a = angle + rng.choice([-1, 1]) * rng.uniform(0.6, 1.6)
            cx, cy = gx + math.cos(a) * 62, gy + math.sin(a) * 62
            if d.inside(cx, cy, 22) and d.clear_of_elements(cx, cy, 22) and d.clear_of_paths(cx, cy, 22):
                link = d.add(Element("07", cx, cy, radius=25, role="tnt"))
                tnt.cluster.append(link)
                centre = link
                break
    for _ in range(n):
        for _ in range(40):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(48, 62)
            cx, cy = centre.x + math.cos(a) * r, centre.y + math.sin(a) * r
            if not d.inside(cx, cy, 22):
                continue
            if not d.clear_of_elements(cx, cy, 20):
                continue
            if not d.clear_of_paths(cx, cy, 22):
                continue
            # keep it off the line to the explosive
            rx, ry = d.role
            if seg_dist(cx, cy, rx, ry, gx, gy) < 34:
                continue
            tnt.cluster.append(d.add(Element("050", cx, cy, radius=25, role="cage")))
            break
        else:
            for e in tnt.cluster + [tnt]:
                d.elements.remove(e)
            return None
    return tnt


def place_arc(d, kind, n, rng, f):
    rx, ry = d.role
    for _ in range(60):
        tx = rng.uniform(max(rx + 140, 180), 440)
        ty = FLOOR + 18 + rng.choice([0, 0, 40, 80])
        if not d.inside(tx, ty, 22):
            continue
        high = rng.random() < 0.5
        a = ballistic_angle(rx, ry, tx, ty, high)
        if a is None:
            continue
        pts = ballistic_points(rx, ry, a, tx)
        if max(p[1] for p in pts) > Y_MAX - 12:
            continue
        if not d.clear_of_elements(tx, ty, 25) or not d.clear_of_paths(tx, ty, 25):
            continue
        path = Path(pts, 2 if kind == "bomb" else 3, None)
        if not d.path_is_clear(path, allowed=[d.elements[0]]):
            continue
        cage = Element("050", tx, ty, radius=25, role="cage")
        extra = []
        if kind == "bomb" and n > 1:
            for _ in range(30):
                cx = tx + rng.choice([-1, 1]) * rng.uniform(40, 50)
                cy = ty
                if d.inside(cx, cy, 22) and d.clear_of_elements(cx, cy, 20) and d.clear_of_paths(cx, cy, 22) \
                        and path.dist(cx, cy) > 30:
                    extra.append(Element("050", cx, cy, radius=25, role="cage"))
                    break
            else:
                continue
        d.add(cage)
        for e in extra:
            d.add(e)
        # a wall between the character and the cage makes the lob the only way
        wall = None
        if rng.random() < 0.7:
            wx = rx + (tx - rx) * rng.uniform(0.45, 0.7)
            code, h = ("00111", 80) if "terrain" in f and rng.random() < 0.5 else ("0310", 80)
            angle = 90 if code == "0310" else 0
            wy = FLOOR + h / 2 + (0.5 if code == "0310" else 0)
            wall = Element(code, wx, wy, angle=angle, radius=0, role="wall")
            top = FLOOR + h + DART_R + 8
            # the arc must pass well above the wall
            above = all(p[1] > top + 4 for p in pts if abs(p[0] - wx) < 14)
            if above and d.clear_of_paths(wx, wy, 12) and all(
                    abs(e.x - wx) > 30 or e.y > FLOOR + h + 30 for e in d.elements):
                wall.radius = 10
                wall.box = (16, h)
                d.add(wall)
        path.goal = cage
        path.angle = a
        path.hits = 1
        d.paths.append(path)
        d.weapons.append(2 if kind == "bomb" else 3)
        d.throws.append(a)
        return path
    return None


def place_patrol(d, rng):
    for _ in range(30):
        y = rng.uniform(120, 280)
        x0 = rng.uniform(200, 300)
        x1 = x0 + rng.uniform(70, 140)
        if x1 > 450:
            continue
        ok = all(d.clear_of_elements(x, y, 16) for x in (x0, (x0 + x1) / 2, x1))
        if not ok:
            continue
        code = rng.choice(["06001", "06211", "06311"])
        d.add(Element(code, (x0 + x1) / 2, y + 10, radius=16, role="patrol"))
        d.add(Element("08", x0 - 22, y + 10, radius=8, role="flag"))
        d.add(Element("08", x1 + 22, y + 10, radius=8, role="flag"))
        return


def place_decoration(d, f, rng, diff):
    """Scenery on the floor and in the air, always clear of every throw's path."""
    wants = []
    if "wood" in f:
        wants += [("0310", 80, 15), ("0311", 60, 15), ("0314", 35, 35), ("0315", 25, 25)]
    if "crate" in f:
        wants += [("0312", 33, 33)]
    if "stone" in f:
        wants += [("0320", 15, 80), ("0321", 15, 60), ("0323", 8, 52)]
    if "iron" in f:
        wants += [("0335", 20, 20)]
    count = rng.randint(1, 3 + int(diff * 3)) if wants else 0
    for _ in range(count):
        code, w, h = rng.choice(wants)
        for _ in range(30):
            x = rng.uniform(90, 450)
            y = FLOOR + h / 2 + 0.5
            r = max(w, h) / 2 + 2
            if not d.inside(x, y, 0) or x - w / 2 < X_MIN + 2 or x + w / 2 > X_MAX - 2:
                continue
            if d.clear_of_elements(x, y, r) and d.clear_of_paths(x, y, r, margin=12):
                d.add(Element(code, x, y, radius=r, role="deco"))
                break
    if "glass" in f and rng.random() < 0.5:
        for _ in range(20):
            x, y = rng.uniform(120, 440), rng.uniform(120, 290)
            if d.inside(x, y, 20) and d.clear_of_elements(x, y, 22) and d.clear_of_paths(x, y, 22, margin=12):
                d.add(Element(rng.choice(["0301", "0302", "0304"]), x, y, radius=22, role="deco"))
                break
    if "terrain" in f and rng.random() < 0.6:
        for _ in range(20):
            x, y = rng.uniform(140, 440), rng.uniform(130, 280)
            if d.inside(x, y, 32) and d.clear_of_elements(x, y, 32) and d.clear_of_paths(x, y, 32, margin=12):
                d.add(Element(rng.choice(["00106", "00107", "00100", "00001"]), x, y, radius=32, role="deco"))
                break
    if "slope" in f and rng.random() < 0.7:
        for _ in range(20):
            v = rng.randint(0, 7)
            size = [(30, 38), (30, 38), (46, 50), (46, 50), (60, 60), (60, 60), (72, 68), (72, 68)][v]
            x = rng.uniform(100, 440)
            y = FLOOR + size[1] / 2
            r = max(size) / 2 + 4
            if d.clear_of_elements(x, y, r) and d.clear_of_paths(x, y, r, margin=12) and x + size[0] / 2 < X_MAX:
                d.add(Element("0030%d" % v, x, y, radius=r, role="deco"))
                break
    if "rotary" in f and rng.random() < 0.6:
        for _ in range(20):
            size = rng.randint(0, 1)
            r = [84, 105][size] / 2 + 6
            x, y = rng.uniform(160, 420), rng.uniform(140, 270)
            if d.inside(x, y, r) and d.clear_of_elements(x, y, r) and d.clear_of_paths(x, y, r, margin=14):
                d.add(Element("04%d%d" % (size, rng.randint(0, 1)), x, y, radius=r, role="deco"))
                break
    if "gun" in f and rng.random() < 0.5:
        for _ in range(20):
            x, y = rng.uniform(160, 440), rng.uniform(150, 280)
            if d.inside(x, y, 40) and d.clear_of_elements(x, y, 50) and d.clear_of_paths(x, y, 50, margin=14):
                d.add(Element("090%d" % rng.randint(0, 1), x, y, radius=50, role="deco"))
                break


def mirrored(d):
    """The same level seen from the right-hand side."""
    mx = lambda x: 480 - x
    for e in d.elements:
        e.x = mx(e.x)
        e.angle = -e.angle
        if e.code in ("0301", "0302"):
            e.code = "0302" if e.code == "0301" else "0301"
        if e.code.startswith("0030"):
            v = int(e.code[4])
            e.code = "0030%d" % (v ^ 1)
        if e.code.startswith("06"):
            e.code = e.code[:4] + str(int(e.code[4]) ^ 1)
    d.role = (mx(d.role[0]), d.role[1])
    d.throws = [math.pi - a for a in d.throws]


# ---------------------------------------------------------------- output


def plist(d):
    rows = []
    order = sorted(d.elements, key=lambda e: (e.code != "01", e.code.startswith("0")))
    for e in order:
        rows.append((e.code, int(round(e.x)), int(round(e.y)), int(e.angle)))
    for k in d.weapons:
        rows.append(("02%d" % k, 0, 0, 0))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "\t<key>element</key>", "\t<array>"]
    for code, x, y, a in rows:
        out += ["\t\t<dict>", "\t\t\t<key>id</key>", "\t\t\t<string>%s</string>" % code,
                "\t\t\t<key>px</key>", "\t\t\t<string>%d</string>" % x,
                "\t\t\t<key>py</key>", "\t\t\t<string>%d</string>" % y,
                "\t\t\t<key>angle</key>", "\t\t\t<string>%d</string>" % a, "\t\t</dict>"]
    out += ["\t</array>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def touch_point(role, angle):
    """The finger position whose target mark lies along `angle` from the character (default 160 dpi)."""
    rx, ry = int(round(role[0])), int(round(role[1]))
    r = 120.0
    return (round(rx + math.cos(angle) * r + AIM_OFFSET, 2), round(ry + math.sin(angle) * r - AIM_OFFSET, 2))


def sim_run(args, path, stage, level, throws):
    cmd = [args.sim, "run", "--level", path, "--stage", str(stage), "--index", str(level),
           "--resources", args.resources, "--max-frames", "20000"]
    for x, y in throws:
        cmd += ["--throw", "%g,%g" % (x, y)]
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        return None
    return json.loads(out.stdout)


def still(args, path, stage, level):
    # untouched: nothing may happen in 5 s
    cmd = [args.sim, "run", "--level", path, "--stage", str(stage), "--index", str(level),
           "--resources", args.resources, "--max-frames", "300"]
    out = json.loads(subprocess.run(cmd, capture_output=True, text=True, timeout=60).stdout)
    bad = [e for e in out["events"] if e["type"] in ("barrier_break", "enemy_kill", "companion_free", "explosion")]
    return not out["asserts"] and not bad


def build_level(job):
    args, stage, level = job
    name = "level%d%02d.plist" % (stage, level)
    path = os.path.join(args.out, name)
    t2, t3 = thresholds(stage, level)
    target = max(t2, t3) * 1000
    best = None
    limit = 3 if target < 25000 else 4
    for attempt in range(160):
        seed = stage * 100000 + level * 1000 + attempt
        d = draft(stage, level, seed)
        if d is None:
            continue
        if "mirror" in features(stage, level) and random.Random(seed).random() < 0.3:
            mirrored(d)
        with open(path, "w") as fh:
            fh.write(plist(d))
        if not still(args, path, stage, level):
            continue
        throws = [touch_point(d.role, a) for a in d.throws]
        res = sim_run(args, path, stage, level, throws)
        if not res or res["result"] != "won" or res["asserts"]:
            continue
        content = res["score"] - 1000 * res["remaining"]["weapons"]
        spare_needed = (target - content) // 1000
        used = res["thrown"]
        if spare_needed < 0 or content + 1000 * spare_needed != target:
            continue
        # rewrite with exactly the weapons the plan uses plus the spares
        d.weapons = d.weapons[:used] + [0] * spare_needed
        with open(path, "w") as fh:
            fh.write(plist(d))
        res = sim_run(args, path, stage, level, throws[:used])
        if not res or res["result"] != "won" or res["score"] != target:
            continue
        robust = True
        for i in range(used):
            for delta in (-0.5, 0.5):
                turned = list(throws[:used])
                turned[i] = touch_point(d.role, d.throws[i] + math.radians(delta))
                r2 = sim_run(args, path, stage, level, turned)
                if not r2 or r2["result"] != "won":
                    robust = False
                    break
            if not robust:
                break
        if not robust:
            continue
        sol = {"throws": [[x, y] for x, y in throws[:used]], "score": res["score"], "stars": res["stars"]}
        if best is None or spare_needed < best[0]:
            best = (spare_needed, plist(d), sol)
        if spare_needed <= limit:
            break
    if best is None:
        return (stage, level, None)
    with open(path, "w") as fh:
        fh.write(best[1])
    return (stage, level, best[2])


def role_of(path):
    text = open(path).read()
    import re
    m = re.search(r"<string>01</string>\s*<key>px</key>\s*<string>(-?\d+)</string>\s*<key>py</key>\s*"
                  r"<string>(-?\d+)</string>", text)
    return (int(m.group(1)), int(m.group(2)))


def polish(job):
    """Lets the solver refine a level's planned throws (the widest safe aim near each); kept only
    when the refined play still wins with three stars and every throw turned 0.5 degrees."""
    args, stage, level, sol = job
    path = os.path.join(args.out, "level%d%02d.plist" % (stage, level))
    cmd = [args.sim, "solve", "--level", path, "--stage", str(stage), "--index", str(level),
           "--resources", args.resources]
    for x, y in sol["throws"]:
        cmd += ["--throw", "%g,%g" % (x, y)]
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        return (stage, level, sol)
    found = json.loads(out.stdout)
    if not found["solved"] or found["stars"] != 3:
        return (stage, level, sol)
    throws = [tuple(t) for t in found["throws"]]
    res = sim_run(args, path, stage, level, throws)
    if not res or res["result"] != "won" or res["score"] != found["score"]:
        return (stage, level, sol)
    rx, ry = role_of(path)
    for i, (x, y) in enumerate(throws):
        angle = math.atan2(y + AIM_OFFSET - ry, x - AIM_OFFSET - rx)
        for delta in (-0.5, 0.5):
            turned = list(throws)
            turned[i] = touch_point((rx, ry), angle + math.radians(delta))
            r2 = sim_run(args, path, stage, level, turned)
            if not r2 or r2["result"] != "won":
                return (stage, level, sol)
    return (stage, level, {"throws": [list(t) for t in throws], "score": found["score"], "stars": 3})


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--only", nargs="*", default=[])
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--polish", action="store_true", help="let vexmoor-sim solve refine every planned play")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    jobs = []
    for s in range(4):
        for l in range(60):
            if args.only and "%d-%d" % (s + 1, l + 1) not in args.only:
                continue
            jobs.append((args, s, l))
    sol_path = os.path.join(args.out, "solutions.json")
    solutions = {}
    if os.path.exists(sol_path):
        with open(sol_path) as fh:
            solutions = json.load(fh)
    failed = []
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for i, (s, l, sol) in enumerate(pool.map(build_level, jobs)):
            key = "level%d%02d" % (s, l)
            if sol is None:
                failed.append(key)
            else:
                solutions[key] = sol
            sys.stderr.write("\r[%d/%d] %s %s   " % (i + 1, len(jobs), key, "ok" if sol else "FAILED"))
    sys.stderr.write("\n")
    if args.polish:
        pjobs = [(args, s, l, solutions["level%d%02d" % (s, l)]) for _, s, l in jobs
                 if "level%d%02d" % (s, l) in solutions]
        with ProcessPoolExecutor(max_workers=args.jobs) as pool:
            for i, (s, l, sol) in enumerate(pool.map(polish, pjobs)):
                solutions["level%d%02d" % (s, l)] = sol
                sys.stderr.write("\r[%d/%d] solver pass" % (i + 1, len(pjobs)))
        sys.stderr.write("\n")
    with open(sol_path, "w") as fh:
        json.dump({k: solutions[k] for k in sorted(solutions)}, fh, indent=1)
        fh.write("\n")
    if failed:
        print("not drafted: " + " ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
