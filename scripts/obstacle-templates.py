#!/usr/bin/env python3
"""Writes data/templates/obstacles.json, the obstacle templates of the fourteen families.

The course is about 5.6 units wide (x from -2.81 to 2.81 at the reference screen); the craft's box
is 0.42 x 0.5. Every template leaves a way through at least 0.8 wide. Long items are placed
centred on the course, short items over the craft. bench/passability/passability.py shows how
hard the result is to fly.

Every dangerous part is drawn the same way, so that danger reads by shape and outline as well as
by colour (and in greyscale): a dark edge, a pale rim, a warm gradient body and dark warning
stripes or saw teeth over it (see looks()). Gold is a bright coin with a darker rim and the booster
a white-edged badge (data/templates/world.json), neither of them striped. Static parts are red,
moving parts orange. Safe solid parts (the crushing-wall ledges) are cool grey with a light top
edge and no stripes. Only the drawing follows from these choices: colliders keep their sizes.

Run it after changing a template: scripts/obstacle-templates.py. It prints the family lists, which
the WorldCreator of data/screens/parts/game-world.json must hold.
"""

import json
import math
import os

OUTLINE = 0.06   # the dark edge round every dangerous part, outside its collider
RIM = 0.035      # the pale line along the collider's edge, inside the dark one
STRIPE = 0.11    # width of a warning stripe
STRIPE_GAP = 0.3  # from one stripe to the next

STATIC = {"top": "#ff6170", "bottom": "#a3122c", "edge": "#1e0309", "rim": "#ffd3d8", "mark": "#2a040c9c"}
MOVING = {"top": "#ffb24a", "bottom": "#c9500a", "edge": "#221002", "rim": "#fff1d6", "mark": "#3a16009c"}
MISSILE = {"top": "#fff07a", "bottom": "#ff4216", "edge": "#260701", "rim": "#fffbe0", "mark": "#3d0a00a6"}

# The long items wait longer: they are placed further ahead and are taller. Both delays let a
# glider as slow as 3 units per second climb past the obstacle and leave it below the view
# (tests/game/world/ObstacleDataTest.cpp checks them against the slowest glider template).
LONG_LIFE = 12
SHORT_LIFE = 9

LONG_KINDS = {"Gate", "Curve", "Block", "Barrage", "SquareMaze", "SpikeMaze", "GenericMaze",
              "CircleOfDoom", "SwingBall", "OscillatorType"}


def r(v):
    return round(v, 4)


def offset_polygon(points, d):
    """Moves every edge of a convex polygon outwards by d."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    sign = 1 if area > 0 else -1
    out = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]

        def normal(a, b):
            ex, ey = b[0] - a[0], b[1] - a[1]
            length = math.hypot(ex, ey)
            return (sign * ey / length, -sign * ex / length)

        n1, n2 = normal(p0, p1), normal(p1, p2)
        bx, by = n1[0] + n2[0], n1[1] + n2[1]
        bl = math.hypot(bx, by)
        bx, by = bx / bl, by / bl
        cos_half = bx * n1[0] + by * n1[1]
        k = d / max(cos_half, 0.3)
        out.append([r(p1[0] + bx * k), r(p1[1] + by * k)])
    return out


def box_points(w, h):
    return [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]


def signed_area(points):
    n = len(points)
    return sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n)) / 2


def clip(subject, clipper):
    """The part of polygon `subject` inside the convex polygon `clipper` (Sutherland-Hodgman)."""
    if signed_area(clipper) < 0:
        clipper = clipper[::-1]
    out = list(subject)
    for i in range(len(clipper)):
        a, b = clipper[i], clipper[(i + 1) % len(clipper)]

        def inside(p):
            return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

        def cross(p, q):
            dx, dy = q[0] - p[0], q[1] - p[1]
            ex, ey = b[0] - a[0], b[1] - a[1]
            t = ((a[0] - p[0]) * ey - (a[1] - p[1]) * ex) / (dx * ey - dy * ex)
            return (p[0] + dx * t, p[1] + dy * t)

        given, out = out, []
        for j in range(len(given)):
            p, q = given[j], given[(j + 1) % len(given)]
            if inside(q):
                if not inside(p):
                    out.append(cross(p, q))
                out.append(q)
            elif inside(p):
                out.append(cross(p, q))
        if not out:
            return []
    return out


def stripes(inside, colour, angle=45):
    """Warning stripes across a convex outline, as polygon layers clipped to it."""
    d = (math.cos(math.radians(angle)), math.sin(math.radians(angle)))
    e = (-d[1], d[0])
    along = [p[0] * d[0] + p[1] * d[1] for p in inside]
    reach = max(math.hypot(*p) for p in inside) + 1
    layers = []
    k = math.floor(min(along) / STRIPE_GAP) * STRIPE_GAP + (STRIPE_GAP - STRIPE) / 2
    while k < max(along):
        band = [(d[0] * s + e[0] * t, d[1] * s + e[1] * t) for s, t in ((k, -reach), (k + STRIPE, -reach),
                                                                         (k + STRIPE, reach), (k, reach))]
        piece = clip(band, inside)
        if len(piece) >= 3 and abs(signed_area(piece)) > 1e-4:
            layers.append({"shape": "polygon", "points": [[r(x), r(y)] for x, y in piece], "fill": colour})
        k += STRIPE_GAP
    return layers


def gradient(palette):
    return {"gradient": "linear", "stops": [[0, palette["top"]], [1, palette["bottom"]]]}


def star(outer, inner, points, turn=0):
    return [((outer if i % 2 == 0 else inner) * math.cos(math.radians(turn + 180 * i / points)),
             (outer if i % 2 == 0 else inner) * math.sin(math.radians(turn + 180 * i / points))) for i in range(2 * points)]


def looks(shape, palette, order=0, stripe_angle=45):
    """How a dangerous part is drawn, so that it reads as danger by outline and pattern as well as by
    colour (and in greyscale): a dark edge outside the collider, a pale rim along the collider's
    edge, a warm gradient body with a gloss, and over it dark warning stripes (a bar, a block, a
    hexagon, a spike; across a missile) or saw teeth (a ball). One renderer per part; its own shape, the dark edge,
    is the outline a player (and the autopilot) sees."""
    kind = shape[0]
    body_look = {"fill": gradient(palette), "outline": {"color": palette["rim"], "width": RIM}, "highlight": 0.4}
    if kind == "circle":
        rad = shape[1]
        own = {"shape": "circle", "radius": r(rad + OUTLINE)}
        layers = [dict({"shape": "circle", "radius": r(rad)}, **body_look),
                  {"shape": "polygon", "points": [[r(x), r(y)] for x, y in star(rad * 0.8, rad * 0.5, 8, 90)],
                   "fill": palette["mark"]},
                  {"shape": "circle", "radius": r(rad * 0.3), "fill": palette["rim"],
                   "outline": {"color": palette["edge"], "width": 0.02}}]
    elif kind == "box":
        w, h = shape[1]
        own = {"shape": "box", "size": [r(w + 2 * OUTLINE), r(h + 2 * OUTLINE)], "cornerRadius": 0.05}
        inside = box_points(w - 2 * RIM, h - 2 * RIM)
        layers = [dict({"shape": "box", "size": [r(w), r(h)]}, **body_look)] + stripes(inside, palette["mark"], stripe_angle)
    else:
        points = shape[1]
        own = {"shape": "polygon", "points": offset_polygon(points, OUTLINE)}
        inside = offset_polygon(points, -RIM)
        layers = [dict({"shape": "polygon", "points": [[r(x), r(y)] for x, y in points]}, **body_look)] + \
            stripes(inside, palette["mark"], stripe_angle)
    return [dict({"type": "ShapeRenderer"}, **own, **{"color": "#ffffff", "fill": palette["edge"], "sortingOrder": order,
                                                      "layers": layers})]


def collider(shape):
    kind = shape[0]
    if kind == "box":
        return {"type": "BoxCollider2D", "size": [r(shape[1][0]), r(shape[1][1])]}
    if kind == "circle":
        return {"type": "CircleCollider2D", "radius": r(shape[1])}
    return {"type": "PolygonCollider2D", "points": [[r(x), r(y)] for x, y in shape[1]]}


def part(name, position, shape, palette=STATIC, rotation=0, motion=None, children=None):
    """One dangerous piece: tagged "Hazard", drawn and with a collider of the same shape."""
    o = {"name": name, "tag": "Hazard", "position": [r(position[0]), r(position[1]), 0]}
    if rotation:
        o["rotation"] = rotation
    o["components"] = looks(shape, palette) + [collider(shape)] + ([motion] if motion else [])
    if children:
        o["children"] = children
    return o


def group(name, position, motion, children, rotation=0):
    """A carrier without looks of its own that moves its children together."""
    o = {"name": name, "position": [r(position[0]), r(position[1]), 0]}
    if rotation:
        o["rotation"] = rotation
    o["components"] = [motion] if motion else []
    o["children"] = children
    return o


def chain(name, length):
    """The harmless link of a pendulum: thin, grey, no collider."""
    return {"name": name, "position": [0, r(-length / 2), 0], "components": [
        {"type": "ShapeRenderer", "shape": "box", "size": [0.07, r(length)], "color": "#9aa3b5", "sortingOrder": -1}]}


def pivot_cap(name):
    return {"name": name, "components": [
        {"type": "ShapeRenderer", "shape": "circle", "radius": 0.12, "color": "#9aa3b5", "sortingOrder": -1}]}


def obstacle(kind, children, extra=None):
    life = LONG_LIFE if kind in LONG_KINDS else SHORT_LIFE
    return {"tag": "Hazard",
            "components": [{"type": "Hazard", "kind": kind}, {"type": "DeActivateAfterTime", "timer": life}] + (extra or []),
            "children": children}


def spin(rate):
    return {"type": "Spinner", "degreesPerSecond": rate}


def drift(speed, rng, direction=1):
    return {"type": "Drifter", "speed": speed, "range": rng, "direction": direction}


def swing(amplitude, period, phase=0):
    return {"type": "Pendulum", "amplitude": amplitude, "period": period, "phase": phase}


def oscillate(axis, amplitude, period, phase=0):
    return {"type": "Oscillator", "axis": axis, "amplitude": amplitude, "period": period, "phase": phase}


def hexagon(radius):
    return ("polygon", [(radius * math.cos(math.radians(60 * i)), radius * math.sin(math.radians(60 * i)))
                        for i in range(6)])


def bar_between(name, x0, x1, y, thickness=0.35, palette=STATIC):
    """A horizontal bar from x0 to x1; bars reaching the sides run on past the edge of the view."""
    return part(name, ((x0 + x1) / 2, y), ("box", (x1 - x0, thickness)), palette)


EDGE = 3.3  # past the side of the view


def gate(gaps, y=0, thickness=0.35, palette=STATIC, prefix="Bar", edge=EDGE):
    """Bars across the course leaving the given gaps: (centre, width) pairs, left to right."""
    parts, x = [], -edge
    for i, (centre, width) in enumerate(gaps):
        parts.append(bar_between(f"{prefix}{i}", x, centre - width / 2, y, thickness, palette))
        x = centre + width / 2
    parts.append(bar_between(f"{prefix}{len(gaps)}", x, edge, y, thickness, palette))
    return parts


def ring(count, radius, ball, missing=()):
    return [part(f"Ball{i}", (radius * math.cos(2 * math.pi * i / count), radius * math.sin(2 * math.pi * i / count)),
                 ("circle", ball), MOVING) for i in range(count) if i not in missing]


def arc(cx, cy, radius, start, end, segments, thickness=0.3, palette=STATIC, prefix="Seg"):
    """An arc of short bars from angle `start` to `end` (degrees) around (cx, cy)."""
    parts = []
    step = (end - start) / segments
    length = 2 * radius * math.sin(math.radians(abs(step)) / 2) + 0.12
    for i in range(segments):
        a = math.radians(start + step * (i + 0.5))
        parts.append(part(f"{prefix}{i}", (cx + radius * math.cos(a), cy + radius * math.sin(a)),
                          ("box", (length, thickness)), palette, rotation=r(math.degrees(a) + 90)))
    return parts


def spike(name, x, y, width=0.5, height=0.45, down=False):
    tip = -height if down else height
    return part(name, (x, y), ("polygon", [(-width / 2, 0), (width / 2, 0), (0, tip)] if not down
                               else [(-width / 2, 0), (0, tip), (width / 2, 0)]))


def launcher(x, ready=3.0, arming=1.2):
    """A death box that rides at the top of the view and drops homing missiles from the pool: one
    about every `ready` + `arming` seconds."""
    return {"name": "DeathBox", "tag": "DeathBox", "position": [x, 4, 0], "components": [
        {"type": "Hazard", "kind": "DeathBox"},
        {"type": "DeathBox", "readyTime": ready, "timeToSpawnNextMissile": arming},
        {"type": "BoxCollider2D", "size": [0.7, 0.6]},
        {"type": "ShapeRenderer", "shape": "box", "size": [0.84, 0.74], "cornerRadius": 0.08, "color": "#ffffff",
         "fill": "#14061f", "sortingOrder": 0, "layers": [
             {"shape": "box", "size": [0.7, 0.6], "cornerRadius": 0.05,
              "fill": {"gradient": "linear", "stops": [[0, "#b57af0"], [1, "#5a1d99"]]},
              "outline": {"color": "#e9d6ff", "width": RIM}, "highlight": 0.35}]
         + [{"shape": "box", "size": [0.62, 0.12], "offset": [0, -0.2], "fill": "#ffe066"}]
         + [dict(layer, points=[[x, y - 0.2] for x, y in layer["points"]])
            for layer in stripes(box_points(0.62, 0.12), "#14061f", 135)]
         + [{"shape": "polygon", "points": [[-0.18, -0.3], [0.18, -0.3], [0, -0.48]], "fill": "#14061f"},
            {"shape": "circle", "radius": 0.13, "offset": [0, 0.06], "fill": {"gradient": "radial", "stops": [
                [0, "#ffffff"], [0.45, "#ffe066"], [1, "#ff8a00"]]}, "outline": {"color": "#14061f", "width": 0.03}}]}]}


def ledge(name, x, y, width):
    """A crushing wall: a safe grey ledge on which the homing missiles burst. It pushes itself out
    of whatever it meets, so it must stay clear of the death box's column: the box rides down the
    view past it and would carry it off."""
    return {"name": name, "tag": "CrushingWallBeneath", "position": [r(x), r(y), 0], "components": [
        {"type": "CrushingWallScript"},
        {"type": "BoxCollider2D", "size": [r(width), 0.25]},
        {"type": "ShapeRenderer", "shape": "box", "size": [r(width), 0.25], "cornerRadius": 0.05, "color": "#ffffff",
         "fill": {"gradient": "linear", "stops": [[0, "#7a86a3"], [1, "#3c445a"]]}, "sortingOrder": 0,
         "outline": {"color": "#1a1f2c", "width": 0.03},
         "layers": [{"shape": "box", "size": [r(width - 0.06), 0.05], "offset": [0, 0.08], "fill": "#dbe3f5"}]}]}


def missile_body(palette, length=0.7, width=0.3):
    """Drawn nose down, the way a falling missile travels."""
    w, l = width / 2, length / 2
    body = [(-w, l), (w, l), (w, -l + w), (0, -l), (-w, -l + w)]
    return looks(("polygon", body), palette, stripe_angle=90)


def homing_body():
    """Drawn nose up: the homing mover turns the missile's +y towards its target."""
    w, l = 0.125, 0.3
    return looks(("polygon", [(0, l), (w, l - 0.2), (w, -l), (-w, -l), (-w, l - 0.2)]), MISSILE, stripe_angle=90)


T = {}

# Gates: every level. Gaps of different widths and places; the spawner centres them.
T["GateWide"] = obstacle("Gate", gate([(0, 1.7)]))
T["GateLeft"] = obstacle("Gate", gate([(-1.2, 1.3)]))
T["GateRight"] = obstacle("Gate", gate([(1.3, 1.15)]))
T["GateTwin"] = obstacle("Gate", gate([(-1.5, 1.0), (1.5, 1.0)]))

# Squares: levels 1 to 24 and 65 up, placed over the craft.
T["SquareSmall"] = obstacle("Square", [part("Body", (0, 0), ("box", (0.6, 0.6)))])
T["SquareSpinning"] = obstacle("Square", [part("Body", (0, 0), ("box", (0.75, 0.75)), MOVING, motion=spin(70))])
T["SquareDrifting"] = obstacle("Square", [part("Body", (0, 0), ("box", (0.65, 0.65)), MOVING, motion=drift(1.1, 0.9))])
T["SquarePair"] = obstacle("Square", [part("A", (-0.55, 0), ("box", (0.5, 0.5))),
                                      part("B", (0.55, 0.7), ("box", (0.5, 0.5)))])

# Circles: levels 5 to 24 and 65 up.
T["CircleSmall"] = obstacle("Circle", [part("Ball", (0, 0), ("circle", 0.42))])
T["CircleDrifting"] = obstacle("Circle", [part("Ball", (0, 0), ("circle", 0.6), MOVING, motion=drift(1.0, 0.9, -1))])
T["CircleOrbit"] = obstacle("Circle", [group("Orbit", (0, 0), spin(-120), [part("Ball", (0.8, 0), ("circle", 0.3), MOVING)]),
                                       pivot_cap("Hub")])

# Hexagons: levels 10 to 44 and 65 up.
T["HexSpinning"] = obstacle("Hex", [part("Body", (0, 0), hexagon(0.6), MOVING, motion=spin(45))])
T["HexDrifting"] = obstacle("Hex", [part("Body", (0, 0), hexagon(0.45), MOVING, motion=drift(1.3, 1.0))])
T["HexPair"] = obstacle("Hex", [part("Left", (-0.8, 0), hexagon(0.4)), part("Right", (0.8, 0), hexagon(0.4))])

# Rectangles: level 65 up.
T["RectCross"] = obstacle("Rect", [group("Cross", (0, 0), spin(90), [part("Long", (0, 0), ("box", (2.2, 0.26)), MOVING),
                                                                       part("Short", (0, 0), ("box", (0.26, 2.2)), MOVING)])])
T["RectPropeller"] = obstacle("Rect", [part("Body", (0, 0), ("box", (2.4, 0.28)), MOVING, motion=spin(130))])
T["RectDrifting"] = obstacle("Rect", [part("Body", (0, 0), ("box", (1.8, 0.4)), MOVING, motion=drift(2.2, 1.1))])

# Curves: level 25 up. Arcs that leave the course open on one side or weave it.
T["CurveHookLeft"] = obstacle("Curve", arc(-3.4, 0, 3.6, -50, 50, 7))
T["CurveHookRight"] = obstacle("Curve", arc(3.4, 0, 3.6, 130, 230, 7))
T["CurveWeave"] = obstacle("Curve", arc(-2.7, 0, 1.9, -50, 50, 4, prefix="Low") + arc(2.7, 3.2, 1.9, 130, 230, 4, prefix="High"))

# Blocks: level 65 up.
T["BlockPair"] = obstacle("Block", [part("Left", (-2.2, 0), ("box", (2.2, 1.3)), MOVING, motion=oscillate([1, 0], 0.5, 2.2)),
                                     part("Right", (2.2, 0.9), ("box", (2.2, 1.3)), MOVING, motion=oscillate([1, 0], 0.5, 2.2, 180))])
T["BlockUnderFire"] = obstacle("Block", [part("Left", (-1.95, 0), ("box", (1.8, 1.2))), part("Right", (1.6, 2.6), ("box", (2.4, 1.2))),
                                          ledge("Ledge", -1.9, 4.4, 1.2), launcher(0.2, 1.6, 0.8)])
T["BlockStairs"] = obstacle("Block", [part("A", (-2.0, 0), ("box", (1.6, 1.0))), part("B", (0.3, 2.2), ("box", (1.2, 1.0))),
                                      part("C", (2.1, 4.4), ("box", (1.4, 1.0))), launcher(1.8, 1.6, 0.8)])

# Barrages: level 45 up. Rows of small blocks with lanes between them.
T["BarrageRow"] = obstacle("Barrage", [part(f"B{i}", (x, 0), ("box", (0.42, 0.42))) for i, x in enumerate([-2.5, -1.25, 0, 1.25, 2.5])])
T["BarrageDouble"] = obstacle("Barrage", [part(f"Low{i}", (x, 0), ("box", (0.42, 0.42))) for i, x in enumerate([-2.5, -1.25, 0, 1.25, 2.5])]
                              + [group("HighRow", (0, 2.4), drift(0.9, 0.6), [part(f"High{i}", (x, 0), ("box", (0.42, 0.42)), MOVING)
                                                                              for i, x in enumerate([-2.5, -1.25, 0, 1.25, 2.5])])])
T["BarrageUnderFire"] = obstacle("Barrage", [part(f"B{i}", (x, 0), ("box", (0.5, 0.5))) for i, x in enumerate([-2.3, 0, 2.3])]
                                 + [ledge("Ledge", -1.15, 2.2, 1.2), launcher(1.4)])

# Square mazes: level 10 up.
T["SquareMazeZigzag"] = obstacle("SquareMaze", [bar_between("Low", -EDGE, 0.5, 0), bar_between("High", -0.5, EDGE, 3.0)])
T["SquareMazeSteps"] = obstacle("SquareMaze", [bar_between("Low", -0.8, EDGE, 0), bar_between("Middle", -EDGE, 0.8, 3.2),
                                               bar_between("High", -0.8, EDGE, 6.4)])
T["SquareMazeCorridor"] = obstacle("SquareMaze", gate([(-1.0, 1.3)], 0, prefix="Low") + gate([(1.0, 1.3)], 3.4, prefix="High"))

# Spike mazes: level 45 up. Bars from the sides with spikes standing up.
T["SpikeMazeZigzag"] = obstacle("SpikeMaze", [bar_between("Bar", -EDGE, 0.3, 0, 0.3)]
                                + [spike(f"Spike{i}", x, 0.15) for i, x in enumerate([-2.3, -1.3, -0.3])]
                                + [bar_between("Bar2", -0.3, EDGE, 2.6, 0.3)]
                                + [spike(f"Spike2{i}", x, 2.75) for i, x in enumerate([0.3, 1.3, 2.3])])
T["SpikeMazeJaws"] = obstacle("SpikeMaze", [bar_between("Left", -EDGE, -0.6, 0, 0.3), bar_between("Right", 0.6, EDGE, 0, 0.3)]
                              + [spike(f"Up{i}", x, 0.15) for i, x in enumerate([-2.1, -1.2, 1.2, 2.1])]
                              + [spike(f"Down{i}", x, -0.15, down=True) for i, x in enumerate([-1.65, 1.65])])

def spiked_bar(name, x0, x1, y, spikes):
    return [bar_between(name, x0, x1, y, 0.3)] + [spike(f"{name}Spike{i}", x, y + 0.15) for i, x in enumerate(spikes)]


T["SpikeMazeTriple"] = obstacle("SpikeMaze", spiked_bar("Low", -EDGE, 0.6, 0, [-2.2, -1.1, 0.0])
                                + spiked_bar("Middle", -0.6, EDGE, 2.7, [0.0, 1.1, 2.2])
                                + spiked_bar("High", -EDGE, 0.6, 5.4, [-2.2, -1.1, 0.0]))

# Generic mazes: level 25 up.
T["GenericMazeSteps"] = obstacle("GenericMaze", [bar_between("Left", -EDGE, -0.6, 0), bar_between("Middle", 0.0, 2.1, 2.6),
                                                 bar_between("Right", -2.1, 0.1, 5.2)])
T["GenericMazeSlidingGate"] = obstacle("GenericMaze", [group("Slider", (0, 0), drift(0.8, 1.0), gate([(0, 1.5)], palette=MOVING, edge=EDGE + 1.2))])
T["GenericMazeUnderFire"] = obstacle("GenericMaze", [bar_between("Left", -EDGE, -0.7, 0), bar_between("Right", 0.9, EDGE, 2.2),
                                                     ledge("Ledge", -1.9, 3.6, 1.1), launcher(-0.6)])

# Circles of doom: level 25 up. Rings of balls that turn.
T["RingOfSix"] = obstacle("CircleOfDoom", [group("Ring", (0, 0), spin(45), ring(6, 1.25, 0.28)), pivot_cap("Hub")])
T["RingWithGap"] = obstacle("CircleOfDoom", [group("Ring", (0, 0), spin(-35), ring(10, 1.45, 0.24, missing=(0, 1)))])
T["RingTwins"] = obstacle("CircleOfDoom", [group("LeftRing", (-1.5, 0), spin(60), ring(4, 0.7, 0.24)),
                                           group("RightRing", (1.5, 1.8), spin(-60), ring(4, 0.7, 0.24))])

# Swinging balls: level 25 up. Pendulums hung from a pivot above the ball.
def pendulum(name, x, top, length, ball, amplitude, period, phase=0):
    return group(name, (x, top), swing(amplitude, period, phase),
                 [chain("Chain", length), pivot_cap("Pivot"), part("Ball", (0, -length), ("circle", ball), MOVING)])


T["SwingBallSingle"] = obstacle("SwingBall", [pendulum("Pendulum", 0, 2.4, 2.0, 0.48, 55, 2.6)])
T["SwingBallPair"] = obstacle("SwingBall", [pendulum("Left", -1.35, 2.2, 1.7, 0.38, 40, 2.2),
                                            pendulum("Right", 1.35, 2.2, 1.7, 0.38, 40, 2.2, 180)])
T["SwingBallHeavy"] = obstacle("SwingBall", [pendulum("Pendulum", 0.8, 3.0, 2.4, 0.66, 35, 3.4, 90)])

# Oscillators: level 25 up. Parts that slide to and fro.
T["OscillatorBar"] = obstacle("OscillatorType", [part("Bar", (0, 0), ("box", (2.0, 0.32)), MOVING, motion=oscillate([1, 0], 1.2, 2.6))])
T["OscillatorJaws"] = obstacle("OscillatorType", [part("Left", (-2.3, 0), ("box", (2.4, 0.4)), MOVING, motion=oscillate([1, 0], 0.45, 2.0)),
                                                  part("Right", (2.3, 0), ("box", (2.4, 0.4)), MOVING, motion=oscillate([1, 0], 0.45, 2.0, 180))])
T["OscillatorTwinBars"] = obstacle("OscillatorType", [part("Low", (0, 0), ("box", (1.6, 0.3)), MOVING, motion=oscillate([1, 0], 1.3, 3.0)),
                                                      part("High", (0, 2.0), ("box", (1.6, 0.3)), MOVING, motion=oscillate([1, 0], 1.3, 3.0, 180))])

# Missiles: level 10 up, placed over the craft. The collider and the marker sit on the root.
def missile(mover, body, box):
    return {"tag": "Hazard", "components": [{"type": "Hazard", "kind": "Missile"},
                                            {"type": "DeActivateAfterTime", "timer": SHORT_LIFE}, mover,
                                            {"type": "BoxCollider2D", "size": box}] + body}


T["MissileFalling"] = missile({"type": "MissileMove", "speed": 2.5}, missile_body(MISSILE), [0.3, 0.7])
T["MissileFallingFast"] = missile({"type": "MissileMove", "speed": 4.5}, missile_body(MISSILE, 0.6, 0.24), [0.24, 0.6])
T["MissileHoming"] = missile({"type": "MissileMovement", "speed": 2.2}, homing_body(), [0.25, 0.6])

FAMILIES = {
    "wcGates": ["GateWide", "GateLeft", "GateRight", "GateTwin"],
    "wcSpheres": ["CircleSmall", "CircleDrifting", "CircleOrbit"],
    "wcSquare": ["SquareSmall", "SquareSpinning", "SquareDrifting", "SquarePair"],
    "wcRect": ["RectCross", "RectPropeller", "RectDrifting"],
    "wcHex": ["HexSpinning", "HexDrifting", "HexPair"],
    "wcCurves": ["CurveHookLeft", "CurveHookRight", "CurveWeave"],
    "wcBlock": ["BlockPair", "BlockUnderFire", "BlockStairs"],
    "wcBarrage": ["BarrageRow", "BarrageDouble", "BarrageUnderFire"],
    "wcSquareMaze": ["SquareMazeZigzag", "SquareMazeSteps", "SquareMazeCorridor"],
    "wcSpikeMaze": ["SpikeMazeZigzag", "SpikeMazeJaws", "SpikeMazeTriple"],
    "wcGenericMaze": ["GenericMazeSteps", "GenericMazeSlidingGate", "GenericMazeUnderFire"],
    "wcCircleOfDoom": ["RingOfSix", "RingWithGap", "RingTwins"],
    "wcHazardsOfMotion": ["SwingBallSingle", "SwingBallPair", "SwingBallHeavy", "OscillatorBar", "OscillatorJaws",
                          "OscillatorTwinBars"],
    "wcMissiles": ["MissileFalling", "MissileFallingFast", "MissileHoming"],
}


def main():
    named = {f"Obstacle{name}": dict({"name": f"Obstacle{name}"}, **t) for name, t in T.items()}
    for family, names in FAMILIES.items():
        for n in names:
            assert f"Obstacle{n}" in named, n
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "templates", "obstacles.json")
    with open(root, "w") as f:
        f.write("{\n")
        items = list(named.items())
        for i, (name, t) in enumerate(items):
            f.write(f"  {json.dumps(name)}: {json.dumps(t, separators=(', ', ': '))}{',' if i + 1 < len(items) else ''}\n")
        f.write("}\n")
    print(json.dumps({k: [f"Obstacle{n}" for n in v] for k, v in FAMILIES.items()}))


if __name__ == "__main__":
    main()
