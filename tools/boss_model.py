#!/usr/bin/env python3
"""Writes the final enemy's model: one skeleton that animations/final_enemy.json poses, dressed
for each character theme, as an object template, and the materials it draws with.

    assets/templates/finale/boss.json (both themes in one, switched by the active theme)
    assets/materials/boss/*.json

The assets are checked in; run this from anywhere after changing a proportion or a colour, and
commit what it writes. Standard library only. With --out DIR it writes below DIR instead of
assets/ (tools/check_generated_assets.py boss_model compares that with the checked-in files).

The model is built as the character's is (tools/player_model.py): its joints (Pelvis, ArmR,
ArmL, the hands) are the same in both themes, so the state machine, the FinalEnemy's references
(the pelvis the camera follows, the hands where the punches' effects appear) and the "FinalEnemy"
body collider hold whichever theme plays; each joint puts what it draws in a "Tenvar" and a
"Brakka" group, and the joint's TenvarOrBrakka shows the active theme's before the first frame.

Tenvar's enemy is a masked swordsman in a long dark coat, lean and tall; Brakka's a horned
brute, broad and heavy, in bronze plates. Both stand about 2.6 m, a head taller than the
character, on the model's origin at y = 0 facing +z (the finale turns it to face the runner).
"""

import argparse
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
# The folders below assets/ that hold only what this script writes.
OWNED_FOLDERS = ("materials/boss",)
TEMPLATE = "templates/finale/boss.json"
# Its file in a folder shared with hand-made ones.
OWNED_PATTERNS = (TEMPLATE,)
output_root = ASSETS  # where write() puts the files; --out changes it

# The skeleton, as animations/final_enemy.json keys it: the pelvis (its height is keyed by the
# guard clip, 1.2 m) and the two arms swinging about the shoulder.
PELVIS_HEIGHT = 1.2
SHOULDER = {"ArmR": -0.72, "ArmL": 0.72}  # x from the pelvis
SHOULDER_Y = 0.8
HAND_Y = -0.9  # from the shoulder
# The body collider the score blocks count: the trunk, about the pelvis.
BODY_COLLIDER = {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.6, 1.2]}

# Colours by role, per theme.
COLOURS = {
    "tenvar": {
        "coat": "#2e2a3f", "coat_dark": "#1c1a27", "sash": "#b8323a", "mask": "#e6e0cf",
        "skin": "#d9b08c", "hair": "#15131c", "metal": "#a9b3bf", "eye": "#ff3b2f",
    },
    "brakka": {
        "skin": "#a8553b", "skin_dark": "#7e3b28", "plate": "#c8963a", "plate_dark": "#8a6424",
        "horn": "#eee4cc", "cloth": "#3b2a20", "eye": "#ffd23a",
    },
}
# Eyes glow: they read on a small screen from behind the character.
UNLIT = {"eye"}


def part(name, mesh, material, position, scale, rotation=None):
    node = {"name": name, "position": list(position)}
    if rotation:
        node["rotation"] = list(rotation)
    node["scale"] = list(scale)
    node["components"] = [{"type": "MeshRenderer", "mesh": mesh, "material": "materials/boss/%s.json" % material}]
    return node


# Each theme's parts, by joint: (name, mesh, material, position, scale[, rotation]).
# Positions are the joint's own frame; materials are "<theme>_<role>".

def tenvar_parts():
    m = lambda role: "tenvar_" + role  # noqa: E731
    return {
        "Pelvis": [
            part("Coat", "capsule", m("coat"), (0, 0.15, 0), (0.95, 0.75, 0.62)),
            part("CoatSkirt", "cylinder", m("coat_dark"), (0, -0.45, 0), (0.9, 0.38, 0.6)),
            part("LegR", "capsule", m("coat_dark"), (-0.22, -0.78, 0), (0.3, 0.42, 0.3)),
            part("LegL", "capsule", m("coat_dark"), (0.22, -0.78, 0), (0.3, 0.42, 0.3)),
            part("Sash", "cylinder", m("sash"), (0, -0.12, 0), (0.98, 0.07, 0.66)),
            part("SashTail", "box", m("sash"), (0.28, -0.38, 0.3), (0.12, 0.45, 0.03), (10, 0, -8)),
            part("Collar", "cylinder", m("coat_dark"), (0, 0.86, 0), (0.62, 0.12, 0.5)),
            part("Neck", "cylinder", m("skin"), (0, 0.98, 0), (0.26, 0.12, 0.26)),
            part("Head", "sphere", m("skin"), (0, 1.28, 0), (0.5, 0.56, 0.5)),
            part("Mask", "sphere", m("mask"), (0, 1.24, 0.07), (0.46, 0.42, 0.4)),
            part("EyeR", "box", m("eye"), (-0.1, 1.31, 0.27), (0.13, 0.035, 0.02), (0, 0, 12)),
            part("EyeL", "box", m("eye"), (0.1, 1.31, 0.27), (0.13, 0.035, 0.02), (0, 0, -12)),
            part("Hair", "sphere", m("hair"), (0, 1.42, -0.06), (0.52, 0.42, 0.5)),
            part("Topknot", "capsule", m("hair"), (0, 1.66, -0.12), (0.13, 0.14, 0.13), (-30, 0, 0)),
            part("Scabbard", "box", m("metal"), (-0.3, 0.25, -0.36), (0.07, 1.2, 0.07), (0, 0, 35)),
        ],
        "Arm": [
            part("Shoulder", "sphere", m("coat_dark"), (0, 0, 0), (0.4, 0.34, 0.4)),
            part("Upper", "capsule", m("coat"), (0, -0.4, 0), (0.26, 0.42, 0.26)),
            part("Cuff", "cylinder", m("sash"), (0, -0.72, 0), (0.28, 0.05, 0.28)),
        ],
        "Hand": [
            part("Fist", "sphere", m("skin"), (0, 0, 0), (0.3, 0.3, 0.3)),
            part("Wrap", "cylinder", m("metal"), (0, 0.1, 0), (0.24, 0.06, 0.24)),
        ],
    }


def brakka_parts():
    m = lambda role: "brakka_" + role  # noqa: E731
    return {
        "Pelvis": [
            part("Belly", "sphere", m("skin"), (0, 0.05, 0.04), (1.25, 1.05, 0.95)),
            part("Chest", "capsule", m("skin"), (0, 0.5, 0), (1.35, 0.45, 0.8), (0, 0, 90)),
            part("Breastplate", "box", m("plate"), (0, 0.55, 0.34), (0.9, 0.5, 0.12)),
            part("Belt", "cylinder", m("plate_dark"), (0, -0.3, 0), (1.05, 0.1, 0.85)),
            part("Buckle", "box", m("plate"), (0, -0.3, 0.43), (0.26, 0.2, 0.06)),
            part("Loincloth", "box", m("cloth"), (0, -0.6, 0.3), (0.44, 0.5, 0.05)),
            part("LegR", "capsule", m("skin_dark"), (-0.3, -0.78, 0), (0.42, 0.4, 0.42)),
            part("LegL", "capsule", m("skin_dark"), (0.3, -0.78, 0), (0.42, 0.4, 0.42)),
            part("Head", "sphere", m("skin"), (0, 1.12, 0.05), (0.62, 0.55, 0.58)),
            part("Jaw", "box", m("skin_dark"), (0, 0.96, 0.16), (0.46, 0.16, 0.3)),
            part("Brow", "box", m("skin_dark"), (0, 1.22, 0.3), (0.5, 0.08, 0.08)),
            part("EyeR", "sphere", m("eye"), (-0.12, 1.15, 0.31), (0.09, 0.07, 0.05)),
            part("EyeL", "sphere", m("eye"), (0.12, 1.15, 0.31), (0.09, 0.07, 0.05)),
            part("HornR", "capsule", m("horn"), (-0.34, 1.38, 0), (0.11, 0.22, 0.11), (0, 0, 40)),
            part("HornL", "capsule", m("horn"), (0.34, 1.38, 0), (0.11, 0.22, 0.11), (0, 0, -40)),
        ],
        "Arm": [
            part("Pauldron", "sphere", m("plate"), (0, 0.05, 0), (0.62, 0.42, 0.62)),
            part("Upper", "capsule", m("skin"), (0, -0.4, 0), (0.4, 0.4, 0.4)),
            part("Bracer", "cylinder", m("plate_dark"), (0, -0.7, 0), (0.38, 0.12, 0.38)),
        ],
        "Hand": [
            part("Fist", "sphere", m("skin_dark"), (0, 0, 0), (0.46, 0.42, 0.46)),
            part("Knuckles", "box", m("plate"), (0, -0.05, 0.17), (0.38, 0.12, 0.1)),
        ],
    }


def themed(joint_path, key):
    """The joint's switch and its two groups."""
    groups = [{"name": "Tenvar", "children": tenvar_parts()[key]},
              {"name": "Brakka", "children": brakka_parts()[key]}]
    switch = {"type": "TenvarOrBrakka", "tenvarObject": joint_path + "/Tenvar",
              "brakkaObject": joint_path + "/Brakka"}
    return switch, groups


def model():
    arms = []
    for arm, x in SHOULDER.items():
        arm_path = "Model/Pelvis/" + arm
        arm_switch, arm_groups = themed(arm_path, "Arm")
        hand_switch, hand_groups = themed(arm_path + "/Hand", "Hand")
        arms.append({"name": arm, "position": [x, SHOULDER_Y, 0], "components": [arm_switch],
                     "children": arm_groups + [
                         {"name": "Hand", "position": [0, HAND_Y, 0], "components": [hand_switch],
                          "children": hand_groups}]})
    pelvis_switch, pelvis_groups = themed("Model/Pelvis", "Pelvis")
    pelvis = {"name": "Pelvis", "position": [0, PELVIS_HEIGHT, 0], "tag": "FinalEnemy",
              "components": [BODY_COLLIDER, pelvis_switch], "children": pelvis_groups + arms}
    return {"name": "Model", "components": [
        {"type": "Animator", "controller": "animations/final_enemy.json"},
        {"type": "FinalEnemyAnimationScript"}], "children": [pelvis]}


NOTE = """// The final enemy's model in both themes. Written by tools/boss_model.py: change that and
// run it. One skeleton posed by animations/final_enemy.json (Pelvis, Pelvis/ArmR, Pelvis/ArmL;
// the hands Pelvis/ArmR/Hand and Pelvis/ArmL/Hand are where the punches' effects appear);
// each joint draws its "Tenvar" or "Brakka" group, which its TenvarOrBrakka picks before the
// first frame. The pelvis carries the "FinalEnemy" body the score blocks count. The finale
// places it under the FinalEnemy, turned to face the runner:
//   {"template": "templates/finale/boss.json", "name": "Model", "rotation": [0, 180, 0]}
"""


def node_text(node, indent):
    pad = " " * indent
    head = {k: v for k, v in node.items() if k != "children"}
    if "children" not in node:
        return pad + json.dumps(head)
    inner = json.dumps(head)[:-1]
    children = ",\n".join(node_text(c, indent + 2) for c in node["children"])
    return pad + inner + ", \"children\": [\n" + children + "\n" + pad + "]}"


def write(relative, text):
    path = os.path.join(output_root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_template():
    write(TEMPLATE, NOTE + node_text(model(), 0) + "\n")


def write_materials():
    for theme, roles in COLOURS.items():
        for role, colour in roles.items():
            material = {"color": colour}
            if role in UNLIT:
                material["unlit"] = True
            write("materials/boss/%s_%s.json" % (theme, role), json.dumps(material) + "\n")


if __name__ == "__main__":
    arguments = argparse.ArgumentParser(description="Writes the final enemy's model.")
    arguments.add_argument("--out", default=ASSETS, help="the assets folder to write below (default: assets/)")
    output_root = arguments.parse_args().out
    write_template()
    write_materials()
