#!/usr/bin/env python3
"""Writes the looks of data/templates/world.json: the effects the pools hand out, the gold piece,
the booster and the pooled homing missile. Every other template of the file is kept as it is.

Effects play once per activation and switch themselves off: ScaleFade grows and fades a shape (a
ring, a flash), Burst throws its children out from the centre (sparks, embers, debris), each
template's DeActivateAfterTime returns the copy to its pool just after the longest of them ends
(tests/game/presentation/EffectDataTest.cpp holds them to that). The glider-zone glow is the
exception: it follows the craft and ends with the zone (GliderZoneGlow).

Gold is a coin: a bright gold face with a darker rim and a white glint that twinkles. The booster
is a rounded badge with a white edge and two dark chevrons over a pulsing halo. Neither is striped,
so that in greyscale too they never look like a hazard (see scripts/obstacle-templates.py).
Colliders, tags and behaviours keep their values: only the drawing is set here.

Run it after changing a look: scripts/effect-templates.py.
"""

import json
import math
import os
import runpy

HERE = os.path.dirname(os.path.abspath(__file__))
WORLD = os.path.join(HERE, "..", "data", "templates", "world.json")

# The obstacles' drawing helpers, so that the pooled missile is drawn like the others.
obstacles = runpy.run_path(os.path.join(HERE, "obstacle-templates.py"))

EFFECT_ORDER = 12  # over the glider (10) and the world


def r(v):
    return round(v, 4)


def sparkle_points(outer, inner=None):
    """A four-pointed star."""
    inner = outer * 0.28 if inner is None else inner
    return [[r((outer if i % 2 == 0 else inner) * math.cos(math.radians(90 + 45 * i))),
             r((outer if i % 2 == 0 else inner) * math.sin(math.radians(90 + 45 * i)))] for i in range(8)]


def radial(*stops):
    return {"gradient": "radial", "stops": [[o, c] for o, c in stops]}


def shape(kind, order=EFFECT_ORDER, **fields):
    return dict({"type": "ShapeRenderer", "shape": kind, "color": "#ffffff", "sortingOrder": order}, **fields)


def grow(duration, start, end, alpha=(1, 0), delay=0, calm=None):
    c = {"type": "ScaleFade", "duration": duration, "startScale": start, "endScale": end,
         "startAlpha": alpha[0], "endAlpha": alpha[1]}
    if delay:
        c["delay"] = delay
    if calm is not None:
        c["calmEndScale"] = calm
    return c


def ring(colour, radius, width=0.18):
    """A soft ring: clear inside, a bright band of about `width` of the radius at the rim."""
    clear = colour[:7] + "00"
    return radial((0, clear), (max(0.0, 1 - 2 * width), clear), (1 - width / 2, colour), (1, clear))


def flash(core, mid, edge):
    return radial((0, core), (0.4, mid), (1, edge[:7] + "00"))


def pieces(name, count, spread, look, turn=0, jitter=0.0):
    """`count` children spread round a circle of `spread`, each drawn by `look(i)`."""
    out = []
    for i in range(count):
        a = math.radians(turn + 360 * i / count)
        d = spread * (1 - jitter * ((i * 7) % 3) / 2)
        out.append({"name": f"{name}{i}", "position": [r(d * math.cos(a)), r(d * math.sin(a)), 0],
                    "components": [look(i)]})
    return out


def burst(name, duration, children, fall=0, end_scale=1, hold=0.3):
    return {"name": name, "components": [{"type": "Burst", "duration": duration, "fall": fall, "endScale": end_scale,
                                          "hold": hold}], "children": children}


def effect(children, life, components=None):
    return {"components": (components or []) + [{"type": "DeActivateAfterTime", "timer": life}], "children": children}


def child(name, components, children=None, position=None):
    o = {"name": name, "components": components}
    if position:
        o["position"] = position
    if children:
        o["children"] = children
    return o


# Finger put down: a ring that spreads from the craft and fades. With reduced motion it hardly
# grows and only fades.
SHOCK_WAVE = {"components": [
    shape("circle", order=5, radius=0.5, fill=ring("#f2fbffff", 0.5, 0.2)),
    grow(0.42, 0.35, 2.1, (0.95, 0), calm=0.55),
    {"type": "DeActivateAfterTime", "timer": 0.45}]}

# Gold taken, where the piece was: a warm flash, a gold ring and six sparkles thrown out.
GOLD_COLLECTED = effect([
    child("Flash", [shape("circle", radius=0.3, fill=flash("#ffffffff", "#ffe27aee", "#ffc107")), grow(0.3, 0.6, 1.7)]),
    child("Ring", [shape("circle", radius=0.4, fill=ring("#ffe88cff", 0.4, 0.22)), grow(0.38, 0.4, 1.8, (1, 0))]),
    burst("Sparks", 0.45, pieces("Spark", 6, 0.75, lambda i: shape(
        "polygon", points=sparkle_points(0.13 if i % 2 else 0.09), fill="#fff6c8"), turn=15), end_scale=0.35, hold=0.4),
], 0.5)

# Any pickup, at the craft: a small swirl of sparkles.
PICKUP_SPARKLE = effect([
    burst("Sparks", 0.35, pieces("Spark", 5, 0.5, lambda i: shape(
        "polygon", points=sparkle_points(0.1), fill="#fffbe6"), turn=-20, jitter=0.4), end_scale=0.3, hold=0.35),
], 0.4)

# A missile goes off: a white-hot flash turning orange, a hot ring and falling embers.
MISSILE_EXPLOSION = effect([
    child("Ring", [shape("circle", radius=0.6, fill=ring("#ffc98aff", 0.6, 0.2)), grow(0.5, 0.35, 2.0, (0.9, 0), delay=0.04)]),
    child("Flash", [shape("circle", radius=0.6, fill=radial((0, "#ffffff"), (0.3, "#fff1a0"), (0.65, "#ff8a30d0"),
                                                              (1, "#ff3b1f00"))), grow(0.4, 0.45, 1.5)]),
    burst("Embers", 0.6, pieces("Ember", 8, 1.1, lambda i: shape(
        "polygon", points=[[0, 0.09], [0.05, 0], [0, -0.09], [-0.05, 0]], fill="#ffd166" if i % 2 else "#ff7b3b"),
        turn=10, jitter=0.5), fall=0.5, end_scale=0.5, hold=0.35),
], 0.65)


def shard(i):
    """A piece of the broken glider: pale panels with a dark edge, each a different triangle."""
    w, h = [(0.22, 0.3), (0.16, 0.24), (0.28, 0.18), (0.18, 0.32)][i % 4]
    fill = ["#e9f1fb", "#aeb6bf", "#d1dbe7", "#8a96a4"][i % 4]
    return shape("polygon", points=[[0, r(h / 2)], [r(w / 2), r(-h / 2)], [r(-w / 2), r(-h / 3)]], fill=fill,
                 outline={"color": "#2b2f36", "width": 0.02})


# The craft crashes, where it was: a bright flash, a shock ring, debris of the glider falling away
# and hot sparks.
CRASH_BURST = effect([
    child("Flash", [shape("circle", radius=0.7, fill=radial((0, "#ffffff"), (0.35, "#fff4d6"), (0.7, "#ff9a4ab0"),
                                                              (1, "#ff5a2d00"))), grow(0.45, 0.3, 1.6)]),
    child("Ring", [shape("circle", radius=0.6, fill=ring("#fff3d6ff", 0.6, 0.16)), grow(0.5, 0.3, 2.6, (1, 0))]),
    burst("Debris", 0.85, [dict(p, rotation=37 * i) for i, p in enumerate(pieces("Shard", 9, 1.3, shard, turn=8,
                                                                                          jitter=0.5))],
          fall=1.1, end_scale=0.7, hold=0.5),
    burst("Sparks", 0.5, pieces("Spark", 10, 1.7, lambda i: shape(
        "polygon", points=[[0, 0.08], [0.035, 0], [0, -0.08], [-0.035, 0]], fill="#ffe066" if i % 2 else "#ff8a30"),
        turn=-5, jitter=0.6), fall=0.3, end_scale=0.4, hold=0.3),
], 0.9)

CYAN = "#58e0ff"

# The booster taken, at the craft: a cyan flash and two rings one after the other, and sparks
# flying upward.
GLIDER_BOOST = effect([
    child("Flash", [shape("circle", radius=0.6, fill=flash("#ffffffff", "#b8f4ffe0", CYAN)), grow(0.35, 0.5, 1.6)]),
    child("Ring", [shape("circle", radius=0.6, fill=ring("#7ae8ffff", 0.6, 0.16)), grow(0.5, 0.3, 2.4, (1, 0))]),
    child("SecondRing", [shape("circle", radius=0.6, fill=ring("#c8f6ffff", 0.6, 0.12)),
                         grow(0.5, 0.3, 2.0, (0.8, 0), delay=0.14)]),
    burst("Sparks", 0.55, pieces("Spark", 7, 1.2, lambda i: shape(
        "polygon", points=sparkle_points(0.12), fill="#e6fbff"), turn=90 / 7, jitter=0.3), fall=-0.6, end_scale=0.4),
], 0.7)

# The glow round the glider for the length of the zone: a pulsing cyan halo behind it, a streak of
# speed under it and sparks rushing past.
GLIDER_ZONE = {"components": [{"type": "GliderZoneGlow"}], "children": [
    child("Halo", [shape("circle", order=9, radius=0.62, fill=radial((0, "#e6fbffe0"), (0.35, "#7ae8ffa0"),
                                                                     (1, "#58e0ff00"))),
                   {"type": "Twinkle", "period": 0.7, "minAlpha": 0.65, "maxAlpha": 1, "minScale": 0.92,
                    "maxScale": 1.12}]),
    child("Streak", [shape("polygon", order=9, points=[[-0.16, -0.18], [0.16, -0.18], [0.03, -1.05], [-0.03, -1.05]],
                           fill={"gradient": "linear", "stops": [[0, "#c8f6ffd0"], [1, "#58e0ff00"]]}),
                     {"type": "Twinkle", "period": 0.25, "minAlpha": 0.55, "maxAlpha": 0.95}]),
    # The stars are put away during the zone; these rush past the craft instead.
    child("Rush", [{"type": "ParticleEmitter", "startSpeed": 18, "rate": 24, "area": [6, 12], "size": 0.07,
                    "color": "#e6fbffff"}], position=[0, 2, 0]),
]}

# Gold: a coin, face lit from above, darker rim, an embossed star, and a glint that twinkles (in
# alpha alone: dozens of coins that changed their scale every frame would each make the physics
# look at every collider again).
GOLD_LOOK = [
    {"type": "ShapeRenderer", "shape": "circle", "radius": 0.22, "color": "#ffffff", "sortingOrder": 3,
     "fill": {"gradient": "linear", "stops": [[0, "#ffe680"], [1, "#b27708"]]},
     "outline": {"color": "#5c3b02", "width": 0.03}, "highlight": 0.45,
     "layers": [
         {"shape": "circle", "radius": 0.155, "fill": {"gradient": "linear", "stops": [[0, "#d89a16"], [1, "#ffe680"]]},
          "outline": {"color": "#fff3b8b0", "width": 0.014}},
         {"shape": "polygon", "points": [[r(x), r(y)] for x, y in obstacles["star"](0.09, 0.04, 5, 90)],
          "fill": "#fff1b0", "outline": {"color": "#a06a06", "width": 0.01}}]},
]
GOLD_GLINT = child("Glint", [shape("polygon", order=5, points=sparkle_points(0.12, 0.025), fill="#ffffff"),
                             {"type": "Twinkle", "period": 1.6, "minAlpha": 0, "maxAlpha": 1}],
                   position=[0.12, 0.13, 0])

# The booster: a badge with a white edge and two dark chevrons pointing up, over a pulsing halo.
BOOSTER_LOOK = [
    {"type": "ShapeRenderer", "shape": "box", "size": [0.56, 0.56], "cornerRadius": 0.15, "color": "#ffffff",
     "sortingOrder": 4, "fill": {"gradient": "linear", "stops": [[0, "#9ff3ff"], [1, "#1f6fd1"]]},
     "outline": {"color": "#ffffff", "width": 0.05}, "highlight": 0.5,
     "layers": [
         {"shape": "polygon", "points": [[0, 0.2], [0.18, 0.04], [0.18, -0.04], [0, 0.12], [-0.18, -0.04], [-0.18, 0.04]],
          "fill": "#082a5c"},
         {"shape": "polygon", "points": [[0, 0.02], [0.18, -0.14], [0.18, -0.22], [0, -0.06], [-0.18, -0.22],
                                         [-0.18, -0.14]], "fill": "#082a5c"}]},
]
BOOSTER_HALO = child("Halo", [shape("circle", order=3, radius=0.55, fill=radial((0, "#bff6ffb0"), (0.55, "#58e0ff70"),
                                                                              (1, "#58e0ff00"))),
                              {"type": "Twinkle", "period": 0.9, "minAlpha": 0.5, "maxAlpha": 1, "minScale": 0.95,
                               "maxScale": 1.25}])

# The pooled homing missile, drawn like the obstacles' missiles; its dark edge keeps the outline
# it has always had.
HOMING_OUTLINE = [[0.0, 0.4321], [0.195, 0.1201], [0.195, -0.37], [-0.195, -0.37], [-0.195, 0.1201]]


def without_looks(components):
    return [c for c in components if c.get("type") != "ShapeRenderer"]


def main():
    with open(WORLD) as f:
        world = json.load(f)

    world["FxShockWave"] = SHOCK_WAVE
    world["FxGoldCollected"] = GOLD_COLLECTED
    world["FxPickupSparkle"] = PICKUP_SPARKLE
    world["FxMissileExplosion"] = MISSILE_EXPLOSION
    world["FxCrashBurst"] = CRASH_BURST
    world["FxGliderBoost"] = GLIDER_BOOST
    world["FxGlider"] = GLIDER_ZONE

    gold = world["Gold"]
    gold["components"] = without_looks(gold["components"]) + GOLD_LOOK
    gold["children"] = [GOLD_GLINT]

    booster = world["GliderBooster"]
    booster["components"] = without_looks(booster["components"]) + BOOSTER_LOOK
    booster["children"] = [BOOSTER_HALO]

    missile = world["HomingMissile"]
    look = obstacles["homing_body"]()[0]
    look["points"] = HOMING_OUTLINE
    missile["components"] = without_looks(missile["components"]) + [look]

    with open(WORLD, "w") as f:
        f.write("{\n")
        items = list(world.items())
        for i, (name, t) in enumerate(items):
            f.write(f"  {json.dumps(name)}: {json.dumps(t, separators=(', ', ': '))}{',' if i + 1 < len(items) else ''}\n")
        f.write("}\n")


if __name__ == "__main__":
    main()
