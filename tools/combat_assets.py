#!/usr/bin/env python3
"""Writes the combat's assets: the enemy model (both themes in one, on the character's
skeleton so it runs with clips of its own), its state machine and materials, the shadow-clone
agents of each theme (the character's model in a shadow look), the particle effects of the
abilities, the door gain, the kills and the hits, the hand-sign glyphs and door icons as
texture recipes, and the templates the levels place (doors, gates, effects).

    assets/templates/enemy.json, assets/animations/enemy.json, assets/materials/enemy/*.json
    assets/templates/agent_tenvar.json, assets/templates/agent_brakka.json, assets/materials/agent/*.json
    assets/effects/*.json, assets/templates/effects/*.json
    assets/textures/hands/*.json, assets/textures/doors/*.json, assets/textures/hud/*.json
    assets/materials/combat/*.json, assets/templates/door.json, assets/templates/doors/*.json,
    assets/templates/gate.json

The assets are checked in; run this after changing a colour, a glyph or an effect and commit
what it writes (run tools/player_model.py first when the character changes: the agents and the
enemy's skeleton are read from its output). With --out DIR it writes below DIR instead of
assets/ (it still reads the character from assets/); the ctest generated_combat_assets runs it
so and compares (tools/check_generated_assets.py). Standard library only.
"""

import argparse
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
HEADER = "Written by tools/combat_assets.py: change that and run it."

# The files this script owns, as patterns of paths below assets/ (a "*" stays inside its
# folder). Some of these folders also hold hand-made files (templates/doors/*_door.json,
# templates/*.json): the check names a file stale only when a pattern here covers it.
OWNED_PATTERNS = (
    "templates/enemy.json", "animations/enemy.json", "materials/enemy/*.json",
    "templates/agent_tenvar.json", "templates/agent_brakka.json", "materials/agent/*.json",
    "effects/*.json", "templates/effects/*.json",
    "textures/hands/*.json", "textures/doors/*.json", "textures/hud/*.json",
    "materials/combat/*.json", "templates/door.json", "templates/doors/*_image.json",
    "templates/gate.json",
)

output_root = ASSETS  # where write() puts the files; --out changes it


def write(path, value, comment):
    full = os.path.join(output_root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        for line in comment.strip().split("\n"):
            f.write("// " + line + "\n")
        f.write(json.dumps(value, indent=1) + "\n")


def read_json(path):
    with open(os.path.join(ASSETS, path)) as f:
        return json.loads("\n".join(l for l in f.read().split("\n") if not l.lstrip().startswith("//")))


def hexc(rgb, a=None):
    r, g, b = (max(0, min(255, round(c * 255))) for c in rgb)
    s = "#%02x%02x%02x" % (r, g, b)
    return s + ("%02x" % round(a * 255) if a is not None else "")


def parse(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


# ---------------------------------------------------------------------------------------------
# Hand signs: three glyphs per theme on a round plate, white strokes on the theme's colour, so
# they read on a thumb-sized button and in the hint at phone size. Tenvar: a raised finger,
# two crossed fingers, an open palm. Brakka: a triangle seal, a crescent, a crossed pair of
# blades.

def plate(color):
    return [{"kind": "disc", "center": [0.5, 0.5], "radius": 0.47, "color": 1},
            {"kind": "ring", "center": [0.5, 0.5], "radius": 0.45, "thickness": 0.05, "color": 2}]


def glyph(shapes, plate_color, ring_color="#ffffff"):
    return {"pattern": "shapes", "width": 128, "height": 128,
            "colors": ["#00000000", plate_color, ring_color, "#ffffff", "#1a1a22"],
            "shapes": plate(plate_color) + shapes}


def fist(y=0.38):
    return [{"kind": "box", "center": [0.5, y], "size": [0.34, 0.22], "color": 3},
            {"kind": "disc", "center": [0.5, y - 0.1], "radius": 0.17, "color": 3}]


TENVAR_PLATE, BRAKKA_PLATE = "#d9641e", "#5b3aa8"
HANDS = {
    "tenvar_1": glyph(fist() + [{"kind": "line", "from": [0.5, 0.45], "to": [0.5, 0.8], "thickness": 0.09, "color": 3}],
                      TENVAR_PLATE),
    "tenvar_2": glyph(fist() + [{"kind": "line", "from": [0.42, 0.45], "to": [0.6, 0.8], "thickness": 0.08, "color": 3},
                                {"kind": "line", "from": [0.58, 0.45], "to": [0.4, 0.8], "thickness": 0.08, "color": 3}],
                      TENVAR_PLATE),
    "tenvar_3": glyph([{"kind": "disc", "center": [0.5, 0.36], "radius": 0.17, "color": 3}] +
                      [{"kind": "line", "from": [0.5 + dx * 0.3, 0.42], "to": [0.5 + dx, 0.78 - abs(dx) * 0.6],
                        "thickness": 0.07, "color": 3} for dx in (-0.2, -0.07, 0.07, 0.2)],
                      TENVAR_PLATE),
    "brakka_1": glyph([{"kind": "line", "from": a, "to": b, "thickness": 0.08, "color": 3}
                       for a, b in (([0.5, 0.8], [0.22, 0.3]), ([0.22, 0.3], [0.78, 0.3]), ([0.78, 0.3], [0.5, 0.8]))] +
                      [{"kind": "disc", "center": [0.5, 0.47], "radius": 0.07, "color": 3}], BRAKKA_PLATE),
    "brakka_2": glyph([{"kind": "disc", "center": [0.5, 0.5], "radius": 0.28, "color": 3},
                       {"kind": "disc", "center": [0.6, 0.58], "radius": 0.24, "color": 1}], BRAKKA_PLATE),
    "brakka_3": glyph([{"kind": "line", "from": [0.25, 0.25], "to": [0.75, 0.78], "thickness": 0.08, "color": 3},
                       {"kind": "line", "from": [0.75, 0.25], "to": [0.25, 0.78], "thickness": 0.08, "color": 3},
                       {"kind": "line", "from": [0.2, 0.36], "to": [0.36, 0.2], "thickness": 0.07, "color": 3},
                       {"kind": "line", "from": [0.8, 0.36], "to": [0.64, 0.2], "thickness": 0.07, "color": 3}],
                      BRAKKA_PLATE),
    "unknown": glyph([{"kind": "ring", "center": [0.5, 0.6], "radius": 0.15, "thickness": 0.08, "color": 3},
                      {"kind": "box", "center": [0.56, 0.48], "size": [0.08, 0.1], "color": 1},
                      {"kind": "line", "from": [0.5, 0.45], "to": [0.5, 0.36], "thickness": 0.08, "color": 3},
                      {"kind": "disc", "center": [0.5, 0.24], "radius": 0.05, "color": 3}], "#555566"),
}

HUD = {
    # The timer ring the hint button's radial fill cuts; white so the gradient colours it.
    "timer": {"pattern": "shapes", "width": 128, "height": 128, "colors": ["#00000000", "#ffffff"],
              "shapes": [{"kind": "ring", "center": [0.5, 0.5], "radius": 0.43, "thickness": 0.12, "color": 1}]},
    "hint_back": {"pattern": "shapes", "width": 128, "height": 128, "colors": ["#00000000", "#101018cc"],
                  "shapes": [{"kind": "disc", "center": [0.5, 0.5], "radius": 0.49, "color": 1}]},
    "correct": {"pattern": "shapes", "width": 128, "height": 128, "colors": ["#00000000", "#2fbf4f", "#ffffff"],
                "shapes": [{"kind": "disc", "center": [0.5, 0.5], "radius": 0.46, "color": 1},
                           {"kind": "line", "from": [0.27, 0.52], "to": [0.43, 0.34], "thickness": 0.11, "color": 2},
                           {"kind": "line", "from": [0.43, 0.34], "to": [0.75, 0.7], "thickness": 0.11, "color": 2}]},
    "false": {"pattern": "shapes", "width": 128, "height": 128, "colors": ["#00000000", "#d83030", "#ffffff"],
              "shapes": [{"kind": "disc", "center": [0.5, 0.5], "radius": 0.46, "color": 1},
                         {"kind": "line", "from": [0.3, 0.3], "to": [0.7, 0.7], "thickness": 0.11, "color": 2},
                         {"kind": "line", "from": [0.7, 0.3], "to": [0.3, 0.7], "thickness": 0.11, "color": 2}]},
}

# ---------------------------------------------------------------------------------------------
# Abilities: the colour each ability's door, icon and effect share, and its icon.

ABILITIES = {
    "Fire": ("#ff6a1a", [{"kind": "disc", "center": [0.5, 0.36], "radius": 0.2, "color": 1},
                         {"kind": "line", "from": [0.5, 0.4], "to": [0.5, 0.85], "thickness": 0.16, "color": 1},
                         {"kind": "line", "from": [0.36, 0.38], "to": [0.3, 0.68], "thickness": 0.1, "color": 1},
                         {"kind": "line", "from": [0.64, 0.38], "to": [0.7, 0.68], "thickness": 0.1, "color": 1},
                         {"kind": "disc", "center": [0.5, 0.34], "radius": 0.1, "color": 2}]),
    "SwordRotate": ("#4fd6ff", [{"kind": "ring", "center": [0.5, 0.5], "radius": 0.36, "thickness": 0.07, "color": 1},
                                {"kind": "line", "from": [0.2, 0.2], "to": [0.8, 0.8], "thickness": 0.08, "color": 2},
                                {"kind": "line", "from": [0.22, 0.32], "to": [0.32, 0.22], "thickness": 0.08, "color": 2}]),
    "RasenganShuriken": ("#bfe8ff", [{"kind": "line", "from": [0.5, 0.1], "to": [0.5, 0.9], "thickness": 0.1, "color": 1},
                                     {"kind": "line", "from": [0.1, 0.5], "to": [0.9, 0.5], "thickness": 0.1, "color": 1},
                                     {"kind": "disc", "center": [0.5, 0.5], "radius": 0.16, "color": 2}]),
    "TenvarShadowClone": ("#9c7bff", [{"kind": "disc", "center": [0.34, 0.62], "radius": 0.11, "color": 1},
                                      {"kind": "box", "center": [0.34, 0.33], "size": [0.18, 0.3], "color": 1},
                                      {"kind": "disc", "center": [0.66, 0.62], "radius": 0.11, "color": 2},
                                      {"kind": "box", "center": [0.66, 0.33], "size": [0.18, 0.3], "color": 2}]),
    "Turnado": ("#9df0c0", [{"kind": "line", "from": [0.2, 0.8], "to": [0.8, 0.8], "thickness": 0.08, "color": 1},
                            {"kind": "line", "from": [0.28, 0.62], "to": [0.72, 0.62], "thickness": 0.08, "color": 1},
                            {"kind": "line", "from": [0.36, 0.44], "to": [0.64, 0.44], "thickness": 0.08, "color": 1},
                            {"kind": "line", "from": [0.44, 0.26], "to": [0.56, 0.26], "thickness": 0.08, "color": 1}]),
    "Rasengan": ("#3a8cff", [{"kind": "disc", "center": [0.5, 0.5], "radius": 0.32, "color": 1},
                             {"kind": "ring", "center": [0.5, 0.5], "radius": 0.2, "thickness": 0.06, "color": 2},
                             {"kind": "disc", "center": [0.5, 0.5], "radius": 0.07, "color": 2}]),
    "SwordAttack1": ("#ffe44f", [{"kind": "line", "from": [0.5, 0.15], "to": [0.5, 0.85], "thickness": 0.09, "color": 2},
                                 {"kind": "line", "from": [0.32, 0.32], "to": [0.68, 0.32], "thickness": 0.08, "color": 2},
                                 {"kind": "line", "from": [0.7, 0.85], "to": [0.58, 0.6], "thickness": 0.06, "color": 1},
                                 {"kind": "line", "from": [0.58, 0.6], "to": [0.75, 0.55], "thickness": 0.06, "color": 1},
                                 {"kind": "line", "from": [0.75, 0.55], "to": [0.62, 0.3], "thickness": 0.06, "color": 1}]),
    "BrakkaShadowClone": ("#7a5bd8", None),  # the Tenvar clone's icon in its own colour
}
TITLES = {"Fire": "Fire", "SwordRotate": "Spin Blade", "RasenganShuriken": "Wind Star", "TenvarShadowClone": "Shadow Clones",
          "Turnado": "Whirlwind", "Rasengan": "Spirit Orb", "SwordAttack1": "Thunder Blade",
          "BrakkaShadowClone": "Shadow Clones"}


def snake(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i:
            out += "_"
        out += ch.lower()
    return out


# ---------------------------------------------------------------------------------------------
# Effects. Each ability's is distinct in colour and motion; "local" ones ride with the
# character (a spin, an orb in the hand), the rest stay where they were born.

def effect(**kw):
    return kw


EFFECTS = {
    "fire": ("The fire ability: a torch of flame rising from the hand.",
             effect(loop=True, ratePerSecond=90, maxParticles=160, lifetimeSeconds=[0.35, 0.6], speed=[1.2, 2.4],
                    size=[0.25, 0.45], spreadDegrees=25, radius=0.12, gravity=-3,
                    sizeOverLife=[[0, 1], [1, 0.2]],
                    colorOverLife=[[0, "#fff3a0"], [0.3, "#ff8a1a"], [0.8, "#c0200a"], [1, "#40100000"]], additive=True)),
    "sword_rotate": ("The spinning blade: a ring of cyan sparks flung out around the spinning character.",
                     effect(loop=True, ratePerSecond=140, maxParticles=220, lifetimeSeconds=[0.25, 0.4], speed=[6, 8],
                            size=[0.12, 0.2], spreadDegrees=90, radius=0.3,
                            colorOverLife=[[0, "#e8fbff"], [0.5, "#4fd6ff"], [1, "#0a4f8000"]], additive=True)),
    "sword_lightning": ("Sword lightning: short crackling white-yellow flashes along the blade.",
                        effect(loop=True, ratePerSecond=120, maxParticles=120, lifetimeSeconds=[0.06, 0.16],
                               speed=[3, 9], size=[0.1, 0.3], spreadDegrees=180, radius=0.35,
                               colorOverLife=[[0, "#ffffff"], [0.5, "#ffe44f"], [1, "#8060ff00"]], additive=True)),
    "shuriken": ("The wind star above the head: a wide disc of pale blue streaks spinning outwards.",
                 effect(loop=True, ratePerSecond=160, maxParticles=240, lifetimeSeconds=[0.3, 0.5], speed=[4, 6],
                        size=[0.18, 0.3], spreadDegrees=90, radius=0.5, space="local",
                        sizeOverLife=[[0, 0.6], [1, 1.3]],
                        colorOverLife=[[0, "#ffffff"], [0.4, "#bfe8ff"], [1, "#4f8fff00"]], additive=True)),
    "turnado": ("The whirlwind: a tall column of pale green gusts around the spinning character.",
                effect(loop=True, ratePerSecond=110, maxParticles=200, lifetimeSeconds=[0.5, 0.8], speed=[1.5, 3],
                       size=[0.4, 0.7], spreadDegrees=60, radius=0.9, gravity=-2, space="local",
                       sizeOverLife=[[0, 0.5], [1, 1.5]],
                       colorOverLife=[[0, "#e8fff0aa"], [0.5, "#9df0c088"], [1, "#6fb09000"]])),
    "rasengan": ("The spirit orb held in the hand: a dense blue ball that swirls in place.",
                 effect(loop=True, ratePerSecond=120, maxParticles=120, lifetimeSeconds=[0.2, 0.35], speed=[0.3, 0.8],
                        size=[0.2, 0.35], spreadDegrees=180, radius=0.18, space="local",
                        colorOverLife=[[0, "#ffffff"], [0.4, "#6fb0ff"], [1, "#1a40ff00"]], additive=True)),
    "sealed": ("The seal: a burst of grey dust and violet glyph sparks where an enemy turns to stone.",
               effect(bursts=[{"timeSeconds": 0, "count": 40}], lifetimeSeconds=[0.5, 0.9], speed=[1, 3],
                      size=[0.3, 0.5], spreadDegrees=180, radius=0.4, gravity=2,
                      colorOverLife=[[0, "#d0c8ff"], [0.4, "#8a8f96"], [1, "#50505800"]])),
    "shadow_clone": ("The clone burst: a big puff of white-violet smoke around the character.",
                     effect(bursts=[{"timeSeconds": 0, "count": 60}], lifetimeSeconds=[0.6, 1.0], speed=[2, 4.5],
                            size=[0.6, 1.0], spreadDegrees=100, radius=0.5,
                            sizeOverLife=[[0, 0.6], [1, 1.6]],
                            colorOverLife=[[0, "#ffffffdd"], [0.5, "#c8b8ffaa"], [1, "#7a5bd800"]])),
    "door_gain": ("The door gain: golden sparkles rising around the character.",
                  effect(bursts=[{"timeSeconds": 0, "count": 50}], lifetimeSeconds=[0.6, 1.0], speed=[2, 4],
                         size=[0.12, 0.22], spreadDegrees=50, radius=0.6, gravity=-1,
                         colorOverLife=[[0, "#ffffff"], [0.4, "#ffd54f"], [1, "#ff9a0000"]], additive=True)),
    "enemy_kill": ("Where an enemy or an agent disappears: a dark red puff with a few bright embers.",
                   effect(bursts=[{"timeSeconds": 0, "count": 30}], lifetimeSeconds=[0.35, 0.6], speed=[2, 5],
                          size=[0.35, 0.6], spreadDegrees=180, radius=0.4, gravity=3,
                          sizeOverLife=[[0, 1], [1, 0.3]],
                          colorOverLife=[[0, "#ffb070"], [0.3, "#b02020"], [1, "#20080800"]])),
    "hit": ("A hit: a quick yellow-white flash.",
            effect(bursts=[{"timeSeconds": 0, "count": 16}], lifetimeSeconds=[0.12, 0.25], speed=[3, 6],
                   size=[0.2, 0.35], spreadDegrees=180, radius=0.1,
                   colorOverLife=[[0, "#ffffff"], [0.5, "#ffe070"], [1, "#ff800000"]], additive=True)),
}

# ---------------------------------------------------------------------------------------------
# The enemy: the character's skeleton (so its clips pose the same joints), heavier and
# hunched, with themed parts per joint under a theme switch like the character's. Tenvar: a
# rogue in red and black with a white horned mask. Brakka: a dark armoured brute with a spiked
# helm and green eyes.

ENEMY_MATERIALS = {
    "tenvar_body": "#9c1b1b", "tenvar_dark": "#241414", "tenvar_mask": "#f0ece0", "tenvar_horn": "#2a0e0e",
    "tenvar_eye": "#ffd21a",
    "brakka_armor": "#3d3550", "brakka_plate": "#6c6480", "brakka_spike": "#c9c2d8", "brakka_cloth": "#1c1826",
    "brakka_eye": "#5dff6a",
}
SEALED = "#8d9096"


def part(name, mesh, material, position, scale, rotation=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": "materials/enemy/%s.json" % material}]}
    if rotation:
        o["rotation"] = rotation
    return o


LIMB, BALL, HEAD = "meshes/player/limb.json", "meshes/player/ball.json", "meshes/player/head.json"

ENEMY_PARTS = {  # joint short path -> (tenvar parts, brakka parts)
    "Pelvis": ([part("Hips", LIMB, "tenvar_dark", [0, -0.03, 0], [0.4, 0.15, 0.26])],
               [part("Hips", LIMB, "brakka_cloth", [0, -0.03, 0], [0.42, 0.16, 0.28]),
                part("Belt", BALL, "brakka_plate", [0, 0.06, 0], [0.44, 0.06, 0.3])]),
    "Pelvis/Spine": ([part("Abdomen", LIMB, "tenvar_dark", [0, 0.09, 0], [0.36, 0.17, 0.24]),
                      part("Chest", LIMB, "tenvar_body", [0, 0.3, 0.02], [0.5, 0.2, 0.3])],
                     [part("Abdomen", LIMB, "brakka_cloth", [0, 0.09, 0], [0.38, 0.17, 0.26]),
                      part("Chest", LIMB, "brakka_armor", [0, 0.3, 0.02], [0.56, 0.22, 0.34]),
                      part("Plate", "box", "brakka_plate", [0, 0.32, 0.17], [0.3, 0.22, 0.04])]),
    "Pelvis/Spine/Neck": ([part("Head", HEAD, "tenvar_dark", [0, 0.19, 0], [0.34, 0.36, 0.34]),
                           part("Mask", HEAD, "tenvar_mask", [0, 0.19, 0.03], [0.3, 0.3, 0.3]),
                           part("HornR", "box", "tenvar_horn", [0.11, 0.38, 0.02], [0.05, 0.18, 0.05], [0, 0, -25]),
                           part("HornL", "box", "tenvar_horn", [-0.11, 0.38, 0.02], [0.05, 0.18, 0.05], [0, 0, 25]),
                           part("EyeR", BALL, "tenvar_eye", [0.065, 0.21, 0.175], [0.06, 0.03, 0.03]),
                           part("EyeL", BALL, "tenvar_eye", [-0.065, 0.21, 0.175], [0.06, 0.03, 0.03])],
                          [part("Helm", HEAD, "brakka_armor", [0, 0.2, 0], [0.38, 0.38, 0.38]),
                           part("Visor", "box", "brakka_cloth", [0, 0.2, 0.17], [0.26, 0.08, 0.04]),
                           part("Spike", "box", "brakka_spike", [0, 0.43, 0], [0.06, 0.2, 0.06]),
                           part("EyeR", BALL, "brakka_eye", [0.06, 0.2, 0.19], [0.05, 0.03, 0.02]),
                           part("EyeL", BALL, "brakka_eye", [-0.06, 0.2, 0.19], [0.05, 0.03, 0.02])]),
}
for side, sx in (("R", 1), ("L", -1)):
    ENEMY_PARTS["Pelvis/Spine/Shoulder" + side] = (
        [part("UpperArm" + side, LIMB, "tenvar_body", [0, -0.13, 0], [0.16, 0.17, 0.16])],
        [part("UpperArm" + side, LIMB, "brakka_armor", [0, -0.13, 0], [0.17, 0.17, 0.17]),
         part("Pad" + side, BALL, "brakka_plate", [0.03 * sx, 0.03, 0], [0.26, 0.14, 0.26]),
         part("PadSpike" + side, "box", "brakka_spike", [0.1 * sx, 0.1, 0], [0.04, 0.14, 0.04], [0, 0, -35 * sx])])
    ENEMY_PARTS["Pelvis/Spine/Shoulder%s/Elbow%s" % (side, side)] = (
        [part("Forearm" + side, LIMB, "tenvar_dark", [0, -0.13, 0], [0.13, 0.15, 0.13])],
        [part("Forearm" + side, LIMB, "brakka_plate", [0, -0.13, 0], [0.14, 0.15, 0.14])])
    ENEMY_PARTS["Pelvis/Spine/Shoulder%s/Elbow%s/Hand%s" % (side, side, side)] = (
        [part("Claw" + side, BALL, "tenvar_horn", [0, -0.05, 0.01], [0.15, 0.15, 0.15])],
        [part("Fist" + side, BALL, "brakka_armor", [0, -0.05, 0.01], [0.17, 0.17, 0.17])])
    ENEMY_PARTS["Pelvis/Hip" + side] = (
        [part("Thigh" + side, LIMB, "tenvar_dark", [0, -0.2, 0], [0.17, 0.22, 0.17])],
        [part("Thigh" + side, LIMB, "brakka_cloth", [0, -0.2, 0], [0.18, 0.22, 0.18])])
    ENEMY_PARTS["Pelvis/Hip%s/Knee%s" % (side, side)] = (
        [part("Shin" + side, LIMB, "tenvar_body", [0, -0.19, 0], [0.14, 0.2, 0.14])],
        [part("Shin" + side, LIMB, "brakka_armor", [0, -0.19, 0], [0.15, 0.2, 0.15])])
    ENEMY_PARTS["Pelvis/Hip%s/Knee%s/Foot%s" % (side, side, side)] = (
        [part("Foot" + side, "box", "tenvar_horn", [0, -0.02, 0.05], [0.13, 0.07, 0.24])],
        [part("Boot" + side, "box", "brakka_plate", [0, -0.02, 0.05], [0.15, 0.08, 0.26])])


def skeleton(node, path=""):
    """The joints of the character's model: objects that are neither drawn nor the sword."""
    joint = {"name": node["name"]}
    if "position" in node:
        joint["position"] = node["position"]
    children = []
    for c in node.get("children", []):
        if c.get("components") or c["name"] == "Sword":
            continue
        children.append(skeleton(c, (path + "/" if path else "") + c["name"]))
    if children:
        joint["children"] = children
    return joint


def dress(joint, path, root):
    themed = ENEMY_PARTS.get(path)
    kids = joint.get("children", [])
    if themed:
        tenvar, brakka = themed
        joint["components"] = [{"type": "TenvarOrBrakka", "tenvarObject": "%s/%s/Tenvar" % (root, path),
                                "brakkaObject": "%s/%s/Brakka" % (root, path)}]
        kids = [{"name": "Tenvar", "children": tenvar}, {"name": "Brakka", "active": False, "children": brakka}] + kids
    for k in kids:
        if k["name"] not in ("Tenvar", "Brakka"):
            dress(k, (path + "/" if path else "") + k["name"], root)
    joint["children"] = kids


def enemy_template():
    player = read_json("templates/player_tenvar.json")
    pelvis = skeleton([c for c in player["children"] if c["name"] == "Pelvis"][0])
    dress(pelvis, "Pelvis", "Enemy/Model")
    model = {"name": "Model", "scale": [1.12, 1.12, 1.12],
             "components": [{"type": "Animator", "controller": "animations/enemy.json"}], "children": [pelvis]}
    return {"name": "Enemy", "tag": "Enemy", "layer": 8, "rotation": [0, 180, 0], "components": [
        {"type": "Enemy", "animator": "Enemy/Model", "body": "Enemy/Model",
         "sealedMaterial": ["materials/enemy/sealed.json"]},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [0.9, 2, 0.9]},
        {"type": "PhysicsBody", "linearDamping": 0.5}], "children": [model]}


def enemy_controller():
    player = read_json("animations/player.json")
    states = {s["name"]: s for s in player["states"]}
    idle = copy.deepcopy(states["Idle"])
    run = copy.deepcopy(states["Run"])
    # A crouched, menacing wait: the spine bent forward and the arms held out.
    for track in idle["clip"]["tracks"]:
        if track["path"] == "Pelvis/Spine":
            track["rotation"] = [[k[0], k[1] + 14, k[2], k[3]] for k in track["rotation"]]
        if track["path"].endswith("ShoulderR") or track["path"].endswith("ShoulderL"):
            sign = 1 if track["path"].endswith("R") else -1
            track["rotation"] = [[k[0], k[1] - 30, k[2], k[3] + 18 * sign] for k in track["rotation"]]
    # The chase: the character's run, a little quicker, leaning in harder.
    run["clip"]["lengthSeconds"] = round(run["clip"]["lengthSeconds"] * 0.85, 4)
    for track in run["clip"]["tracks"]:
        for key in ("position", "rotation"):
            if key in track:
                track[key] = [[round(k[0] * 0.85, 4)] + k[1:] for k in track[key]]
        if track["path"] == "Pelvis/Spine":
            track["rotation"] = [[k[0], k[1] + 10, k[2], k[3]] for k in track["rotation"]]
    for s in (idle, run):
        s["clip"].pop("events", None)
    return {"parameters": [{"name": "Run", "type": "bool"}], "defaultState": "Idle", "states": [idle, run],
            "transitions": [
                {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "equals": True}], "fadeSeconds": 0.15},
                {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "equals": False}], "fadeSeconds": 0.15}]}


# ---------------------------------------------------------------------------------------------
# Agents: the character's model of each theme in a shadow look (every material darkened towards
# violet and slightly see-through), with the clone's components and effects.

def shadow(color_hex):
    r, g, b = parse(color_hex)
    mixed = (r * 0.3 + 0.16, g * 0.25 + 0.1, b * 0.3 + 0.3)
    return {"color": hexc(mixed, 0.78), "transparent": True}


AGENT_EFFECTS = [("fireVFX", "Fire", "effects/fire.json", "Pelvis/Spine/ShoulderR/ElbowR/HandR"),
                 ("rasenganVFX", "Rasengan", "effects/rasengan.json", "Pelvis/Spine/ShoulderR/ElbowR/HandR"),
                 ("turnadoVFX", "Turnado", "effects/turnado.json", ""),
                 ("swordLightningVFX", "SwordLightning", "effects/sword_lightning.json",
                  "Pelvis/Spine/ShoulderR/ElbowR/HandR/Sword"),
                 ("swordRotateVFX", "SwordRotate", "effects/sword_rotate.json", "")]


def agent_template(theme):
    model = read_json("templates/player_%s.json" % theme)
    name = "Agent" + theme.capitalize()
    materials = {}

    def restyle(node, path):
        for comp in node.get("components", []):
            if comp.get("type") == "MeshRenderer":
                src = comp["material"]
                base = os.path.basename(src)
                materials[base] = read_json(src)["color"]
                comp["material"] = "materials/agent/" + base
        for c in node.get("children", []):
            restyle(c, path + "/" + c["name"])

    restyle(model, name)
    model["name"] = name
    model["tag"] = "PlayerClone"
    clone = {"type": "PlayerClone", "animator": name, "sword": name + "/Pelvis/Spine/ShoulderR/ElbowR/HandR/Sword"}
    for field, child, effect_path, at in AGENT_EFFECTS:
        clone[field] = "%s/%s%s" % (name, at + "/" if at else "", child)
        holder = model
        for step in [s for s in at.split("/") if s]:
            holder = [c for c in holder["children"] if c["name"] == step][0]
        holder.setdefault("children", []).append(
            {"name": child, "position": [0, 1.0, 0] if not at else [0, -0.08, 0.05],
             "components": [{"type": "ParticleEmitter", "effect": effect_path, "playOnShow": False,
                             "removeWhenDone": "never"}]})
    model["components"] += [{"type": "ShadowCloneAgent"}, clone, {"type": "NavigationAgent", "speed": 12},
                            {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.9, 0], "size": [0.6, 1.8, 0.6]}]
    return model, {k: shadow(v) for k, v in materials.items()}


# ---------------------------------------------------------------------------------------------
# Doors and gates.

def door_template():
    return {"name": "Door", "components": [
        {"type": "Door", "abilityType": "Fire", "doorUITransform": "Door/Sign"},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.6, 0], "size": [4.2, 3.2, 0.5]}], "children": [
        {"name": "PostL", "position": [-2.2, 1.75, 0], "scale": [0.3, 3.5, 0.3],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/combat/door_frame.json"}]},
        {"name": "PostR", "position": [2.2, 1.75, 0], "scale": [0.3, 3.5, 0.3],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/combat/door_frame.json"}]},
        {"name": "Beam", "position": [0, 3.6, 0], "scale": [4.8, 0.35, 0.35],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/combat/door_frame.json"}]},
        {"name": "Panel", "position": [0, 1.7, 0], "scale": [4.1, 3.4, 1],
         "components": [{"type": "MeshRenderer", "mesh": "quad", "material": "materials/combat/door_fire.json"}]},
        # The anchor of the label and the picture, above the beam; both read from behind the runner.
        {"name": "Sign", "position": [0, 4.6, 0], "children": [
            {"name": "Label", "position": [0, 0.75, 0],
             "components": [{"type": "WorldText", "fontSizeMeters": 0.6, "color": "#ffffff"}]}]}]}


def door_image(ability):
    return {"name": "Picture", "position": [0, -0.2, 0], "scale": [1.4, 1.4, 1],
            "components": [{"type": "MeshRenderer", "mesh": "quad", "material": "materials/combat/icon_%s.json" % snake(ability)}]}


def effect_template(name, effect_path):
    return {"name": name, "components": [{"type": "ParticleEmitter", "effect": effect_path}]}


def gate_template():
    return {"name": "Gate", "components": [
        {"type": "Gate"}, {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.6, 0], "size": [16, 3.2, 0.6]}],
        "children": [
            {"name": "PostL", "position": [-7.6, 2.5, 0], "scale": [0.5, 5, 0.5],
             "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/combat/gate_frame.json"}]},
            {"name": "PostR", "position": [7.6, 2.5, 0], "scale": [0.5, 5, 0.5],
             "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/combat/gate_frame.json"}]},
            {"name": "Beam", "position": [0, 5, 0], "scale": [16, 0.5, 0.5],
             "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/combat/gate_frame.json"}]},
            {"name": "Veil", "position": [0, 2.4, 0], "scale": [15, 4.8, 1],
             "components": [{"type": "MeshRenderer", "mesh": "quad", "material": "materials/combat/gate_veil.json"}]},
            {"name": "Sign", "position": [0, 5.9, 0],
             "components": [{"type": "WorldText", "text": "x50 Shadow Clones", "fontSizeMeters": 0.6, "color": "#e8dcff"}]},
            {"name": "Mist", "position": [0, 0.5, 0],
             "components": [{"type": "ParticleEmitter", "effect": "effects/gate_mist.json", "removeWhenDone": "never"}]}]}


def main():
    for name, recipe in HANDS.items():
        write("textures/hands/%s.json" % name, recipe, "A hand sign as the sign buttons and the hint show it. " + HEADER)
    for name, recipe in HUD.items():
        write("textures/hud/%s.json" % name, recipe, "The encounter's HUD: %s. %s" % (name.replace("_", " "), HEADER))
    tenvar_clone_icon = ABILITIES["TenvarShadowClone"][1]
    for ability, (color, shapes) in ABILITIES.items():
        s = snake(ability)
        recipe = {"pattern": "shapes", "width": 128, "height": 128, "colors": ["#00000000", color, "#ffffff", "#101018"],
                  "shapes": [{"kind": "disc", "center": [0.5, 0.5], "radius": 0.48, "color": 3},
                             {"kind": "ring", "center": [0.5, 0.5], "radius": 0.46, "thickness": 0.04, "color": 1}] +
                            (shapes or tenvar_clone_icon)}
        write("textures/doors/%s.json" % s, recipe, "The icon of the %s door. %s" % (ability, HEADER))
        write("materials/combat/icon_%s.json" % s,
              {"color": "#ffffff", "mainTexture": "textures/doors/%s.json" % s, "transparent": True, "unlit": True},
              "The %s door's picture. %s" % (ability, HEADER))
        r, g, b = parse(color)
        write("materials/combat/door_%s.json" % s, {"color": hexc((r, g, b), 0.45), "transparent": True, "unlit": True},
              "The glowing panel of the %s door. %s" % (ability, HEADER))
        write("templates/doors/%s_image.json" % s, door_image(ability),
              "The picture a %s door copies onto its sign. %s" % (ability, HEADER))
    write("materials/combat/door_frame.json", {"color": "#e8e2d0"}, "The doors' posts and beam. " + HEADER)
    write("materials/combat/gate_frame.json", {"color": "#2c2240"}, "The gate's posts and beam. " + HEADER)
    write("materials/combat/gate_veil.json", {"color": "#7a5bd866", "transparent": True, "unlit": True},
          "The gate's violet veil. " + HEADER)
    for name, (comment, value) in EFFECTS.items():
        write("effects/%s.json" % name, value, comment + " " + HEADER)
    write("effects/gate_mist.json",
          effect(loop=True, ratePerSecond=24, maxParticles=60, lifetimeSeconds=[1, 1.6], speed=[0.3, 0.8],
                 size=[0.4, 0.7], spreadDegrees=40, radius=5, colorOverLife=[[0, "#b8a0ff00"], [0.3, "#b8a0ff66"], [1, "#7a5bd800"]]),
          "The mist under a gate. " + HEADER)
    for name, path in (("enemy_kill", "effects/enemy_kill.json"), ("hit", "effects/hit.json"), ("sealed", "effects/sealed.json")):
        write("templates/effects/%s.json" % name, effect_template(name.title().replace("_", ""), path),
              "A copy of this plays once where it is made and removes itself. " + HEADER)
    for name, color in ENEMY_MATERIALS.items():
        write("materials/enemy/%s.json" % name, {"color": color}, "An enemy's part. " + HEADER)
    write("materials/enemy/sealed.json", {"color": SEALED}, "A sealed enemy: stone. " + HEADER)
    write("templates/enemy.json", enemy_template(),
          "An enemy in both themes on the character's skeleton, each joint's parts in Tenvar and Brakka groups\n"
          "under a theme switch. A group places it as a direct child; it stands facing -z (the runner).\n" + HEADER)
    write("animations/enemy.json", enemy_controller(),
          "An enemy's state machine: a crouched wait, and the chase while \"Run\" is on. " + HEADER)
    for theme in ("tenvar", "brakka"):
        model, materials = agent_template(theme)
        write("templates/agent_%s.json" % theme, model,
              "A shadow-clone agent, theme %s: the character's model in a shadow look with the agent's components.\n%s"
              % (theme.capitalize(), HEADER))
        for base, mat in materials.items():
            write("materials/agent/" + base, mat, "A shadow clone's part: the character's colour darkened and see-through. " + HEADER)
    write("templates/door.json", door_template(),
          "An ability door: a frame with a glowing panel and the sign anchor for its label and picture. A level places\n"
          "it under a door group and overrides its Door.abilityType and its Panel's material. " + HEADER)
    write("templates/gate.json", gate_template(), "A gate that makes 50 shadow-clone agents. " + HEADER)


if __name__ == "__main__":
    arguments = argparse.ArgumentParser(description="Writes the combat's assets.")
    arguments.add_argument("--out", default=ASSETS, help="the assets folder to write below (default: assets/)")
    output_root = arguments.parse_args().out
    main()
