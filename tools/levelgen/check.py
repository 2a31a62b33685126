#!/usr/bin/env python3
"""Checks the quick, visible goals of every level file: everything stands on something, nothing
overlaps another body, is cut by the frame or covers the sky pictures, at most five weapons, and
every stored touch lies above the heads-up bar.

usage: check.py [--levels DIR] [--only S ...]     prints one line per level with a fault
"""
import argparse
import json
import os
import plistlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as G  # noqa: E402

def bodies_of(path):
    """(kind, box, code) of every element with a body, and the weapon count."""
    with open(path, "rb") as fh:
        level = plistlib.load(fh)
    out, weapons = [], 0
    for e in level.get("element", []):
        code, x, y, angle = e["id"], int(e["px"]), int(e["py"]), int(e["angle"])
        t = code[:2]
        quarter = abs(angle) % 180 == 90
        if t == "02":
            weapons += 1
            continue
        if t == "00":
            shape, variant = int(code[2]), int(code[3:5] or 0)
            if shape == 1:
                w, h = G.TERRAIN_RECT.get(variant, (20, 20))
            elif shape == 0:
                w = h = 2 * (26 if variant == 0 else 38)
            elif shape == 2:
                w = h = 20
            else:
                pts = G.slope_shape(variant) if variant in G.SLOPE_VERTICES else [(-15, -19), (15, 19)]
                w = max(p[0] for p in pts) - min(p[0] for p in pts)
                h = max(p[1] for p in pts) - min(p[1] for p in pts)
            if quarter:
                w, h = h, w
            if angle % 90 != 0:  # a turned piece: its whole swept square
                w = h = max(w, h) * 1.42
            out.append(("terrain", (x - w / 2, y - h / 2, x + w / 2, y + h / 2), code))
        elif t == "01":
            out.append(("role", (x - 12, y - G.ROLE_BOTTOM + 0.12, x + 12, y + 25), code))
        elif t == "03":
            w, h = G.BARRIER.get((int(code[2]), int(code[3])), (0, 0))
            if (int(code[2]), int(code[3])) == (3, 4):
                w = h = 24
            if quarter:
                w, h = h, w
            out.append(("barrier", (x - w / 2, y - h / 2, x + w / 2, y + h / 2), code))
        elif t == "05":
            out.append(("cage", (x - 17.5, y - 17.5, x + 17.5, y + 17.5), code))
        elif t == "07":
            out.append(("tnt", (x - 17.5, y - 17.5, x + 17.5, y + 17.5), code))
        elif t == "06":
            kind = int(code[2])
            half, below, above = G.ENEMY_BODY.get(kind, (8, 28, 8))
            out.append(("enemy", (x - half, y - below, x + half, y + above), code))
        elif t == "09":
            out.append(("gun", (x - 15, y - 8, x + 15, y + 8), code))
        elif t == "04":
            size = [84, 105, 122, 141][int(code[2])]
            out.append(("rotary", (x - size / 2, y - size / 2, x + size / 2, y + size / 2), code))
    return out, weapons


def stands(box, others):
    if abs(box[1] - G.Y_MIN) <= 1.01:
        return True
    for kind, b, _ in others:
        if kind not in ("terrain", "barrier") or b is box:
            continue
        overlap_x = min(box[2], b[2]) - max(box[0], b[0])
        if overlap_x > 0 and abs(box[1] - b[3]) <= 1.01:
            return True
        if kind == "terrain" and overlap_x > 0 and abs(box[3] - b[1]) <= 1.01:
            return True
    return False


def faults(path, stage):
    bodies, weapons = bodies_of(path)
    out = []
    if weapons > 5:
        out.append("%d weapons" % weapons)
    for i, (kind, box, code) in enumerate(bodies):
        if kind in ("role", "enemy", "tnt", "cage") and not stands(box, bodies):
            out.append("%s %s floats" % (kind, code))
        if box[0] < G.X_MIN - 0.01 or box[2] > G.X_MAX + 0.01 or box[1] < G.Y_MIN - 0.6 or box[3] > G.Y_MAX + 0.01:
            out.append("%s %s cut by the frame" % (kind, code))
        if G.box_hits_sky(stage, box, 0):
            out.append("%s %s on the sky picture" % (kind, code))
        for kind2, box2, code2 in bodies[i + 1:]:
            if "rotary" in (kind, kind2):
                continue
            if G.boxes_overlap(box, box2, 0.6):
                out.append("%s %s overlaps %s %s" % (kind, code, kind2, code2))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--levels", default="content/levels")
    ap.add_argument("--only", nargs="*", default=[])
    args = ap.parse_args()
    with open(os.path.join(args.levels, "solutions.json")) as fh:
        solutions = json.load(fh)
    bad = 0
    for s in range(4):
        if args.only and str(s + 1) not in args.only:
            continue
        for lv in range(60):
            name = "level%d%02d" % (s, lv)
            found = faults(os.path.join(args.levels, name + ".plist"), s)
            low = [t for t in solutions.get(name, {}).get("throws", []) if t[1] < 36]
            if low:
                found.append("%d stored touches below y 36" % len(low))
            if found:
                bad += 1
                print("%d-%d: %s" % (s + 1, lv + 1, "; ".join(found[:4]) + (" ..." if len(found) > 4 else "")))
    print("%d levels with faults" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
