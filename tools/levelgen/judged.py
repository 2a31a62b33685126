"""One level's figures as the judge measures them (`vexmoor-sim judge --only S-L --json`), how far
they fall short of the level goals, and the small file chores the level post-passes share."""
import argparse
import json
import os
import plistlib
import subprocess

import geometry as G


def level_options(doc):
    """The options every level post-pass takes: the simulator, its resources, the level folder
    and the levels to work on."""
    ap = argparse.ArgumentParser(description=doc.splitlines()[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--levels", default="content/levels")
    ap.add_argument("--only", nargs="+", required=True, metavar="S-L")
    return ap


def badness(f, stage, level):
    """How far a judged level is from its goals (0: every goal met), weighted so that a shortfall
    a player meets (a random win, a lost seed) counts more than a shape nit."""
    wins, three = f["random_wins"], f["random_three"]
    plays = max(1, f["random_plays"])
    lim_w, lim_t = (0.60, 0.15) if f["breather"] else (0.30, 0.03)
    if f["all_wins_three"]:
        lim_w, lim_t = 0.03, 0.03
    out = 3.0 * max(0, wins - int(lim_w * plays)) + 10.0 * max(0, three - int(lim_t * plays))
    if stage * 60 + level >= 20 and f["naive_stars"] == 3:
        out += 40
    out += 30 * (f["seed_plays"] - f["seed_three"])
    if not f["stores_waits"]:
        out += 30 * (f["wait_plays"] - f["wait_three"])
    narrow = min(f["windows"]) if f["windows"] else 16.0
    if narrow < 1.5:
        out += 20 + 40 * (1.5 - narrow)
    out += 15 * len(f["geometry"])
    if f["teaches"] and not f["taught"]:
        out += 30
    if f["first"] and f["bypasses"] > 0:
        out += 5 * f["bypasses"]
    if f["difficulty"] >= 12.0:
        out += 10 * (f["difficulty"] - 11.9)
    return out


def judge(sim, resources, levels, stage, level):
    """The judge's figures of one level, or None when it could not judge it."""
    cmd = [sim, "judge", "--levels", levels, "--only", "%d-%d" % (stage + 1, level + 1), "--json", "--jobs", "1",
           "--resources", os.path.abspath(resources)]
    try:
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    except (OSError, subprocess.TimeoutExpired):
        return None
    for line in out.stdout.splitlines():
        if line.startswith("{"):
            f = json.loads(line)
            return None if f.get("error") else f
    return None


def dart_bodies(bodies):
    """The level's bodies as the tracer sees them (what a dart passes, stops on or rebounds off)."""
    out = []
    for kind, box, code in bodies:
        if kind == "role":
            continue
        dart = "bounce"
        if kind in ("cage", "tnt", "gun") or code.startswith("0312"):
            dart = "stop"
        elif kind == "enemy" or code.startswith("030"):
            dart = "pass"
        elif kind == "rotary":
            dart = "none"
        b = G.Body(kind, code, (box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box[2] - box[0], box[3] - box[1],
                   dart=dart)
        out.append(b)
    return out


def weapon_kinds(path):
    """The kind of every weapon the level gives, in order."""
    with open(path, "rb") as fh:
        level = plistlib.load(fh)
    return [int(e["id"][2]) for e in level.get("element", []) if e["id"].startswith("02")]


def holds(sim, path, stage, level, entry):
    """The stored play still wins with three stars and its stored score."""
    res = sim.run(path, stage, level, [tuple(t) for t in entry["throws"]])
    return bool(res) and res["result"] == "won" and res["stars"] == 3 and res["score"] == entry["score"]


def write_entry(levels, name, entry):
    """Writes one level's entry into the folder's solutions.json."""
    sol_path = os.path.join(levels, "solutions.json")
    with open(sol_path) as fh:
        solutions = json.load(fh)
    solutions[name[:-len(".plist")]] = entry
    with open(sol_path, "w") as fh:
        json.dump({k: solutions[k] for k in sorted(solutions)}, fh, indent=1)
        fh.write("\n")
