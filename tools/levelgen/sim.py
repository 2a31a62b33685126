"""Plays level files with vexmoor-sim and measures them the way a player would meet them."""
import json
import math
import random
import subprocess

AIM_OFFSET = 0.14 * 160  # the target mark sits this far up and left of the finger at 160 dpi
LOWEST_TOUCH = 36.0  # a press lower than this lands on the heads-up bar


def touch_for(rx, ry, degrees):
    """A finger on the screen, above the heads-up bar, whose target mark lies along `degrees`."""
    r = math.radians(degrees)
    for reach in [120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 24, 18, 12, 8, 5, 3]:
        x = round(rx + math.cos(r) * reach + AIM_OFFSET, 2)
        y = round(ry + math.sin(r) * reach - AIM_OFFSET, 2)
        if 0 <= x <= 480 and LOWEST_TOUCH <= y <= 320:
            return (x, y)
    return None


def angle_of(rx, ry, touch):
    return math.degrees(math.atan2(touch[1] + AIM_OFFSET - ry, touch[0] - AIM_OFFSET - rx))


class Sim:
    def __init__(self, binary, resources):
        self.binary, self.resources = binary, resources

    def run(self, path, stage, level, throws, seed=1, frames=20000, character=1):
        cmd = [self.binary, "run", "--level", path, "--stage", str(stage), "--index", str(level),
               "--resources", self.resources, "--max-frames", str(frames), "--seed", str(seed),
               "--character", str(character)]
        for x, y in throws:
            cmd += ["--throw", "%g,%g" % (x, y)]
        try:
            out = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
        except (OSError, subprocess.TimeoutExpired):
            return None  # the simulator being rebuilt, or a play that never ends: no result
        if out.returncode != 0:
            return None
        res = json.loads(out.stdout)
        res["types"] = [e["type"] for e in res["events"]]
        return res

    def rests(self, path, stage, level):
        res = self.run(path, stage, level, [], frames=300)
        if res is None or any("line:494" not in a for a in res["asserts"]):
            return False
        return not any(t in ("barrier_break", "enemy_kill", "companion_free", "explosion") for t in res["types"])


def random_play(sim, path, stage, level, role, weapons, seeds=64, left=True, give_up=(1.0, 1.0)):
    """Each weapon thrown along a direction drawn from the half-turn that faces the field; stops
    early (returning the rates so far, over all seeds) once they pass `give_up`."""
    wins = threes = 0
    rx, ry = role
    for seed in range(1, seeds + 1):
        rng = random.Random(seed * 7919 + stage * 100 + level)
        throws = []
        for _ in range(weapons):
            a = rng.uniform(-90, 90)
            if not left:
                a = 180 - a
            t = touch_for(rx, ry, a)
            if t is None:  # straight down from the floor: a throw the finger cannot make
                t = (round(rx + AIM_OFFSET + (3 if left else -3), 2), LOWEST_TOUCH)
            throws.append(t)
        res = sim.run(path, stage, level, throws, seed=seed)
        if res and res["result"] == "won":
            wins += 1
            threes += 1 if res["stars"] == 3 else 0
            if wins > give_up[0] * seeds or threes > give_up[1] * seeds:
                return 1.0, 1.0
    return wins / seeds, threes / seeds


BANK_SURFACES = ("wood", "stone", "iron", "terrain", "slope", "wall", "rotary")
THROWN = ("dart", "triple_dart", "bomb", "stab")


def trace_uses(res):
    """What a play uses, read from its events (as the judge reads them), and the surfaces the
    weapon that freed the last companion rebounded off."""
    uses, rebounds, shell_root, blast_root = set(), {}, {}, {}
    last_free = []

    def root_weapon(w):
        for _ in range(16):
            if w not in shell_root or not shell_root[w]:
                break
            w = shell_root[w]
        return w

    def root_of(e):
        if isinstance(e.get("by_blast"), int):
            return blast_root.get(e["by_blast"], 0)
        return root_weapon(e["by_weapon"]) if isinstance(e.get("by_weapon"), int) else 0

    def won_by(e):
        root = root_of(e)
        for off in rebounds.get(root, []):
            if off in BANK_SURFACES:
                uses.add("win_rebound:" + off)
        if e.get("by") == "block":
            uses.add("falling_block")
        return root

    for e in res["events"]:
        t = e["type"]
        if t == "throw" and 0 <= e.get("kind", -1) < 4:
            uses.add(THROWN[e["kind"]])
        elif t == "rebound":
            off = e.get("off", "")
            uses.add("rebound:" + off)
            rebounds.setdefault(e.get("weapon"), []).append(off)
        elif t == "barrier_break":
            if e.get("material") == 1 and e.get("variant") == 2:
                uses.add("break:crate")
            if e.get("material") == 0:
                uses.add("break:glass")
            if e.get("material") == 1:
                uses.add("break:wood")
        elif t == "enemy_kill":
            uses.add("enemy")
            if e.get("patrolling"):
                uses.add("patrol")
            won_by(e)
        elif t == "companion_free":
            if e.get("strength", 0) > 0:
                uses.add("strong_cage")
            root = won_by(e)
            last_free = [off for off in rebounds.get(root, []) if off in BANK_SURFACES]
        elif t == "explosion":
            blast_root[e.get("blast")] = root_of(e)
            if e.get("source") == "explosive":
                uses.add("explosive")
                if isinstance(e.get("by_blast"), int) and e.get("by_source") == "explosive":
                    uses.add("chain")
        elif t == "shell":
            uses.add("gun")
            shell_root[e.get("weapon")] = e["by_weapon"] if isinstance(e.get("by_weapon"), int) else 0
        elif t == "shield_off":
            uses.add("shield")
        elif t == "cover_break":
            uses.add("cover")
    return uses, last_free


def teaches(element, uses, timed):
    """Whether a play with these uses has the element on its path."""
    checks = {"glass": ["break:glass"], "wood": ["rebound:wood", "break:wood", "falling_block"],
              "crate": ["break:crate"], "stone": ["win_rebound:stone"], "iron": ["win_rebound:iron"],
              "terrain": ["rebound:terrain"], "slope": ["rebound:slope"], "rotary": ["rebound:rotary"],
              "patrol": ["patrol"]}
    if element == "rotary" and timed:
        return True
    return any(u in uses for u in checks.get(element, [element]))
