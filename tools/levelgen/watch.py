#!/usr/bin/env python3
"""Plays levels' stored solutions in the game itself, in its window, and says which were won.

usage: watch.py [--game build/desktop/vexmoor] [--levels content/levels] [--shots DIR]
                [--window WxH] S-L [S-L ...]

Each level starts with `vexmoor --level S-L`; the stored throws of solutions.json are pressed as a
finger would press them, with the stored waits, five seconds apart. A level is won when the game
plays its win music. With --shots, a picture is taken just before each throw, a third of a second into
its flight and at the end (DIR/S-L-0.png, DIR/S-L-0-flight.png, ..., DIR/S-L-end.png), so a designer sees the play as a player does. Without a display the
game runs under xvfb-run.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

FIRST_THROW = 150       # frames: the level has come in and settled
BETWEEN_THROWS = 300    # frames: what a throw sets in motion has come to rest
AFTER_LAST = 400
HELP_CLOSE = (420, 292)  # the first level opens with its help page; this closes it


def script_for(key, entry, shots, shot_prefix):
    frame = FIRST_THROW
    lines = []
    if key == "level000":
        lines += ["100 down %d %d" % HELP_CLOSE, "102 up %d %d" % HELP_CLOSE]
    waits = entry.get("waits", [])
    for i, (x, y) in enumerate(entry["throws"]):
        frame += int(60 * (waits[i] if i < len(waits) else 0))
        if shots:
            lines.append(f"{frame - 1} shot {shot_prefix}-{i}.png")
        lines += [f"{frame} down {x} {y}", f"{frame + 2} up {x} {y}"]
        if shots:
            lines.append(f"{frame + 20} shot {shot_prefix}-{i}-flight.png")
        frame += BETWEEN_THROWS
    return lines, frame + AFTER_LAST


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default="build/desktop/vexmoor")
    ap.add_argument("--levels", default="content/levels")
    ap.add_argument("--shots")
    ap.add_argument("--window", default="480x320")
    ap.add_argument("level", nargs="+")
    args = ap.parse_args()

    solutions = json.load(open(os.path.join(args.levels, "solutions.json")))
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    runner = [] if os.environ.get("DISPLAY") else ["xvfb-run", "-a"]
    lost = 0
    for i, name in enumerate(args.level):
        try:
            stage, level = (int(p) for p in name.split("-"))
            key = "level%d%02d" % (stage - 1, level - 1)
            entry = solutions[key]
        except (ValueError, KeyError):
            sys.exit(f"watch.py: {name}: not a level with a stored solution (S-L, 1-based)")
        with tempfile.TemporaryDirectory() as work:
            prefix = os.path.abspath(os.path.join(args.shots, name)) if args.shots else ""
            lines, frames = script_for(key, entry, args.shots, prefix)
            script = os.path.join(work, "script.txt")
            with open(script, "w") as fh:
                fh.write("\n".join(lines) + "\n")
            events = os.path.join(work, "events.jsonl")
            command = runner + [args.game, "--level", name, "--frames", str(frames), "--script", script,
                                "--events", events, "--data-dir", os.path.join(work, "data"),
                                "--window", args.window]
            if args.shots:
                command += ["--screenshot", f"{prefix}-end.png"]
            run = subprocess.run(command, capture_output=True, text=True, timeout=300)
            won = os.path.exists(events) and "bg_win" in open(events).read()
        lost += not won
        status = "won" if won else ("NOT won" if run.returncode == 0 else f"exit {run.returncode}")
        print(f"[{i + 1}/{len(args.level)}] {name} {status}", flush=True)
    sys.exit(1 if lost else 0)


if __name__ == "__main__":
    if not shutil.which("xvfb-run") and not os.environ.get("DISPLAY"):
        sys.exit("watch.py: no display and no xvfb-run")
    main()
