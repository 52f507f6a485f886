#!/usr/bin/env python3
"""Writes the player character's assets: the model of each theme as an object template, its
materials and meshes, and the state machine whose clips pose it.

    assets/templates/player_tenvar.json, assets/templates/player_brakka.json
    assets/templates/player.json (both themes in one, switched by the active theme)
    assets/materials/player/*.json, assets/meshes/player/*.json
    assets/animations/player.json

The assets are checked in; run this from anywhere after changing a proportion, a colour or a
pose, and commit what it writes. Standard library only. With --out DIR it writes below DIR
instead of assets/ (tools/check_generated_assets.py compares that with the checked-in files).

Why a script: every clip keys every joint (a joint a clip leaves alone keeps whatever pose the
previous state gave it), the two themes must share one skeleton so one state machine drives
both, and every sampled pose is set on the ground by working out how low each drawn part of
both models reaches. Doing that by hand in some 2,600 keys is how a knee ends up through the
floor.

The level's character is the combined model: one skeleton whose joints each hold what both
themes draw alike (eyes, the sword) directly, and what differs in a "Tenvar" and a "Brakka"
group that the joint's TenvarOrBrakka shows or hides before the first frame. So the Player's
references into the model (the animator on the root, the sword, the hands) hold in both themes,
and the launch theme picks the look. The clones keep the single-theme models: each theme has its
own clone template, and a clone need not carry the other theme's parts.

The model stands on its origin at y = 0 facing +z (the direction of running), about 1.85 m
tall, with a large head and broad shoulders so that it reads from a camera behind and above.
"""

import argparse
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
# The folders below assets/ that hold only what this script writes: a file there that it no
# longer writes is stale.
OWNED_FOLDERS = ("materials/player", "meshes/player")
# Its files in folders shared with hand-made ones.
OWNED_PATTERNS = ("animations/player.json", "templates/player.json", "templates/player_tenvar.json",
                  "templates/player_brakka.json")
output_root = ASSETS  # where write() puts the files; --out changes it
CONTROLLER = "animations/player.json"

# ---------------------------------------------------------------------------------------------
# Skeleton: joints are empty objects that the clips rotate; the meshes are their children.
# Lengths in metres.

PELVIS_HEIGHT = 0.95
HIP_OFFSET = (0.10, -0.06, 0.0)      # from the pelvis
THIGH = 0.42                          # hip to knee
SHIN = 0.39                           # knee to ankle
SPINE_OFFSET = (0.0, 0.08, 0.0)       # from the pelvis
SHOULDER_OFFSET = (0.245, 0.40, 0.0)  # from the spine
NECK_OFFSET = (0.0, 0.47, 0.0)        # from the spine
UPPER_ARM = 0.28                      # shoulder to elbow
FOREARM = 0.26                        # elbow to wrist

JOINTS = {  # short name -> path below the model's root
    "pelvis": "Pelvis",
    "spine": "Pelvis/Spine",
    "neck": "Pelvis/Spine/Neck",
    "shR": "Pelvis/Spine/ShoulderR",
    "elR": "Pelvis/Spine/ShoulderR/ElbowR",
    "haR": "Pelvis/Spine/ShoulderR/ElbowR/HandR",
    "shL": "Pelvis/Spine/ShoulderL",
    "elL": "Pelvis/Spine/ShoulderL/ElbowL",
    "haL": "Pelvis/Spine/ShoulderL/ElbowL/HandL",
    "hipR": "Pelvis/HipR",
    "knR": "Pelvis/HipR/KneeR",
    "ftR": "Pelvis/HipR/KneeR/FootR",
    "hipL": "Pelvis/HipL",
    "knL": "Pelvis/HipL/KneeL",
    "ftL": "Pelvis/HipL/KneeL/FootL",
}

# ---------------------------------------------------------------------------------------------
# Themes: colours by role, and which outfit pieces each wears.

THEMES = {
    "tenvar": {
        "skin": "#f2c4a0", "top": "#2f6fb5", "top_dark": "#24578f", "bottom": "#1f2838",
        "shoes": "#262a30", "forearm": "#e8e2d2", "hand": "#f2c4a0", "hair": "#3a2417",
        "accent": "#d23c3c", "metal": "#c7ced6",
    },
    "brakka": {
        "skin": "#b97c55", "top": "#8e2a35", "top_dark": "#6e1f29", "bottom": "#2a2730",
        "shoes": "#3b2b20", "forearm": "#4a3324", "hand": "#2e2a2a", "hood": "#33303b",
        "pad": "#8a939e", "belt": "#5b3a21", "buckle": "#d6a93c",
    },
}
SHARED_MATERIALS = {
    "eye": "#1a1a1f",
    "sword_blade": "#e3e9f0",
    "sword_guard": "#d6a93c",
    "sword_grip": "#4a2e1a",
}
MESHES = {  # low-poly shapes: fifty clones of this model run at once
    "limb": {"shape": "capsule", "segments": 12, "rings": 6},
    "head": {"shape": "sphere", "segments": 16, "rings": 12},
    "ball": {"shape": "sphere", "segments": 10, "rings": 6},
    "band": {"shape": "cylinder", "segments": 16},
}


def mesh_key(name):
    return name if name == "box" else "meshes/player/%s.json" % name


def material_key(theme, role):
    if role in SHARED_MATERIALS:
        return "materials/player/%s.json" % role
    return "materials/player/%s_%s.json" % (theme, role)


def part(theme, name, mesh, role, position, scale, rotation=None):
    node = {"name": name, "position": list(position), "scale": list(scale)}
    if rotation:
        node["rotation"] = list(rotation)
    node["components"] = [{"type": "MeshRenderer", "mesh": mesh_key(mesh), "material": material_key(theme, role)}]
    return node


def joint(name, position, children):
    return {"name": name, "position": list(position), "children": children}


def mirror_x(v):
    return (-v[0], v[1], v[2])


def sword(theme):
    # Held in the right fist; its +y (the blade) runs along the hand's +z, so the blade points
    # ahead when the arm hangs and up when the arm is raised in front.
    return {"name": "Sword", "active": False, "position": [0, -0.05, 0.01], "rotation": [90, 0, 0], "children": [
        part(theme, "Grip", "band", "sword_grip", (0, 0, 0), (0.035, 0.08, 0.035)),
        part(theme, "Pommel", "ball", "sword_guard", (0, -0.09, 0), (0.05, 0.05, 0.05)),
        part(theme, "Guard", "box", "sword_guard", (0, 0.09, 0), (0.2, 0.03, 0.045)),
        part(theme, "Blade", "box", "sword_blade", (0, 0.49, 0), (0.065, 0.78, 0.016)),
    ]}


def arm(theme, side, outfit):
    s = 1 if side == "R" else -1
    upper = [part(theme, "UpperArm" + side, "limb", "top", (0, -0.13, 0), (0.135, 0.165, 0.135))]
    if "pads" in outfit:
        upper.append(part(theme, "Pad" + side, "ball", "pad", (0.02 * s, 0.02, 0), (0.2, 0.11, 0.2)))
    hand = [part(theme, "Fist" + side, "ball", "hand", (0, -0.05, 0.01), (0.13, 0.13, 0.13))]
    if side == "R":
        hand.append(sword(theme))
    elbow = joint("Elbow" + side, (0, -UPPER_ARM, 0), [
        part(theme, "Forearm" + side, "limb", "forearm", (0, -0.13, 0), (0.115, 0.15, 0.115)),
        joint("Hand" + side, (0, -FOREARM, 0), hand),
    ])
    offset = SHOULDER_OFFSET if side == "R" else mirror_x(SHOULDER_OFFSET)
    return joint("Shoulder" + side, offset, upper + [elbow])


def leg(theme, side):
    offset = HIP_OFFSET if side == "R" else mirror_x(HIP_OFFSET)
    return joint("Hip" + side, offset, [
        part(theme, "Thigh" + side, "limb", "bottom", (0, -0.2, 0), (0.19, 0.24, 0.19)),
        joint("Knee" + side, (0, -THIGH, 0), [
            part(theme, "Shin" + side, "limb", "bottom", (0, -0.19, 0), (0.15, 0.22, 0.15)),
            joint("Foot" + side, (0, -SHIN, 0), [
                part(theme, "Shoe" + side, "box", "shoes", (0, -0.035, 0.05), (0.12, 0.09, 0.25)),
            ]),
        ]),
    ])


def head(theme, outfit):
    pieces = [
        part(theme, "NeckSkin", "band", "skin", (0, 0.03, 0), (0.11, 0.05, 0.11)),
        part(theme, "Head", "head", "skin", (0, 0.19, 0), (0.34, 0.36, 0.34)),
        part(theme, "EyeR", "ball", "eye", (0.065, 0.2, 0.152), (0.05, 0.065, 0.04)),
        part(theme, "EyeL", "ball", "eye", (-0.065, 0.2, 0.152), (0.05, 0.065, 0.04)),
    ]
    if "headband" in outfit:
        pieces += [
            part(theme, "Hair", "head", "hair", (0, 0.235, -0.02), (0.33, 0.3, 0.33)),
            part(theme, "HairSpikeTop", "box", "hair", (0, 0.36, -0.08), (0.1, 0.17, 0.1), (-55, 0, 45)),
            part(theme, "HairSpikeR", "box", "hair", (0.1, 0.32, -0.08), (0.09, 0.15, 0.09), (-50, 0, -30)),
            part(theme, "HairSpikeL", "box", "hair", (-0.1, 0.32, -0.08), (0.09, 0.15, 0.09), (-50, 0, 30)),
            part(theme, "HairSpikeBack", "box", "hair", (0, 0.27, -0.16), (0.1, 0.15, 0.1), (-80, 0, 45)),
            part(theme, "Headband", "band", "accent", (0, 0.23, 0), (0.33, 0.026, 0.33)),
            part(theme, "HeadbandPlate", "box", "metal", (0, 0.23, 0.16), (0.12, 0.055, 0.02)),
            part(theme, "HeadbandTailR", "box", "accent", (0.035, 0.15, -0.175), (0.045, 0.2, 0.012), (28, 0, -12)),
            part(theme, "HeadbandTailL", "box", "accent", (-0.035, 0.16, -0.175), (0.045, 0.18, 0.012), (24, 0, 14)),
        ]
    if "hood" in outfit:
        pieces += [
            part(theme, "Hood", "head", "hood", (0, 0.2, -0.04), (0.365, 0.375, 0.37)),
            part(theme, "HoodDrape", "ball", "hood", (0, 0.1, -0.16), (0.22, 0.2, 0.12)),
        ]
    return joint("Neck", NECK_OFFSET, pieces)


def model(theme):
    outfit = {"tenvar": {"headband", "sash"}, "brakka": {"hood", "cape", "pads", "belt"}}[theme]
    torso = [
        part(theme, "Abdomen", "limb", "top_dark", (0, 0.09, 0), (0.32, 0.16, 0.21)),
        part(theme, "Chest", "limb", "top", (0, 0.3, 0), (0.43, 0.18, 0.25)),
    ]
    if "cape" in outfit:
        # Hinged at the shoulders and flaring back, with a band of the tunic's colour at its hem.
        torso.append({"name": "Cape", "position": [0, 0.46, -0.14], "rotation": [9, 0, 0], "children": [
            part(theme, "CapeCloth", "box", "hood", (0, -0.31, 0), (0.42, 0.62, 0.025)),
            part(theme, "CapeHem", "box", "top", (0, -0.6, -0.004), (0.42, 0.05, 0.025)),
        ]})
    torso += [head(theme, outfit), arm(theme, "R", outfit), arm(theme, "L", outfit)]
    hips = [part(theme, "Hips", "limb", "bottom", (0, -0.03, 0), (0.36, 0.13, 0.23))]
    if "sash" in outfit:
        hips += [
            part(theme, "Sash", "band", "accent", (0, 0.07, 0), (0.36, 0.03, 0.245)),
            part(theme, "SashTail", "box", "accent", (0.07, -0.04, -0.125), (0.05, 0.18, 0.012), (12, 0, -8)),
        ]
    if "belt" in outfit:
        hips += [
            part(theme, "Belt", "band", "belt", (0, 0.07, 0), (0.355, 0.03, 0.24)),
            part(theme, "Buckle", "box", "buckle", (0, 0.07, 0.12), (0.07, 0.05, 0.02)),
        ]
    pelvis = joint("Pelvis", (0, PELVIS_HEIGHT, 0),
                   hips + [joint("Spine", SPINE_OFFSET, torso), leg(theme, "R"), leg(theme, "L")])
    return {"name": "Player" + theme.capitalize(), "components": [{"type": "Animator", "controller": CONTROLLER}],
            "children": [pelvis]}


# ---------------------------------------------------------------------------------------------
# Forward kinematics over the templates themselves, in the engine's conventions: Euler degrees
# applied about Z, then X, then Y; x right, y up, z ahead. A pose replaces the rotation of the
# joints it names and the position of the pelvis.

def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def rotation_matrix(e):
    x, y, z = (math.radians(a) for a in e)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    return mat_mul(ry, mat_mul(rx, rz))


def add(a, b):
    return tuple(p + q for p, q in zip(a, b))


SHORT_NAME = {path: short for short, path in JOINTS.items()}


def sphere_points(count_around=8):
    points = [(0, 0.5, 0), (0, -0.5, 0)]
    for elevation in (-50, -20, 20, 50):
        for i in range(count_around):
            az = 2 * math.pi * i / count_around
            e = math.radians(elevation)
            points.append((0.5 * math.cos(e) * math.cos(az), 0.5 * math.sin(e), 0.5 * math.cos(e) * math.sin(az)))
    points += [(0.5 * math.cos(2 * math.pi * i / count_around), 0, 0.5 * math.sin(2 * math.pi * i / count_around))
               for i in range(count_around)]
    return points


# Points on the surface of each shape before its object's scale (the built-in sizes of
# mesh_shapes.h), enough to find how low a posed part reaches within a centimetre.
SURFACE = {
    "box": [(x, y, z) for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)],
    "ball": sphere_points(), "head": sphere_points(),
    "limb": [(x, y + 0.5, z) for x, y, z in sphere_points() if y >= 0]      # a capsule: two half balls
            + [(x, y - 0.5, z) for x, y, z in sphere_points() if y <= 0],
    "band": [(0.5 * math.cos(2 * math.pi * i / 12), h, 0.5 * math.sin(2 * math.pi * i / 12)) for i in range(12) for h in (-1, 1)],
}


def walk(node, pose, path, position, rotation, visit):
    """Calls visit(node, path, world position, world rotation) for `node` and its subtree."""
    short = SHORT_NAME.get(path)
    local_position = tuple(node.get("position", (0, 0, 0)))
    if short == "pelvis":
        local_position = pose["pos"]
    local_rotation = pose[short] if short else tuple(node.get("rotation", (0, 0, 0)))
    world_position = add(position, mat_vec(rotation, local_position))
    world_rotation = mat_mul(rotation, rotation_matrix(local_rotation))
    visit(node, path, world_position, world_rotation)
    for child in node.get("children", []):
        if child.get("active", True):
            walk(child, pose, (path + "/" if path else "") + child["name"], world_position, world_rotation, visit)


MODELS = {}


def models():
    if not MODELS:
        MODELS.update({theme: model(theme) for theme in THEMES})
    return MODELS


def lowest_point(pose):
    """The lowest world y any drawn part of either theme's model reaches in `pose`."""
    low = [math.inf]

    def visit(node, path, p, r):
        for c in node.get("components", []):
            if c["type"] != "MeshRenderer":
                continue
            shape = c["mesh"].split("/")[-1].replace(".json", "")
            scale = node["scale"]
            for q in SURFACE[shape]:
                low[0] = min(low[0], p[1] + mat_vec(r, (q[0] * scale[0], q[1] * scale[1], q[2] * scale[2]))[1])

    for m in models().values():
        walk(m, pose, "", (0, 0, 0), rotation_matrix((0, 0, 0)), visit)
    return low[0]


def grounded(pose, lift=0.0):
    """`pose` with the pelvis raised or lowered so that the lowest part of the body touches
    y = lift: the soles when standing, a knee when kneeling, the body when lying."""
    pose = dict(pose)
    x, _, z = pose["pos"]
    pose["pos"] = (x, 1.0, z)
    pose["pos"] = (x, 1.0 + lift - lowest_point(pose), z)
    return pose


# ---------------------------------------------------------------------------------------------
# Poses: every joint's Euler rotation in degrees, and "pos", the pelvis position.
#   Shoulder or hip x < 0 swings the limb ahead; elbow x < 0 bends the forearm up in front;
#   knee x > 0 bends the shin back; foot x > 0 points the toes down.
#   Right shoulder or hip z > 0 lifts the limb out to the side (left: z < 0).
#   Spine x > 0 leans ahead; y > 0 turns to the right.

ZERO = (0.0, 0.0, 0.0)


def pose_of(**joints):
    pose = {name: ZERO for name in JOINTS}
    pose["pos"] = (0.0, PELVIS_HEIGHT, 0.0)
    for k, v in joints.items():
        pose[k] = tuple(float(a) for a in v)
    return pose


def merged(base, **joints):
    pose = dict(base)
    for k, v in joints.items():
        pose[k] = tuple(float(a) for a in v)
    return pose


def level_feet(pose):
    """Turns the feet so that their soles lie flat: they undo the pitch and the sideways lean
    of the leg above them."""
    pose = dict(pose)
    for side in "RL":
        pitch = pose["hip" + side][0] + pose["kn" + side][0] + pose["pelvis"][0]
        roll = pose["hip" + side][2] + pose["pelvis"][2]
        pose["ft" + side] = (-pitch, 0.0, -roll)
    return pose


STAND = pose_of(shR=(2, 0, 7), shL=(2, 0, -7), elR=(-12, 0, 0), elL=(-12, 0, 0), neck=(-2, 0, 0))

RUN_SECONDS = 0.6  # one stride of each leg


def run_legs(t):
    p = 2 * math.pi * t / RUN_SECONDS
    s = math.sin(p)

    def knee(phase):
        return 12 + 80 * ((1 + math.cos(phase + 0.35)) / 2) ** 2

    legs = {
        "hipR": (-34 * s - 8, 0, 2), "knR": (knee(p), 0, 0),
        "hipL": (34 * s - 8, 0, -2), "knL": (knee(p + math.pi), 0, 0),
        "pelvis": (0, -7 * s, 0),
    }
    for side in "RL":
        legs["ft" + side] = (-0.6 * (legs["hip" + side][0] + legs["kn" + side][0]), 0, 0)
    return legs


def run_lift(t):
    # Off the ground for a moment after each push-off: twice per stride.
    p = 2 * math.pi * t / RUN_SECONDS
    return 0.035 * max(0.0, math.sin(2 * p + 0.9)) ** 2


def run_upper(t):
    p = 2 * math.pi * t / RUN_SECONDS
    s = math.sin(p)
    return {
        "spine": (11, 12 * s, 0), "neck": (-8, -5 * s, 0),
        "shR": (40 * s - 8, 0, 8), "elR": (-82 + 18 * s, 0, 0),
        "shL": (-40 * s - 8, 0, -8), "elL": (-82 - 18 * s, 0, 0),
    }


def run_pose(t, **overrides):
    pose = merged(pose_of(), **run_legs(t))
    pose = merged(pose, **run_upper(t))
    pose = merged(pose, **overrides)
    return grounded(pose, run_lift(t))


def idle_pose(t):
    p = 2 * math.pi * t / 2.0
    s = math.sin(p)
    pose = merged(STAND, spine=(2 + 1.5 * s, 0, 0), neck=(-2 - 1.0 * s, 4 * math.sin(p + 1), 0),
                  shR=(2, 0, 7 + 1.5 * s), shL=(2, 0, -7 - 1.5 * s),
                  hipR=(-2 - 1.5 * (1 + s), 0, 3), knR=(3 + 3 * (1 + s), 0, 0),
                  hipL=(-2 - 1.5 * (1 + s), 0, -3), knL=(3 + 3 * (1 + s), 0, 0))
    return grounded(level_feet(pose))


def magic_pose(t):
    # One hand held high with the spinning magic above the head; the other arm still swings.
    p = 2 * math.pi * t / RUN_SECONDS
    s = math.sin(p)
    return run_pose(t, spine=(8, 5 * s, 0), shR=(-158, 0, 14), elR=(-28, 0, 0), haR=(-10, 0, 0))


def torch_pose(t):
    # The right hand held out in front at chest height: the fire, the ball of light, the sword.
    p = 2 * math.pi * t / RUN_SECONDS
    s = math.sin(p)
    return run_pose(t, spine=(10, 6 * s, 0), shR=(-72, 0, 6), elR=(-38, 0, 0))


def sword_spin_pose(t):
    # Legs planted wide, arms straight out to the sides with the sword: the body spins in code.
    p = 2 * math.pi * t / 0.8
    s = math.sin(p)
    pose = merged(pose_of(), hipR=(-8, 0, 15), knR=(30 + 4 * s, 0, 0), hipL=(-8, 0, -15), knL=(30 - 4 * s, 0, 0),
                  spine=(6, 0, 2 * s), neck=(-6, 0, 0),
                  shR=(0, 0, 86 + 4 * s), elR=(0, 0, 0), haR=(0, 0, 0),
                  shL=(0, 0, -84 + 4 * s), elL=(-12, 0, 0))
    return grounded(level_feet(pose))


def turnado_pose(t):
    # Arms raised in a V and head thrown back while the wind turns the body.
    p = 2 * math.pi * t / 0.8
    s = math.sin(p)
    pose = merged(pose_of(), hipR=(-4, 0, 4), knR=(14 + 3 * s, 0, 0), hipL=(-4, 0, -4), knL=(14 - 3 * s, 0, 0),
                  spine=(-6, 0, 3 * s), neck=(-16, 0, 0),
                  shR=(-10, 0, 124 + 6 * s), elR=(-14, 0, 0), shL=(-10, 0, -124 + 6 * s), elL=(-14, 0, 0))
    return grounded(level_feet(pose))


def fight_pose(t, period=1.0):
    # Guard: left foot ahead, body turned a little to the right, fists up by the face.
    bounce = 0.5 - 0.5 * math.cos(4 * math.pi * t / period)
    pose = merged(pose_of(), pelvis=(0, 15, 0), spine=(8, 4, 0), neck=(-4, -18, 0),
                  hipL=(-24 - 3 * bounce, 0, -6), knL=(26 + 7 * bounce, 0, 0),
                  hipR=(12 - 3 * bounce, 0, 9), knR=(24 + 7 * bounce, 0, 0),
                  shL=(-62, 0, -12), elL=(-104, 0, 0), shR=(-38, 0, 26), elR=(-124, 0, 0))
    return grounded(level_feet(pose))


GUARD = fight_pose(0)


def fallen(pose, pelvis_rotation, pelvis_position):
    pose = dict(pose)
    pose["pelvis"] = pelvis_rotation
    pose["pos"] = pelvis_position
    return pose


# ---------------------------------------------------------------------------------------------
# Clips: either a pose function sampled over a loop, or key poses eased into each other.

def ease(u):
    return u * u * (3 - 2 * u)


def blend(a, b, u):
    return {k: tuple(p + (q - p) * u for p, q in zip(a[k], b[k])) for k in a}


def keyed(keys, length, rate=24):
    """Samples of key poses [(time, pose)], eased in and out between neighbours."""
    samples = []
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        steps = max(1, round((t1 - t0) * rate))
        for i in range(steps):
            u = i / steps
            # Blending two grounded poses floats or sinks the body; ground each in-between.
            samples.append((t0 + (t1 - t0) * u, grounded(blend(a, b, ease(u)))))
    samples.append(keys[-1])
    assert abs(keys[-1][0] - length) < 1e-9 and keys[0][0] == 0
    return samples, {t for t, _ in keys}


def looped(function, length, count):
    return [(length * i / count, function(length * i / count)) for i in range(count + 1)], set()


def simplify(keys, fixed, tolerance):
    """Drops keys that the straight line between their neighbours reproduces within
    `tolerance`, keeping the first, the last and those at `fixed` times."""
    kept = [keys[0]]
    for i in range(1, len(keys) - 1):
        t, v = keys[i]
        if t in fixed:
            kept.append(keys[i])
            continue
        t0, v0 = kept[-1]
        t1, v1 = keys[i + 1]
        u = (t - t0) / (t1 - t0)
        if max(abs(v0[c] + (v1[c] - v0[c]) * u - v[c]) for c in range(3)) > tolerance:
            kept.append(keys[i])
    kept.append(keys[-1])
    if all(max(abs(a - b) for a, b in zip(v, kept[0][1])) <= tolerance for _, v in kept):
        return [kept[0]]  # constant: one key holds for the whole clip
    return kept


def tracks(samples, fixed):
    out = []
    for short, path in JOINTS.items():
        track = {"path": path}
        if short == "pelvis":
            track["position"] = simplify([(t, p["pos"]) for t, p in samples], fixed, 0.002)
        track["rotation"] = simplify([(t, p[short]) for t, p in samples], fixed, 0.2)
        out.append(track)
    return out


def clip(name, length, samples_and_fixed, loop=False, events=()):
    samples, fixed = samples_and_fixed
    return {"name": name, "length": length, "loop": loop, "events": list(events),
            "tracks": tracks(samples, fixed | {t for t, _ in events})}


def clips():
    out = []
    out.append(clip("Idle", 2.0, looped(idle_pose, 2.0, 16), loop=True))
    out.append(clip("Run", RUN_SECONDS, looped(run_pose, RUN_SECONDS, 16), loop=True))
    out.append(clip("RunWithMagic", RUN_SECONDS, looped(magic_pose, RUN_SECONDS, 16), loop=True))
    out.append(clip("RunWithTorch", RUN_SECONDS, looped(torch_pose, RUN_SECONDS, 16), loop=True))
    out.append(clip("SwordPos", 0.8, looped(sword_spin_pose, 0.8, 12), loop=True))
    out.append(clip("Turnado", 0.8, looped(turnado_pose, 0.8, 12), loop=True))
    out.append(clip("IdleFight", 1.0, looped(fight_pose, 1.0, 16), loop=True))

    ready = grounded(level_feet(merged(STAND, hipR=(-4, 0, 10), knR=(14, 0, 0), hipL=(-8, 0, -10), knL=(16, 0, 0))))

    # Fire: the hands joined before the mouth, then thrust ahead as the flame leaves them.
    fire_wind = grounded(level_feet(merged(ready, spine=(-6, 0, 0), neck=(4, 0, 0),
                                           shR=(-62, -38, 0), elR=(-100, 0, 0), shL=(-62, 38, 0), elL=(-100, 0, 0),
                                           hipR=(-4, 0, 14), knR=(30, 0, 0), hipL=(-26, 0, -14), knL=(36, 0, 0))))
    fire_release = grounded(level_feet(merged(fire_wind, spine=(14, 0, 0), neck=(-12, 0, 0),
                                              shR=(-86, 0, -10), elR=(-4, 0, 0), shL=(-86, 0, 10), elL=(-4, 0, 0))))
    fire_hold = grounded(level_feet(merged(fire_release, spine=(8, 0, 0), shR=(-80, 0, -10), shL=(-80, 0, 10))))
    out.append(clip("FireAttack", 1.0, keyed([(0, ready), (0.25, fire_wind), (0.45, fire_release),
                                              (0.8, fire_hold), (1.0, STAND)], 1.0),
                    events=[(0.0, "Stop"), (0.45, "ResetTimeScale"), (0.9, "Move")]))

    # Seal: palms pressed together before the chest, then one palm slammed on the ground.
    seal = grounded(level_feet(merged(ready, shR=(-45, -36, 0), elR=(-92, 0, 0), shL=(-45, 36, 0), elL=(-92, 0, 0))))
    seal_press = grounded(level_feet(merged(seal, spine=(6, 0, 0), knR=(22, 0, 0), knL=(24, 0, 0))))
    # Kneeling on the left knee, the right palm on the ground ahead.
    slam = level_feet(merged(ready, spine=(66, 0, 0), neck=(-36, 0, 0), hipR=(-100, 0, 10), knR=(100, 0, 0),
                             hipL=(4, 0, -8), knL=(92, 0, 0), shR=(-66, 0, 4), elR=(-6, 0, 0),
                             shL=(10, 0, -30), elL=(-30, 0, 0)))
    slam["ftL"] = (60.0, 0.0, 0.0)
    slam["pos"] = (0.0, 0.46, 0.0)
    out.append(clip("SealedAttack", 1.2, keyed([(0, ready), (0.3, seal), (0.6, seal_press), (0.8, slam),
                                                (1.0, seal_press), (1.2, STAND)], 1.2),
                    events=[(0.0, "Stop"), (0.8, "ResetTimeScale"), (1.1, "Move")]))

    # Clone sign: crossed fingers before the face, held while the clones appear.
    sign = grounded(level_feet(merged(ready, spine=(4, 0, 0), neck=(-4, 0, 0), hipR=(0, 0, 13), hipL=(0, 0, -13),
                                      shR=(-75, -44, 0), elR=(-100, 0, 0), shL=(-70, 42, 0), elL=(-98, 0, 0))))
    sign_hold = grounded(level_feet(merged(sign, knR=(20, 0, 0), knL=(20, 0, 0), spine=(7, 0, 0))))
    out.append(clip("ShadowCloneAttack", 1.0, keyed([(0, ready), (0.3, sign), (0.7, sign_hold), (1.0, STAND)], 1.0),
                    events=[(0.0, "Stop"), (0.5, "ResetTimeScale"), (0.9, "Move")]))

    # Hits while running: the legs keep running, the upper body is knocked back or aside. The
    # legs end the clip where a stride begins, so the run it returns to picks up in step.
    def hit(upper_at_peak):
        def at(t):
            peak = 0.1
            u = ease(t / peak) if t < peak else 1 - ease((t - peak) / (0.5 - peak))
            base = run_pose(t + RUN_SECONDS - 0.5)
            return merged(base, **{k: tuple(b + (p - b) * u for b, p in zip(base[k], v))
                                   for k, v in upper_at_peak.items()})
        return [(0.5 * i / 12, at(0.5 * i / 12)) for i in range(13)], {0.1}
    out.append(clip("Hit1", 0.5, hit({"spine": (-18, 0, 0), "neck": (-24, 0, 0), "shR": (-36, 0, 30),
                                      "elR": (-50, 0, 0), "shL": (-36, 0, -30), "elL": (-50, 0, 0)})))
    out.append(clip("Hit2", 0.5, hit({"spine": (4, -24, 18), "neck": (0, 10, 16), "shR": (-20, 0, 22),
                                      "elR": (-60, 0, 0), "shL": (10, 0, -48), "elL": (-30, 0, 0)})))

    # Fall: the knees give, the body pitches forward onto the knees and lies face down, the
    # head turned aside (so a cape or a hood stays on top).
    start = run_pose(0)
    buckle = grounded(level_feet(merged(start, pelvis=(0, 0, 0), spine=(24, 0, 0), neck=(8, 0, 0),
                                        hipR=(-30, 0, 4), knR=(74, 0, 0), hipL=(-24, 0, -4), knL=(70, 0, 0),
                                        shR=(-24, 0, 12), elR=(-30, 0, 0), shL=(-20, 0, -12), elL=(-30, 0, 0))))
    kneeling = grounded(fallen(merged(buckle, spine=(30, 0, 0), neck=(-12, 0, 0), hipR=(-24, 0, 6), knR=(96, 0, 0),
                                      hipL=(-26, 0, -6), knL=(94, 0, 0), ftR=(40, 0, 0), ftL=(40, 0, 0),
                                      shR=(-70, 0, 16), elR=(-20, 0, 0), shL=(-66, 0, -16), elL=(-20, 0, 0)),
                               (25, 0, 0), (0, 0, 0.12)))
    lying = grounded(fallen(merged(buckle, spine=(0, 0, 0), neck=(-10, 70, 0), hipR=(4, 0, 8), knR=(14, 0, 0),
                                   hipL=(2, 0, -6), knL=(10, 0, 0), ftR=(60, 0, 0), ftL=(55, 0, 0),
                                   shR=(8, 0, 56), elR=(-10, 0, 0), shL=(8, 0, -66), elL=(-14, 0, 0)),
                            (86, 0, 0), (0, 0, 0.55)))
    settled = grounded(fallen(lying, (87, 0, 0), (0, 0, 0.56)))
    out.append(clip("Die", 1.4, keyed([(0, start), (0.25, buckle), (0.6, kneeling), (1.05, lying),
                                       (1.2, settled), (1.4, settled)], 1.4)))

    # Punches from the guard: the arm is straight at the moment of impact.
    cross = grounded(level_feet(merged(GUARD, pelvis=(0, -6, 0), spine=(10, -26, 0), neck=(-4, 26, 0),
                                       shR=(-88, 0, -4), elR=(-4, 0, 0), shL=(-46, 0, -16), elL=(-116, 0, 0),
                                       hipR=(16, 0, 9), knR=(18, 0, 0))))
    cross_wind = grounded(level_feet(merged(GUARD, spine=(8, 12, 0), shR=(-30, 0, 28), elR=(-128, 0, 0))))
    out.append(clip("PunchRight", 0.45, keyed([(0, GUARD), (0.1, cross_wind), (0.2, cross),
                                               (0.3, merged(cross, shR=(-80, 0, 4), elR=(-24, 0, 0))),
                                               (0.45, GUARD)], 0.45),
                    events=[(0.2, "PunchRight")]))
    jab = grounded(level_feet(merged(GUARD, pelvis=(0, 22, 0), spine=(10, 10, 0), neck=(-4, -30, 0),
                                     shL=(-90, 0, 4), elL=(-4, 0, 0), shR=(-40, 0, 24), elR=(-126, 0, 0),
                                     hipL=(-28, 0, -6), knL=(20, 0, 0))))
    jab_wind = grounded(level_feet(merged(GUARD, spine=(12, 0, 0), shL=(-50, 0, -16), elL=(-118, 0, 0))))
    out.append(clip("PunchLeft", 0.45, keyed([(0, GUARD), (0.1, jab_wind), (0.2, jab),
                                              (0.3, merged(jab, shL=(-80, 0, -4), elL=(-28, 0, 0))),
                                              (0.45, GUARD)], 0.45),
                    events=[(0.2, "PunchLeft")]))

    # Kick: knee chambered, the leg shot straight ahead into the enemy, then back to standing.
    chamber = grounded(level_feet(merged(GUARD, pelvis=(0, 0, 0), spine=(-8, 0, 0), neck=(8, 0, 0),
                                         hipR=(-86, 0, 4), knR=(106, 0, 0), hipL=(-6, 0, -4), knL=(20, 0, 0),
                                         shR=(-40, 0, 28), elR=(-120, 0, 0), shL=(-56, 0, -14), elL=(-108, 0, 0))))
    chamber["ftR"] = (10, 0, 0)
    chamber["ftL"] = (-chamber["hipL"][0] - chamber["knL"][0], 0, 0)
    impact = merged(chamber, spine=(-18, 0, 0), neck=(14, 0, 0), hipR=(-92, 0, 2), knR=(6, 0, 0), ftR=(-34, 0, 0),
                    shR=(10, 0, 34), elR=(-40, 0, 0), shL=(-50, 0, -22), elL=(-90, 0, 0), knL=(16, 0, 0))
    impact["ftL"] = (-impact["hipL"][0] - impact["knL"][0], 0, 0)
    impact = grounded(impact)
    extended = grounded(merged(impact, hipR=(-88, 0, 2), knR=(16, 0, 0)))
    retract = grounded(merged(chamber, hipR=(-58, 0, 4), knR=(92, 0, 0)))
    out.append(clip("MmaKick", 1.0, keyed([(0, GUARD), (0.18, chamber), (0.4, impact), (0.6, extended),
                                           (0.8, retract), (1.0, STAND)], 1.0),
                    events=[(0.4, "FinalEnemyKick"), (0.95, "Idle")]))
    return out


# ---------------------------------------------------------------------------------------------
# The state machine.

BOOLS = ["Run", "Idle", "RunWithMagic", "RunWithTorch", "SwordPos", "Turnado", "IdleFight"]
TRIGGERS = ["FireAttack", "SealedAttack", "ShadowCloneAttack", "Hit1", "Hit2", "Die",
            "PunchRight", "PunchLeft", "MmaKick"]
# When several state booleans hold at once, the first of these wins. None: Idle.
PRIORITY = ["Idle", "IdleFight", "SwordPos", "Turnado", "RunWithMagic", "RunWithTorch", "Run"]
LOCOMOTION = PRIORITY  # each boolean names the state it asks for
RUNNING = ["Run", "RunWithMagic", "RunWithTorch"]  # one stride, so they swap in step
ATTACKS = ["FireAttack", "SealedAttack", "ShadowCloneAttack"]
HITS = ["Hit1", "Hit2"]
PUNCHES = ["PunchRight", "PunchLeft"]


def wanted(target):
    """Conditions under which the booleans ask for `target` (a state) and nothing above it."""
    if target is None:
        return [{"parameter": b, "equals": False} for b in BOOLS]
    rank = PRIORITY.index(target)
    return [{"parameter": target, "equals": True}] + [{"parameter": b, "equals": False} for b in PRIORITY[:rank]]


def settle(source, exit_time=None, fade=0.15):
    """From `source` to whatever the booleans ask for (at `exit_time`, or at once)."""
    out = []
    for target in LOCOMOTION + [None]:
        to = target or "Idle"
        if exit_time is None and to == source:
            continue
        t = {"from": source, "to": to, "conditions": wanted(target), "fadeSeconds": fade}
        if exit_time is not None:
            t["exitTime"] = exit_time
        if to in RUNNING and (source in RUNNING or source in HITS):
            t["keepPhase"] = True
        out.append(t)
    return out


def trigger(source, to, fade, exit_time=None):
    t = {"from": source, "to": to, "conditions": [{"parameter": to}], "fadeSeconds": fade}
    if exit_time is not None:
        t["exitTime"] = exit_time
    return t


def transitions():
    out = [{"anyState": True, "to": "Die", "conditions": [{"parameter": "Die"}], "fadeSeconds": 0.12}]
    for state in LOCOMOTION:
        if state == "IdleFight":
            out += [trigger(state, "MmaKick", 0.08)] + [trigger(state, p, 0.05) for p in PUNCHES]
        else:
            out += [trigger(state, a, 0.08) for a in ATTACKS]
            if state in ("Idle", "Run", "RunWithMagic", "RunWithTorch"):
                out += [trigger(state, h, 0.06) for h in HITS]
        out += settle(state, fade=0.2 if state == "IdleFight" else 0.15)
    for state in ATTACKS + HITS:
        out += settle(state, exit_time=1)
    for state in PUNCHES:
        # The kick is set by the landed punch's own event; the next punch waits for the impact.
        out += [trigger(state, "MmaKick", 0.1)] + [trigger(state, p, 0.06, exit_time=0.6) for p in PUNCHES]
        out += settle(state, exit_time=1, fade=0.12)
    out += settle("MmaKick", exit_time=1, fade=0.25)
    return out


# ---------------------------------------------------------------------------------------------
# Writing: JSON laid out for reading, one object or key list per line.

def number(v):
    r = round(v, 3)
    if r == int(r):
        return str(int(r))
    return ("%.3f" % r).rstrip("0")


def flat(v):
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(flat(x) for x in v) + "]"
    if isinstance(v, bool) or v is None or isinstance(v, str):
        return json.dumps(v)
    if isinstance(v, (int, float)):
        return number(v)
    return "{" + ", ".join(json.dumps(k) + ": " + flat(x) for k, x in v.items()) + "}"


def write(relative, text):
    path = os.path.join(output_root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def node_text(node, indent):
    pad = " " * indent
    head = {k: v for k, v in node.items() if k != "children"}
    if "children" not in node:
        return pad + flat(head)
    inner = ",\n".join(node_text(c, indent + 2) for c in node["children"])
    return pad + flat(head)[:-1] + ", \"children\": [\n" + inner + "\n" + pad + "]}"


TEMPLATE_NOTE = """// The player character's model, theme %s. Written by tools/player_model.py: change that and run it.
// A scene makes it the character (or a clone) by adding its components to the instance:
//   {"template": "templates/player_%s.json", "name": "Player", "tag": "Player",
//    "components": [{"type": "Player", ...}, {"type": "PlayerAnimationScript"}], "children": [...]}
// Its root plays animations/player.json; the clips' events (Move, Stop, Idle, ResetTimeScale,
// PunchLeft, PunchRight, FinalEnemyKick) call the operations of the components on this root. No
// clip moves the root itself, so steering and spinning may turn it. Hand points:
// Pelvis/Spine/ShoulderR/ElbowR/HandR and .../ShoulderL/ElbowL/HandL; the sword (hidden) is
// .../HandR/Sword.
"""


COMBINED_ROOT = "Player"
THEME_GROUPS = {"tenvar": "Tenvar", "brakka": "Brakka"}


def combined_joint(nodes, path):
    """The joint at `path` (below the root) with both themes' subtrees, given each theme's node
    for it: child joints merged, parts both draw alike kept once, the rest in theme groups."""
    first = nodes["tenvar"]
    merged = {k: v for k, v in first.items() if k not in ("name", "children", "components")}
    merged = {"name": first["name"], **merged}
    if path == "":
        merged["components"] = first["components"]
    shared, themed, joints = [], {theme: [] for theme in nodes}, []
    names = []
    for theme in nodes:  # keep the order of first appearance over both themes
        for child in nodes[theme].get("children", []):
            if child["name"] not in names:
                names.append(child["name"])
    for name in names:
        child_path = (path + "/" if path else "") + name
        by_theme = {theme: next((c for c in n.get("children", []) if c["name"] == name), None)
                    for theme, n in nodes.items()}
        if child_path in SHORT_NAME:
            assert all(by_theme.values()), "the themes must share the joint " + child_path
            joints.append(combined_joint(by_theme, child_path))
        elif all(by_theme.values()) and len({json.dumps(c, sort_keys=True) for c in by_theme.values()}) == 1:
            shared.append(by_theme["tenvar"])
        else:
            for theme, c in by_theme.items():
                if c:
                    themed[theme].append(c)
    groups = []
    if any(themed.values()):
        where = COMBINED_ROOT + "/" + path + "/"
        merged.setdefault("components", []).append({
            "type": "TenvarOrBrakka",
            "tenvarObject": where + THEME_GROUPS["tenvar"], "brakkaObject": where + THEME_GROUPS["brakka"]})
        for theme, children in themed.items():
            group = {"name": THEME_GROUPS[theme]}
            if theme != "tenvar":
                group["active"] = False  # shown by the switch; hidden until then, so one look at a time
            group["children"] = children
            groups.append(group)
    merged["children"] = groups + shared + joints
    return merged


def combined_model():
    root = combined_joint(models(), "")
    root["name"] = COMBINED_ROOT
    return root


COMBINED_NOTE = """// The player character's model in both themes, as the levels place it. Written by
// tools/player_model.py: change that and run it. One skeleton and state machine, as in
// player_tenvar.json and player_brakka.json; each joint keeps the parts both themes draw alike
// (eyes, the sword) and puts the rest in its "Tenvar" and "Brakka" groups, which the joint's
// TenvarOrBrakka shows or hides before the first frame by the game manager's gameName. A scene
// makes it the character by adding its components to the instance:
//   {"template": "templates/player.json", "name": "Player", "tag": "Player",
//    "components": [{"type": "Player", ...}, {"type": "PlayerAnimationScript"}], "children": [...]}
// Its root plays animations/player.json. Hand points: Pelvis/Spine/ShoulderR/ElbowR/HandR and
// .../ShoulderL/ElbowL/HandL; the sword (hidden) is .../HandR/Sword, the same in both themes.
"""


def write_templates():
    for theme in THEMES:
        write("templates/player_%s.json" % theme, TEMPLATE_NOTE % (theme.capitalize(), theme) + node_text(model(theme), 0) + "\n")
    write("templates/player.json", COMBINED_NOTE + node_text(combined_model(), 0) + "\n")


def write_materials():
    for theme, roles in THEMES.items():
        for role, colour in roles.items():
            write("materials/player/%s_%s.json" % (theme, role), flat({"color": colour}) + "\n")
    for role, colour in SHARED_MATERIALS.items():
        write("materials/player/%s.json" % role, flat({"color": colour}) + "\n")
    for name, recipe in MESHES.items():
        write("meshes/player/%s.json" % name, flat(recipe) + "\n")


def keys_text(keys, indent):
    rows = [flat([t, v[0], v[1], v[2]]) for t, v in keys]
    lines, line = [], ""
    for r in rows:
        if line and len(line) + len(r) + 2 > 100 - indent:
            lines.append(line)
            line = ""
        line += (", " if line else "") + r
    lines.append(line)
    pad = " " * indent
    return "[\n" + ",\n".join(pad + "  " + l for l in lines) + "\n" + pad + "]"


CONTROLLER_NOTE = """// The player character's state machine (both themes, and the clones). Written by
// tools/player_model.py: change that and run it. Booleans pick the running or standing state
// (when several hold, the first of Idle, IdleFight, SwordPos, Turnado, RunWithMagic,
// RunWithTorch, Run wins; none: Idle); triggers play one-shot clips that return to it.
// Events: FireAttack, SealedAttack and ShadowCloneAttack stop the runner while the character
// casts, end the slow motion at the release and start the runner again before the end;
// the punches land at 0.2 s, the kick at 0.4 s, and the kick's end turns to Idle.
"""


def write_controller():
    parts = []
    parts.append("  \"parameters\": [\n" + ",\n".join(
        ["    " + flat({"name": b, "type": "bool"}) for b in BOOLS] +
        ["    " + flat({"name": t, "type": "trigger"}) for t in TRIGGERS]) + "\n  ]")
    parts.append("  \"defaultState\": \"Idle\"")
    states = []
    for c in clips():
        lines = ["    {\"name\": %s, \"clip\": {\"lengthSeconds\": %s, \"loop\": %s," %
                 (json.dumps(c["name"]), number(c["length"]), json.dumps(c["loop"]))]
        if c["events"]:
            lines.append("      \"events\": [" + ", ".join(
                flat({"timeSeconds": t, "operation": op}) for t, op in c["events"]) + "],")
        track_lines = []
        for tr in c["tracks"]:
            fields = ["\"path\": " + json.dumps(tr["path"])]
            for prop in ("position", "rotation"):
                if prop in tr:
                    fields.append(json.dumps(prop) + ": " + keys_text(tr[prop], 8))
            track_lines.append("        {" + ",\n         ".join(fields) + "}")
        lines.append("      \"tracks\": [\n" + ",\n".join(track_lines) + "\n      ]}}")
        states.append("\n".join(lines))
    parts.append("  \"states\": [\n" + ",\n".join(states) + "\n  ]")
    parts.append("  \"transitions\": [\n" + ",\n".join("    " + flat(t) for t in transitions()) + "\n  ]")
    write(CONTROLLER, CONTROLLER_NOTE + "{\n" + ",\n".join(parts) + "\n}\n")


if __name__ == "__main__":
    arguments = argparse.ArgumentParser(description="Writes the player character's assets.")
    arguments.add_argument("--out", default=ASSETS, help="the assets folder to write below (default: assets/)")
    output_root = arguments.parse_args().out
    write_templates()
    write_materials()
    write_controller()
