"""The shapes of a level as the drafting tool sees them: boxes for placement, a dart tracer for aims.

Every body is reduced to an axis-aligned box (terrain and barriers are only ever placed at 0 or 90
degrees) or a circle. The tracer follows a dart (a point on a path widened by the dart's radius)
through straight flight and mirror rebounds, the way the game's constant-speed darts fly until a
body moves: good enough to find lanes, which the simulator then proves.
"""
import math

X_MIN, X_MAX, Y_MIN, Y_MAX = 10.0, 470.0, 35.0, 310.0
DART_R = 4.0
BALLISTIC_V = 320.0  # 10 m/s in points
GRAVITY = 320.0  # 10 m/s^2 in points

TERRAIN_RECT = {0: (20, 20), 1: (60, 14), 3: (20, 40), 5: (40, 20), 6: (60, 20), 7: (80, 20), 8: (100, 20),
                9: (16, 40), 10: (16, 60), 11: (16, 80), 13: (76, 20)}
BARRIER = {(0, 0): (35, 35), (0, 3): (18, 36), (0, 4): (36, 18), (1, 0): (80, 15), (1, 1): (60, 15),
           (1, 2): (33, 33), (1, 4): (35, 35), (1, 5): (25, 25), (2, 0): (15, 80), (2, 1): (15, 60),
           (2, 3): (8, 52), (2, 4): (8, 68), (3, 5): (20, 20)}
# enemy type -> (body half width, bottom below the position, top above it)
ENEMY_BODY = {0: (8, 28, 8), 1: (8, 28, 8), 2: (12, 18, 6), 3: (9, 24, 8)}
ROLE_BOTTOM = 25  # the character's feet are 25 points below its position
# enemy type -> the picture's half width, and how far it reaches below and above the position
ENEMY_PICTURE = {0: (20, 28, 22), 1: (20, 28, 22), 2: (16, 18, 7), 3: (15, 25, 10)}
CAGE_HALF = 17.5

# Big pictures of each stage's sky (centre x, y, radius), kept clear of every element; the stage-one
# airship sweeps a band.
SKY = {
    0: [("circle", 425, 258, 30), ("box", 48, 212, 292, 258)],
    1: [],
    2: [("circle", 390, 255, 34)],
    3: [("circle", 135, 250, 28), ("box", 97, 237, 173, 263)],
}


SLOPE_VERTICES = {
    0: [(2, 16), (28, 2), (28, 18), (2, 36)], 1: [(2, 2), (28, 16), (28, 36), (2, 18)],
    2: [(4, 26), (42, 4), (42, 20), (4, 46)], 3: [(4, 4), (42, 26), (42, 46), (4, 20)],
    4: [(4, 36), (56, 4), (56, 22), (4, 56)], 5: [(4, 4), (56, 36), (56, 56), (4, 22)],
    6: [(4, 44), (68, 4), (68, 22), (4, 64)], 7: [(4, 4), (68, 44), (68, 64), (4, 22)],
}


def slope_shape(variant):
    """A slope's vertices about its position (its picture is its vertex box with an even margin)."""
    pts = SLOPE_VERTICES[variant]
    cx = (min(p[0] for p in pts) + max(p[0] for p in pts)) / 2
    cy = (min(p[1] for p in pts) + max(p[1] for p in pts)) / 2
    return [(x - cx, y - cy) for x, y in pts]


def ray_poly(px, py, dx, dy, pts, r):
    """Entry distance of a ray into a convex polygon (counter-clockwise) grown by r, and the normal."""
    tmin, tmax, normal = -1e18, 1e18, None
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        length = math.hypot(ex, ey)
        nx, ny = ey / length, -ex / length  # outward for counter-clockwise vertices
        # the plane n.(p - a) = r
        dist = nx * (px - ax) + ny * (py - ay) - r
        denom = nx * dx + ny * dy
        if abs(denom) < 1e-12:
            if dist > 0:
                return None
            continue
        t = -dist / denom
        if denom < 0:
            if t > tmin:
                tmin, normal = t, (nx, ny)
        else:
            tmax = min(tmax, t)
    if tmin > tmax or tmax < 1e-6 or tmin < -1e-6 or normal is None:
        return None
    return tmin, normal


class Body:
    """One placed element: its code, position, angle, box and what a dart does when it meets it."""

    def __init__(self, kind, code, x, y, w, h, angle=0, circle=False, dart="bounce", role=""):
        self.kind, self.code, self.x, self.y, self.angle = kind, code, x, y, angle
        self.w, self.h, self.circle = w, h, circle
        self.dart = dart  # bounce, stop, pass
        self.role = role
        self.strength = 0
        self.poly = None  # world vertices of a slope, counter-clockwise

    @property
    def box(self):
        return (self.x - self.w / 2, self.y - self.h / 2, self.x + self.w / 2, self.y + self.h / 2)

    @property
    def top(self):
        return self.y + self.h / 2


def boxes_overlap(a, b, slack=0.5):
    return a[0] < b[2] - slack and b[0] < a[2] - slack and a[1] < b[3] - slack and b[1] < a[3] - slack


def box_hits_sky(stage, box, margin=2):
    for z in SKY[stage]:
        if z[0] == "circle":
            _, cx, cy, r = z
            nx = min(max(cx, box[0]), box[2])
            ny = min(max(cy, box[1]), box[3])
            if math.hypot(nx - cx, ny - cy) < r + margin:
                return True
        elif boxes_overlap(box, (z[1] - margin, z[2] - margin, z[3] + margin, z[4] + margin), 0):
            return True
    return False


def ray_box(px, py, dx, dy, box, r):
    """Entry distance of a ray into a box widened by r, and the normal of the face it enters."""
    x0, y0, x1, y1 = box[0] - r, box[1] - r, box[2] + r, box[3] + r
    tmin, tmax, normal = -1e18, 1e18, None
    for p, d, lo, hi, n_lo, n_hi in ((px, dx, x0, x1, (-1, 0), (1, 0)), (py, dy, y0, y1, (0, -1), (0, 1))):
        if abs(d) < 1e-12:
            if p < lo or p > hi:
                return None
            continue
        t1, t2 = (lo - p) / d, (hi - p) / d
        n1, n2 = n_lo, n_hi
        if t1 > t2:
            t1, t2, n1, n2 = t2, t1, n2, n1
        if t1 > tmin:
            tmin, normal = t1, n1
        tmax = min(tmax, t2)
    if tmin > tmax or tmax < 1e-6 or tmin < -1e-6:
        return None
    return tmin, normal


def ray_circle(px, py, dx, dy, cx, cy, rad):
    fx, fy = px - cx, py - cy
    b = fx * dx + fy * dy
    c = fx * fx + fy * fy - rad * rad
    disc = b * b - c
    if disc < 0 or c < 0:
        return None
    t = -b - math.sqrt(disc)
    if t < 1e-6:
        return None
    hx, hy = px + dx * t - cx, py + dy * t - cy
    n = math.hypot(hx, hy)
    return t, (hx / n, hy / n)


def trace_dart(bodies, x, y, angle, rebounds=8, gone=(), length=6000.0):
    """Where a dart thrown from (x, y) along angle (radians) goes: the bodies it meets in order as
    (body, rebounds before, point) and whether it ends on a body that stops it."""
    dx, dy = math.cos(angle), math.sin(angle)
    met = []
    done = 0
    travelled = 0.0
    passed = set()
    walls = (X_MIN + DART_R, Y_MIN + DART_R, X_MAX - DART_R, Y_MAX - DART_R)
    while travelled < length:
        best, best_n, best_b = 1e18, None, None
        # the frame, from the inside
        for t, n in (((walls[0] - x) / dx if dx < 0 else 1e18, (1, 0)),
                     ((walls[2] - x) / dx if dx > 0 else 1e18, (-1, 0)),
                     ((walls[1] - y) / dy if dy < 0 else 1e18, (0, 1)),
                     ((walls[3] - y) / dy if dy > 0 else 1e18, (0, -1))):
            if 1e-6 < t < best:
                best, best_n, best_b = t, n, None
        for b in bodies:
            if b in gone or b.dart == "none":
                continue
            if b.poly:
                hit = ray_poly(x, y, dx, dy, b.poly, DART_R)
            else:
                hit = ray_circle(x, y, dx, dy, b.x, b.y, b.w / 2 + DART_R) if b.circle else \
                    ray_box(x, y, dx, dy, b.box, DART_R)
            if hit is None:
                continue
            t, n = hit
            if b.dart == "pass":
                continue
            if t < best:
                best, best_n, best_b = t, n, b
        # sensors crossed on the way
        for b in bodies:
            if b.dart != "pass" or b in gone or b in passed:
                continue
            hit = ray_box(x, y, dx, dy, b.box, DART_R)
            if hit and hit[0] < best:
                passed.add(b)
                met.append((b, done, (x + dx * hit[0], y + dy * hit[0])))
        x, y = x + dx * best, y + dy * best
        travelled += best
        if best_b is not None:
            met.append((best_b, done, (x, y)))
            if best_b.dart == "stop":
                return met, True
        nx, ny = best_n
        dot = dx * nx + dy * ny
        dx, dy = dx - 2 * dot * nx, dy - 2 * dot * ny
        if best_b is None:
            met.append((None, done, (x, y)))
        done += 1
        if done >= rebounds:
            break
    return met, False


def dart_path(bodies, x, y, angle, gone=(), rebounds=8):
    """The polyline a dart follows up to where it ends (for placing things on it)."""
    met, _ = trace_dart(bodies, x, y, angle, rebounds, gone)
    pts = [(x, y)]
    for b, _, p in met:
        if b is None or b.dart != "pass":
            pts.append(p)
    return pts, met


def arc_points(x, y, angle, speed=BALLISTIC_V, step=1 / 60.0, limit=4.0):
    """The points of a lob, step by step as the physics world moves it (velocity first, then
    position, 1/60 s a step). That path runs g*t*dt/2 below the exact parabola, 3 points a
    second: on a stab's long high lob, enough to miss its cage."""
    vx, vy = speed * math.cos(angle), speed * math.sin(angle)
    px, py = x, y
    t = 0.0
    pts = []
    while t < limit:
        pts.append((px, py))
        if py < Y_MIN or px < X_MIN or px > X_MAX:
            break
        vy -= GRAVITY * step
        # the half-way point too, so that a thin body between two steps is not stepped over
        pts.append((px + vx * step / 2, py + vy * step / 2))
        px += vx * step
        py += vy * step
        t += step
    return pts


def arc_first(bodies, x, y, angle, gone=()):
    """The first body a thrown bomb or stab touches (or None for the frame) and where."""
    r = DART_R
    for px, py in arc_points(x, y, angle):
        if py < Y_MIN + r or px < X_MIN + r or px > X_MAX - r or py > Y_MAX - r:
            return None, (px, py)
        for b in bodies:
            if b in gone or b.dart == "none":
                continue
            bx = b.box
            if bx[0] - r <= px <= bx[2] + r and bx[1] - r <= py <= bx[3] + r:
                return b, (px, py)
    return None, (x, y)


def seg_clear(bodies, ax, ay, bx, by, ignore=(), r=DART_R):
    """No bouncing or stopping body on the straight segment (sensors do not count)."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    if length < 1e-6:
        return True
    dx, dy = dx / length, dy / length
    for b in bodies:
        if b in ignore or b.dart in ("pass", "none"):
            continue
        if b.poly:
            hit = ray_poly(ax, ay, dx, dy, b.poly, r)
        else:
            hit = ray_circle(ax, ay, dx, dy, b.x, b.y, b.w / 2 + r) if b.circle else ray_box(ax, ay, dx, dy, b.box, r)
        if hit and hit[0] < length:
            return False
    return True


def ballistic_angle(rx, ry, tx, ty, high):
    """The launch angle (radians) of a lob from (rx, ry) through (tx, ty); None when out of reach."""
    dx, dy = tx - rx, ty - ry
    v2 = BALLISTIC_V * BALLISTIC_V
    sign = 1 if dx >= 0 else -1
    dx = abs(dx)
    disc = v2 * v2 - GRAVITY * (GRAVITY * dx * dx + 2 * dy * v2)
    if disc < 0 or dx < 1:
        return None
    root = math.sqrt(disc)
    a = math.atan((v2 + root) / (GRAVITY * dx) if high else (v2 - root) / (GRAVITY * dx))
    return a if sign > 0 else math.pi - a
