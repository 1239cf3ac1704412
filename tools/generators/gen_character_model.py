#!/usr/bin/env python3
"""Writes resources/Models/character.json: the chick mascot's rig and its 24 motion clips.

Run from anywhere: python3 tools/gen_character_model.py. The output is committed; edit this
script rather than the JSON.

Axes: y up, the character faces +z, its left side is +x. Rotations are Euler degrees applied
z, then x, then y. For the limbs, which hang straight down at rest:
  arm_r z < 0 and arm_l z > 0 raise the arm sideways; x < 0 raises a limb forwards;
  forearm_* is the elbow, foot_* the knee (x > 0 folds the shin back); body x > 0 bends forwards;
  head x > 0 nods down; root y > 0 turns towards the character's left.
"""

import json
import math
import os
import sys

YELLOW = "#ffd43b"
YELLOW_DEEP = "#ffc21f"
WING = "#ffcb2e"
CREAM = "#fff1b8"
ORANGE = "#ff8a1f"
ORANGE_DARK = "#f0701a"
LEG = "#ff9a2e"
EYE = "#3a2a20"
WHITE = "#ffffff"
BLUSH = "#ff9aa8"
HEART = "#ff4f7b"


def shape(kind, size, offset=(0, 0, 0), color=YELLOW, rot=None, bias=None, stretch=True):
    s = {"type": kind, "size": list(size), "offset": list(offset), "color": color}
    if rot:
        s["rot"] = list(rot)
    if bias:
        s["bias"] = bias
    if not stretch:
        s["stretch"] = False
    return s


def bone(name, parent, offset, shapes=(), scale=None):
    b = {"name": name, "parent": parent, "offset": list(offset), "shapes": list(shapes)}
    if scale is not None:
        b["scale"] = list(scale)
    return b


def rig():
    bones = [bone("root", None, (0, 0.42, 0))]
    bones.append(bone("body", "root", (0, 0, 0), [
        shape("sphere", (0.46, 0.44, 0.42), (0, 0.36, 0)),
        shape("sphere", (0.30, 0.27, 0.12), (0, 0.30, 0.30), CREAM, bias=0.06),
        shape("sphere", (0.12, 0.09, 0.12), (0, 0.34, -0.40), YELLOW_DEEP, rot=(-35, 0, 0)),
    ]))
    head = [
        shape("sphere", (0.58, 0.54, 0.55), (0, 0.46, 0)),
        # a tuft of three feathers on top
        shape("sphere", (0.045, 0.13, 0.045), (0, 1.02, 0.02), YELLOW_DEEP),
        shape("sphere", (0.04, 0.11, 0.04), (-0.08, 0.99, 0.0), YELLOW_DEEP, rot=(0, 0, 32)),
        shape("sphere", (0.04, 0.11, 0.04), (0.08, 0.99, 0.0), YELLOW_DEEP, rot=(0, 0, -32)),
        # beak, upper and lower
        shape("sphere", (0.10, 0.05, 0.08), (0, 0.40, 0.555), ORANGE, bias=0.03),
        shape("sphere", (0.07, 0.035, 0.06), (0, 0.355, 0.54), ORANGE_DARK, bias=0.02),
    ]
    for side in (-1, 1):
        head += [
            shape("sphere", (0.065, 0.095, 0.03), (0.21 * side, 0.53, 0.50), EYE,
                  rot=(0, 22 * side, 0), bias=0.08),
            shape("sphere", (0.024, 0.024, 0.012), (0.19 * side, 0.565, 0.528), WHITE,
                  rot=(0, 22 * side, 0), bias=0.12),
            shape("sphere", (0.085, 0.05, 0.03), (0.36 * side, 0.36, 0.41), BLUSH,
                  rot=(0, 40 * side, 0), bias=0.08),
        ]
    bones.append(bone("head", "body", (0, 0.74, 0), head))
    # a heart that pops up over the head; hidden (scale 0) unless a clip grows it
    bones.append(bone("heart", "head", (0, 1.36, 0.05), [
        shape("sphere", (0.11, 0.11, 0.07), (-0.085, 0.04, 0), HEART),
        shape("sphere", (0.11, 0.11, 0.07), (0.085, 0.04, 0), HEART),
        shape("box", (0.165, 0.165, 0.10), (0, -0.045, 0), HEART, rot=(0, 0, 45)),
    ], scale=(0, 0, 0)))
    for side, tag in ((-1, "r"), (1, "l")):
        bones.append(bone("arm_" + tag, "body", (0.42 * side, 0.52, 0), [
            shape("capsule", (0.09, 0.30, 0.09), (0, -0.12, 0), WING),
            # the elbow stays round however far a cartoon stretch pulls the arm
            shape("sphere", (0.088, 0.088, 0.088), (0, -0.26, 0), WING, stretch=False),
        ]))
        bones.append(bone("forearm_" + tag, "arm_" + tag, (0, -0.26, 0), [
            shape("capsule", (0.085, 0.20, 0.085), (0, -0.085, 0), WING),
        ]))
        bones.append(bone("hand_" + tag, "forearm_" + tag, (0, -0.17, 0), [
            shape("sphere", (0.105, 0.105, 0.105), (0, 0, 0), YELLOW),
        ]))
    for side, tag in ((-1, "r"), (1, "l")):
        bones.append(bone("leg_" + tag, "root", (0.17 * side, 0.0, 0), [
            shape("capsule", (0.075, 0.27, 0.075), (0, -0.09, 0), LEG),
        ]))
        bones.append(bone("foot_" + tag, "leg_" + tag, (0, -0.20, 0), [
            shape("capsule", (0.065, 0.18, 0.065), (0, -0.07, 0), LEG),
            shape("sphere", (0.13, 0.065, 0.19), (0, -0.155, 0.06), ORANGE),
        ]))
    return bones


# ---- animation helpers ----

ARM_IDLE = 16  # the arms hang a little away from the round body


def neutral(name):
    """The pose every clip starts and ends in (the base loop's first frame)."""
    if name == "arm_r":
        return (0, 0, -ARM_IDLE)
    if name == "arm_l":
        return (0, 0, ARM_IDLE)
    return (0, 0, 0)


def mirror(rot):
    """The left limb's rotation for a right limb's one."""
    return (rot[0], -rot[1], -rot[2])


def num(v, digits):
    """Rounded, and written as an integer when it is one (no "-0.0" either)."""
    v = round(float(v), digits)
    return int(v) if v == int(v) else v


class Clip:
    def __init__(self, motion, name, duration, interp="smooth"):
        self.motion, self.name, self.duration, self.interp = motion, name, duration, interp
        self.tracks = {}

    def key(self, bone, t, rot=None, pos=None, scale=None):
        keys = self.tracks.setdefault(bone, {})
        k = keys.setdefault(round(t, 4), {})
        if rot is not None:
            k["rot"] = [num(v, 2) for v in rot]
        if pos is not None:
            k["pos"] = [num(v, 4) for v in pos]
        if scale is not None:
            k["scale"] = [num(v, 4) for v in scale]

    def rot(self, bone, keys):
        for t, r in keys:
            self.key(bone, t, rot=neutral(bone) if r is None else r)

    def both_arms(self, keys, part="arm"):
        """Symmetric arm keys given for the right side; None is the neutral pose."""
        for t, r in keys:
            self.key(part + "_r", t, rot=neutral(part + "_r") if r is None else r)
            self.key(part + "_l", t, rot=neutral(part + "_l") if r is None else mirror(r))

    def pos(self, bone, keys):
        for t, p in keys:
            self.key(bone, t, pos=p)

    def scale(self, bone, keys):
        for t, s in keys:
            self.key(bone, t, scale=s)

    def to_json(self):
        tracks = {}
        for b, keys in self.tracks.items():
            # every channel a track uses starts and ends at rest, so restarts and settling are calm
            channels = [c for c in ("rot", "pos", "scale") if any(c in k for k in keys.values())]
            rest = {"rot": list(neutral(b)), "pos": [0, 0, 0],
                    "scale": [0, 0, 0] if b == "heart" else [1, 1, 1]}
            for edge in (0, num(self.duration, 4)):
                k = keys.setdefault(edge, {})
                for c in channels:
                    k.setdefault(c, rest[c])
            tracks[b] = [dict({"t": num(t, 4)}, **{c: keys[t][c] for c in channels if c in keys[t]})
                         for t in sorted(keys)]
        return {"motion": self.motion, "name": self.name, "duration": self.duration,
                "interp": self.interp, "tracks": tracks}


def envelope(t, start, end, ramp):
    """0 outside [start, end], easing to 1 within `ramp` seconds of both ends."""
    if t <= start or t >= end:
        return 0.0
    u = min(1.0, (t - start) / ramp, (end - t) / ramp)
    return u * u * (3 - 2 * u)


def steps(start, end, dt):
    n = int(round((end - start) / dt))
    return [round(start + i * dt, 4) for i in range(n + 1)]


SQUASH = (1.08, 0.88, 1.08)
STRETCH = (0.95, 1.08, 0.95)
ONE = (1, 1, 1)


def clips():
    out = []

    # 1: breathing and a slight sway; loops, so the last key equals the first
    c = Clip(1, "기본 자세", 2.4)
    for t, sway, breath in ((0, 0, 0), (0.6, 1, 1), (1.2, 0, 0), (1.8, -1, 1), (2.4, 0, 0)):
        c.key("body", t, rot=(0, 0, 2.5 * sway), scale=(1 - 0.012 * breath, 1 + 0.035 * breath,
                                                        1 - 0.012 * breath))
        c.key("head", t, rot=(-2 * breath, 0, -3 * sway))
        c.key("arm_r", t, rot=(0, 0, -ARM_IDLE - 4 * breath))
        c.key("arm_l", t, rot=(0, 0, ARM_IDLE + 4 * breath))
        c.both_arms([(t, (-6 * breath, 0, 0))], "forearm")
    out.append(c)

    # 2: a polite bow from the waist, hands together in front of the belly
    c = Clip(2, "인사", 2.6)
    c.rot("body", [(0.2, None), (0.8, (42, 0, 0)), (1.5, (42, 0, 0)), (2.1, None)])
    c.rot("head", [(0.2, None), (0.8, (12, 0, 0)), (1.5, (12, 0, 0)), (2.1, None)])
    c.both_arms([(0.15, None), (0.6, (-28, 0, 30)), (1.6, (-28, 0, 30)), (2.2, None)])
    c.both_arms([(0.15, None), (0.6, (-35, 0, 0)), (1.6, (-35, 0, 0)), (2.2, None)], "forearm")
    out.append(c)

    # 3: the right arm up, the forearm waving side to side
    c = Clip(3, "손 흔들기", 2.6)
    c.rot("arm_r", [(0.4, (-10, 0, -140)), (2.0, (-10, 0, -140)), (2.5, None)])
    waves = [(0.4, (0, 0, -35))]
    for i, t in enumerate(steps(0.65, 1.65, 0.25)):
        waves.append((t, (0, 0, -75 if i % 2 == 0 else -5)))
    c.rot("forearm_r", waves + [(2.0, (0, 0, -35)), (2.5, None)])
    c.rot("arm_l", [(0.4, (0, 0, 22)), (2.0, (0, 0, 22)), (2.5, None)])
    c.rot("body", [(0.4, (0, 0, -5)), (2.0, (0, 0, -5)), (2.5, None)])
    c.rot("head", [(0.4, (-4, 0, -9)), (1.2, (-4, 0, -4)), (2.0, (-4, 0, -9)), (2.5, None)])
    out.append(c)

    # 4: clapping in front of the chest
    c = Clip(4, "박수", 2.4)
    arms = [(0.3, (-80, 0, 16))]
    hands = [(0.3, (-55, 0, 0))]
    head = [(0.3, None)]
    for i, t in enumerate(steps(0.5, 1.7, 0.15)):
        together = i % 2 == 0
        arms.append((t, (-80, 0, 40 if together else 14)))
        head.append((t, (5, 0, 0) if together else (-2, 0, 0)))
    arms += [(1.95, (-80, 0, 16)), (2.3, None)]
    hands += [(1.95, (-55, 0, 0)), (2.3, None)]
    c.both_arms(arms)
    c.both_arms(hands, "forearm")
    c.rot("head", head + [(1.95, None)])
    out.append(c)

    # 5: crouch, jump with the arms flung up, land with a squash
    c = Clip(5, "점프", 2.0, "cubic")
    c.pos("root", [(0.15, (0, 0, 0)), (0.4, (0, -0.10, 0)), (0.5, (0, -0.10, 0)),
                   (0.65, (0, 0.10, 0)), (0.88, (0, 0.55, 0)), (1.12, (0, 0.10, 0)),
                   (1.25, (0, -0.08, 0)), (1.6, (0, 0, 0))])
    c.scale("body", [(0.15, ONE), (0.45, SQUASH), (0.65, (0.93, 1.12, 0.93)), (0.88, ONE),
                     (1.12, (0.96, 1.05, 0.96)), (1.25, (1.12, 0.85, 1.12)), (1.6, ONE)])
    c.rot("body", [(0.15, None), (0.45, (16, 0, 0)), (0.88, (-6, 0, 0)), (1.25, (12, 0, 0)),
                   (1.6, None)])
    c.rot("head", [(0.45, (-10, 0, 0)), (0.88, (-12, 0, 0)), (1.25, (6, 0, 0)), (1.6, None)])
    c.both_arms([(0.15, None), (0.45, (35, 0, -30)), (0.88, (-15, 0, -160)),
                 (1.25, (-10, 0, -60)), (1.65, None)])
    legs = [(0.15, None), (0.45, (-40, 0, 0)), (0.68, (0, 0, 0)), (0.88, (-30, 0, 0)),
            (1.25, (-35, 0, 0)), (1.6, None)]
    knees = [(0.15, None), (0.45, (70, 0, 0)), (0.68, (0, 0, 0)), (0.88, (50, 0, 0)),
             (1.25, (60, 0, 0)), (1.6, None)]
    c.both_arms(legs, "leg")
    c.both_arms(knees, "foot")
    out.append(c)

    # 6: both arms thrown straight up, twice
    c = Clip(6, "만세", 2.4)
    up, mid = (-12, 0, -158), (0, 0, -40)
    c.both_arms([(0.1, None), (0.4, up), (0.75, up), (1.0, mid), (1.3, up), (1.7, up),
                 (2.2, None)])
    c.pos("root", [(0.1, (0, 0, 0)), (0.4, (0, 0.07, 0)), (0.75, (0, 0, 0)), (1.0, (0, 0, 0)),
                   (1.3, (0, 0.07, 0)), (1.7, (0, 0, 0))])
    c.scale("body", [(0.1, ONE), (0.4, STRETCH), (0.75, ONE), (1.0, ONE), (1.3, STRETCH),
                     (1.7, ONE)])
    c.rot("head", [(0.1, None), (0.4, (-12, 0, 0)), (0.75, (-8, 0, 0)), (1.0, None),
                   (1.3, (-12, 0, 0)), (1.7, (-8, 0, 0)), (2.2, None)])
    out.append(c)

    # 7: arms up, a long stretch leaning back, then a relaxed slump
    c = Clip(7, "기지개", 3.0)
    c.both_arms([(0.1, None), (0.8, (-15, 0, -150)), (1.6, (-25, 0, -162)),
                 (2.2, (5, 0, -28)), (2.7, None)])
    c.both_arms([(0.1, None), (0.8, (0, 0, 25)), (1.6, (0, 0, 30)), (2.2, None)], "forearm")
    c.rot("body", [(0.1, None), (0.8, (-6, 0, 0)), (1.6, (-18, 0, 0)), (2.2, (6, 0, 0)),
                   (2.7, None)])
    c.scale("body", [(0.1, ONE), (0.8, (0.97, 1.06, 0.97)), (1.6, (0.95, 1.1, 0.95)),
                     (2.25, (1.05, 0.94, 1.05)), (2.8, ONE)])
    c.rot("head", [(0.1, None), (0.8, (-12, 0, 0)), (1.6, (-20, 0, 7)), (2.25, (10, 0, -4)),
                   (2.8, None)])
    c.pos("root", [(0.1, (0, 0, 0)), (0.8, (0, 0.03, 0)), (1.6, (0, 0.05, 0)),
                   (2.2, (0, 0, 0))])
    out.append(c)

    # 8: nodding the head several times
    c = Clip(8, "고개 끄덕이기", 2.2)
    head, body = [(0.2, None)], [(0.2, None)]
    for t in (0.45, 0.95, 1.45):
        head += [(t, (22, 0, 0)), (t + 0.25, (-4, 0, 0))]
        body += [(t, (4, 0, 0)), (t + 0.25, (0, 0, 0))]
    c.rot("head", head + [(1.95, None)])
    c.rot("body", body + [(1.95, None)])
    c.both_arms([(0.3, (0, 0, -20)), (1.8, (0, 0, -20))])
    out.append(c)

    # 9: marching in place; the arms swing against the legs
    c = Clip(9, "제자리 걷기", 2.4, "cubic")
    for t in steps(0, 2.4, 0.1):
        e = envelope(t, 0.0, 2.4, 0.2)
        s = math.sin(2 * math.pi * t / 0.8) * e
        c.key("leg_r", t, rot=(-82 * max(s, 0), 0, -16 * max(s, 0)))
        c.key("leg_l", t, rot=(-82 * max(-s, 0), 0, 16 * max(-s, 0)))
        c.key("foot_r", t, rot=(92 * max(s, 0), 0, 0))
        c.key("foot_l", t, rot=(92 * max(-s, 0), 0, 0))
        c.key("arm_r", t, rot=(35 * s, 0, -ARM_IDLE))
        c.key("arm_l", t, rot=(-35 * s, 0, ARM_IDLE))
        c.key("forearm_r", t, rot=(-20 * e, 0, 0))
        c.key("forearm_l", t, rot=(-20 * e, 0, 0))
        c.key("root", t, pos=(0, 0.03 * abs(s), 0))
        c.key("body", t, rot=(0, 6 * s, -3 * s))
        c.key("head", t, rot=(0, -4 * s, 2 * s))
    out.append(c)

    # 10: running in place: knees high, bent arms pumping fast, leaning in
    c = Clip(10, "제자리 달리기", 2.0, "cubic")
    for t in steps(0, 2.0, 0.05):
        e = envelope(t, 0.0, 2.0, 0.15)
        s = math.sin(2 * math.pi * t / 0.4) * e
        c.key("leg_r", t, rot=(-105 * max(s, 0) + 15 * max(-s, 0), 0, -14 * max(s, 0)))
        c.key("leg_l", t, rot=(-105 * max(-s, 0) + 15 * max(s, 0), 0, 14 * max(-s, 0)))
        c.key("foot_r", t, rot=(115 * max(s, 0) + 30 * max(-s, 0), 0, 0))
        c.key("foot_l", t, rot=(115 * max(-s, 0) + 30 * max(s, 0), 0, 0))
        c.key("arm_r", t, rot=(60 * s, 0, -ARM_IDLE - 4 * e))
        c.key("arm_l", t, rot=(-60 * s, 0, ARM_IDLE + 4 * e))
        c.key("forearm_r", t, rot=(-95 * e, 0, 0))
        c.key("forearm_l", t, rot=(-95 * e, 0, 0))
        c.key("root", t, pos=(0, 0.07 * abs(s), 0))
        c.key("body", t, rot=(12 * e, 5 * s, 0))
        c.key("head", t, rot=(-8 * e, -4 * s, 0))
    out.append(c)

    # 11: two deep squats with the arms held forward
    c = Clip(11, "스쿼트", 3.0)
    arms = (-95, 0, 6)
    c.both_arms([(0.1, None), (0.45, arms), (2.55, arms), (2.9, None)])
    down = [0.75, 0.95, 1.85, 2.05]
    up = [0.3, 1.4, 2.5]
    for name, rest, low in (("body", (0, 0, 0), (24, 0, 0)), ("head", (0, 0, 0), (-18, 0, 0)),
                            ("leg_r", (0, 0, 0), (-75, 0, -22)), ("leg_l", (0, 0, 0), (-75, 0, 22)),
                            ("foot_r", (0, 0, 0), (90, 0, 0)), ("foot_l", (0, 0, 0), (90, 0, 0))):
        c.rot(name, [(t, rest) for t in up] + [(t, low) for t in down])
    c.pos("root", [(t, (0, 0, 0)) for t in up] + [(t, (0, -0.2, -0.08)) for t in down])
    out.append(c)

    # 12: jumping jacks: arms and legs open and close with a hop each time
    c = Clip(12, "팔 벌려 뛰기", 2.4)
    arms, legs, feet, root = [], [], [], []
    for i, t in enumerate(steps(0, 2.4, 0.3)):
        opened = i % 2 == 1
        arms.append((t, (-6, 0, -152) if opened else None))
        legs.append((t, (0, 0, -24) if opened else None))
        feet.append((t, (0, 0, 24) if opened else None))
        root.append((t, (0, 0, 0)))
        if t < 2.4:
            root.append((t + 0.15, (0, 0.13, 0)))
    c.both_arms(arms)
    c.both_arms(legs, "leg")
    c.both_arms(feet, "foot")
    c.pos("root", root)
    out.append(c)

    # 13: a front kick with the right leg, arms out for balance
    c = Clip(13, "발차기", 2.2)
    c.rot("leg_r", [(0.15, None), (0.5, (-45, 0, -10)), (0.75, (-118, 0, -28)),
                    (0.95, (-118, 0, -28)), (1.25, (-45, 0, -10)), (1.6, None)])
    c.rot("foot_r", [(0.15, None), (0.5, (85, 0, 0)), (0.75, (-5, 0, 0)), (0.95, (-5, 0, 0)),
                     (1.25, (85, 0, 0)), (1.6, None)])
    c.rot("foot_l", [(0.15, None), (0.5, (12, 0, 0)), (1.25, (12, 0, 0)), (1.6, None)])
    c.rot("body", [(0.15, None), (0.5, (4, 0, 0)), (0.75, (-14, 0, 0)), (0.95, (-14, 0, 0)),
                   (1.3, (2, 0, 0)), (1.7, None)])
    c.rot("head", [(0.5, (6, 0, 0)), (0.75, (-4, 0, 0)), (1.3, (0, 0, 0)), (1.7, None)])
    c.both_arms([(0.15, None), (0.5, (-20, 0, -55)), (0.75, (25, 0, -75)), (0.95, (25, 0, -75)),
                 (1.3, (0, 0, -40)), (1.8, None)])
    c.pos("root", [(0.15, (0, 0, 0)), (0.5, (0, -0.03, 0)), (0.75, (0, 0.02, 0)),
                   (1.25, (0, -0.02, 0)), (1.6, (0, 0, 0))])
    # turned a little so the kick is seen from the side rather than head-on
    c.rot("root", [(0.1, None), (0.5, (0, 55, 0)), (1.3, (0, 55, 0)), (1.8, None)])
    out.append(c)

    # 14: a full turn around the vertical axis, arms lifted by the spin
    c = Clip(14, "한 바퀴 돌기", 2.4, "cubic")
    c.rot("root", [(0.25, None), (0.7, (0, 80, 0)), (1.15, (0, 180, 0)), (1.6, (0, 280, 0)),
                   (2.05, (0, 360, 0)), (2.4, (0, 360, 0))])
    c.both_arms([(0.2, None), (0.6, (0, 0, -50)), (1.7, (0, 0, -50)), (2.15, None)])
    c.rot("body", [(0.2, None), (0.6, (0, 0, 5)), (1.7, (0, 0, 5)), (2.15, None)])
    c.rot("head", [(0.2, None), (0.6, (-6, 0, 8)), (1.7, (-6, 0, 8)), (2.15, None)])
    c.pos("root", [(0.25, (0, 0, 0)), (1.15, (0, 0.06, 0)), (2.05, (0, 0, 0))])
    out.append(c)
    # the last key is a full turn; settling takes the short way back to 0
    out[-1].tracks["root"][round(2.4, 4)] = {"rot": [0, 360, 0]}

    # 15: hands on the hips, the hips circling under a steady upper body
    c = Clip(15, "허리 돌리기", 2.8, "cubic")
    for t in steps(0, 2.8, 0.1):
        e = envelope(t, 0.0, 2.8, 0.35)
        phi = 2 * math.pi * max(0.0, t - 0.3) / 1.1
        s, co = math.sin(phi) * e, math.cos(phi) * e
        c.key("root", t, rot=(9 * co, 20 * s, -14 * s), pos=(0.11 * s, 0, 0.08 * (co - e)))
        c.key("body", t, rot=(-9 * co, -14 * s, 22 * s))
        c.key("head", t, rot=(0, -6 * s, -9 * s))
        c.key("leg_r", t, rot=(-9 * co, -20 * s, 14 * s))
        c.key("leg_l", t, rot=(-9 * co, -20 * s, 14 * s))
        c.key("arm_r", t, rot=(8 * e, 0, -ARM_IDLE - 34 * e))
        c.key("arm_l", t, rot=(8 * e, 0, ARM_IDLE + 34 * e))
        c.key("forearm_r", t, rot=(0, 0, 105 * e))
        c.key("forearm_l", t, rot=(0, 0, -105 * e))
    out.append(c)

    # 16: both arms circling forward at the shoulders, twice
    c = Clip(16, "팔 돌리기", 2.6, "cubic")
    circle = [(0.15, None), (0.4, (0, 0, -35))]
    for i in range(1, 9):
        circle.append((round(0.4 + 0.22 * i, 4), (-90 * i, 0, -35)))
    circle += [(2.55, (-720, 0, -ARM_IDLE))]
    c.both_arms(circle)
    c.rot("body", [(0.2, None), (0.5, (-4, 0, 0)), (2.1, (-4, 0, 0)), (2.5, None)])
    c.rot("head", [(0.2, None), (0.5, (-6, 0, 0)), (2.1, (-6, 0, 0)), (2.5, None)])
    out.append(c)
    for arm in ("arm_r", "arm_l"):
        out[-1].tracks[arm][round(2.6, 4)] = {"rot": [-720, 0, -ARM_IDLE if arm == "arm_r"
                                                      else ARM_IDLE]}

    # 17: Korean shoulder dance: elbows out, shoulders bouncing in turn, head swaying
    c = Clip(17, "어깨춤", 2.4)
    c.both_arms([(0.1, None), (0.3, (-25, 0, -55)), (2.1, (-25, 0, -55)), (2.35, None)])
    c.both_arms([(0.1, None), (0.3, (-75, 0, 0)), (2.1, (-75, 0, 0)), (2.35, None)], "forearm")
    beats = steps(0.3, 2.1, 0.3)
    for i, t in enumerate(beats):
        right = i % 2 == 0
        c.key("arm_r", t, pos=(0, 0.14 if right else -0.02, 0),
              rot=(-25, 0, -70 if right else -45))
        c.key("arm_l", t, pos=(0, -0.02 if right else 0.14, 0),
              rot=(-25, 0, 45 if right else 70))
        c.key("body", t, rot=(0, 10 if right else -10, 6 if right else -6))
        c.key("head", t, rot=(-3, 0, -10 if right else 10))
        c.key("root", t, pos=(0, 0.0 if right else 0.01, 0))
    out.append(c)

    # 18: robot dance: right-angle arm poses that snap and hold, head turning with them
    c = Clip(18, "로봇 춤", 3.0)
    poses = [
        # (arm_r, hand_r, arm_l, hand_l, head, body)
        ((0, 0, -90), (0, 0, -90), (0, 0, 90), (0, 0, -90), (0, 30, 0), (0, 0, 0)),
        ((0, 0, -90), (0, 0, 90), (0, 0, 90), (0, 0, 90), (0, -30, 0), (0, 0, 0)),
        ((0, 0, -90), (0, 0, -90), (0, 0, 90), (0, 0, 90), (0, 0, 14), (0, 0, 0)),
        ((0, 0, -10), (0, 0, -80), (0, 0, 10), (0, 0, 80), (0, 0, -14), (0, 28, 0)),
        ((0, 0, -90), (0, 0, -90), (0, 0, 90), (0, 0, -90), (0, 30, 0), (0, 0, 0)),
    ]
    names = ("arm_r", "forearm_r", "arm_l", "forearm_l", "head", "body")
    for name in names:
        c.rot(name, [(0.1, None)])
    for i, pose in enumerate(poses):
        start = 0.3 + 0.5 * i
        for name, r in zip(names, pose):
            c.rot(name, [(start, r), (start + 0.38, r)])
        c.pos("root", [(start - 0.06, (0, -0.02, 0)), (start, (0, 0, 0)),
                       (start + 0.38, (0, 0, 0))])
    for name in names:
        c.rot(name, [(2.9, None)])
    out.append(c)

    # 19: ballet: one arm curved overhead, one leg lifted, a slow pirouette on tiptoe
    c = Clip(19, "발레", 3.0, "cubic")
    c.rot("arm_l", [(0.1, None), (0.55, (-10, 0, 150)), (2.45, (-10, 0, 150)), (2.9, None)])
    c.rot("forearm_l", [(0.1, None), (0.55, (0, 0, -35)), (2.45, (0, 0, -35)), (2.9, None)])
    c.rot("arm_r", [(0.1, None), (0.55, (-15, 0, -82)), (2.45, (-15, 0, -82)), (2.9, None)])
    c.rot("forearm_r", [(0.1, None), (0.55, (-20, 0, 12)), (2.45, (-20, 0, 12)), (2.9, None)])
    c.rot("leg_r", [(0.1, None), (0.55, (-50, 0, -35)), (2.45, (-50, 0, -35)), (2.9, None)])
    c.rot("foot_r", [(0.1, None), (0.55, (95, 0, 0)), (2.45, (95, 0, 0)), (2.9, None)])
    c.rot("head", [(0.1, None), (0.55, (-6, 0, -10)), (2.45, (-6, 0, -10)), (2.9, None)])
    c.rot("root", [(0.55, None), (1.0, (0, 60, 0)), (1.5, (0, 180, 0)), (2.0, (0, 300, 0)),
                   (2.45, (0, 360, 0)), (3.0, (0, 360, 0))])
    c.pos("root", [(0.1, (0, 0, 0)), (0.55, (0, 0.06, 0)), (2.45, (0, 0.06, 0)),
                   (2.9, (0, 0, 0))])
    out.append(c)
    out[-1].tracks["root"][round(3.0, 4)] = {"rot": [0, 360, 0], "pos": [0, 0, 0]}

    # 20: boxing: fists up in guard, alternating straight punches with a torso twist
    c = Clip(20, "권투", 2.4)
    guard_arm, guard_hand = (-45, 0, 26), (-118, 0, 0)
    punch_arm, punch_hand = (-92, 0, 10), (0, 0, 0)
    arm_r, arm_l, hand_r, hand_l, body, root = [], [], [], [], [], []
    for t in (0.3, 0.7, 1.1, 1.5, 1.9):
        arm_r.append((t, guard_arm))
        arm_l.append((t, mirror(guard_arm)))
        hand_r.append((t, guard_hand))
        hand_l.append((t, guard_hand))
        body.append((t, (6, 0, 0)))
        root.append((t, (0, 0.0, 0)))
    for i, t in enumerate((0.5, 0.9, 1.3, 1.7)):
        right = i % 2 == 0
        (arm_r if right else arm_l).append((t, punch_arm if right else mirror(punch_arm)))
        (hand_r if right else hand_l).append((t, punch_hand))
        (arm_l if right else arm_r).append((t, mirror(guard_arm) if right else guard_arm))
        (hand_l if right else hand_r).append((t, guard_hand))
        body.append((t, (8, 22 if right else -22, 0)))
        root.append((t, (0, 0.03, 0)))
    c.rot("arm_r", sorted(arm_r) + [(2.3, None)])
    c.rot("arm_l", sorted(arm_l) + [(2.3, None)])
    c.rot("forearm_r", sorted(hand_r) + [(2.3, None)])
    c.rot("forearm_l", sorted(hand_l) + [(2.3, None)])
    c.rot("body", sorted(body) + [(2.3, None)])
    c.pos("root", sorted(root) + [(2.3, (0, 0, 0))])
    c.rot("head", [(0.3, (8, 0, 0)), (1.9, (8, 0, 0)), (2.3, None)])
    c.both_arms([(0.3, (0, 0, -8)), (1.9, (0, 0, -8)), (2.3, None)], "leg")
    # side-on like a boxer, which also shows the punches in profile
    c.rot("root", [(0.05, None), (0.3, (0, 42, 0)), (1.9, (0, 42, 0)), (2.3, None)])
    out.append(c)

    # 21: arms curved up around the head into a big heart, and a little heart pops up over it
    c = Clip(21, "하트 만들기", 2.8)
    heart_arm, heart_hand = (0, 0, -155), (0, 0, -75)
    # the arms rise, then stretch into shape, and shrink back before they come down
    c.both_arms([(0.1, None), (0.4, heart_arm), (2.3, heart_arm), (2.65, None)])
    c.both_arms([(0.1, None), (0.4, heart_hand), (2.3, heart_hand), (2.65, None)], "forearm")
    for arm, stretch in (("arm_r", 2.95), ("arm_l", 2.95), ("forearm_r", 4.8), ("forearm_l", 4.8)):
        long = (1, stretch, 1)
        c.scale(arm, [(0.3, ONE), (0.65, long), (2.0, long), (2.3, ONE)])
    beat = [(0.45, (0, 0, 0)), (0.75, (1.25, 1.25, 1.25)), (0.95, ONE)]
    for t in (1.3, 1.8):
        beat += [(t, (1.15, 1.15, 1.15)), (t + 0.2, ONE)]
    c.scale("heart", beat + [(2.15, ONE), (2.45, (0, 0, 0))])
    c.pos("heart", [(0.45, (0, -0.3, 0)), (0.75, (0, 0.02, 0)), (0.95, (0, 0, 0)),
                    (2.15, (0, 0, 0)), (2.45, (0, -0.3, 0))])
    c.rot("body", [(0.6, None), (1.1, (0, 0, 4)), (1.6, (0, 0, -4)), (2.15, None)])
    c.rot("head", [(0.1, None), (0.6, (-5, 0, 0)), (1.1, (-5, 0, -8)), (1.6, (-5, 0, 8)),
                   (2.15, (-5, 0, 0)), (2.6, None)])
    out.append(c)

    # 22: victory: a fist pumped into the air twice, a little hop each time
    c = Clip(22, "승리 포즈", 2.4)
    wind_arm, wind_hand = (0, 0, -62), (0, 0, -115)
    pump_arm, pump_hand = (-8, 0, -168), (0, 0, -5)
    c.rot("arm_r", [(0.1, None), (0.35, wind_arm), (0.6, pump_arm), (0.9, wind_arm),
                    (1.15, pump_arm), (1.7, pump_arm), (2.2, None)])
    c.rot("forearm_r", [(0.1, None), (0.35, wind_hand), (0.6, pump_hand), (0.9, wind_hand),
                     (1.15, pump_hand), (1.7, pump_hand), (2.2, None)])
    c.rot("arm_l", [(0.1, None), (0.35, (-25, 0, -18)), (1.7, (-25, 0, -18)), (2.2, None)])
    c.rot("forearm_l", [(0.1, None), (0.35, (-105, 0, 0)), (1.7, (-105, 0, 0)), (2.2, None)])
    c.pos("root", [(0.35, (0, 0, 0)), (0.6, (0, 0.14, 0)), (0.85, (0, 0, 0)),
                   (0.9, (0, 0, 0)), (1.15, (0, 0.14, 0)), (1.4, (0, 0, 0))])
    c.scale("body", [(0.35, (1.04, 0.95, 1.04)), (0.6, STRETCH), (0.85, SQUASH),
                     (1.15, STRETCH), (1.4, SQUASH), (1.7, ONE)])
    c.both_arms([(0.35, None), (0.6, (-25, 0, 0)), (0.85, None), (1.15, (-25, 0, 0)),
                 (1.4, None)], "leg")
    c.both_arms([(0.35, None), (0.6, (45, 0, 0)), (0.85, None), (1.15, (45, 0, 0)),
                 (1.4, None)], "foot")
    c.rot("head", [(0.1, None), (0.6, (-12, 0, -8)), (1.15, (-14, 0, -8)), (1.7, (-10, 0, -6)),
                   (2.2, None)])
    out.append(c)

    # 23: bunny hops: small quick hops with the hands on the head like ears
    c = Clip(23, "토끼뜀", 2.4)
    # stretched like long ears, the hands wiggling at the tips
    ear_arm, ear_hand = (-8, 0, -160), (0, 0, -30)
    c.both_arms([(0.1, None), (0.35, ear_arm), (2.05, ear_arm), (2.3, None)])
    for arm in ("arm_r", "arm_l", "forearm_r", "forearm_l"):
        c.scale(arm, [(0.2, ONE), (0.45, (1, 2.4, 1)), (1.95, (1, 2.4, 1)), (2.2, ONE)])
    hands = [(0.1, None)]
    hops = steps(0.35, 2.05, 0.34)
    root, body, feet = [], [], []
    for i, t in enumerate(hops):
        root.append((t, (0, 0, 0)))
        body.append((t, SQUASH if 0 < i < len(hops) - 1 else ONE))
        feet.append((t, None))
        hands.append((t, ear_hand))
        if i + 1 < len(hops):
            m = round(t + 0.17, 4)
            root.append((m, (0, 0.14, 0)))
            body.append((m, STRETCH))
            feet.append((m, (40, 0, 0)))
            hands.append((m, (12, 0, ear_hand[2] + 14)))
    c.pos("root", root)
    c.scale("body", body)
    c.both_arms(hands + [(2.3, None)], "forearm")
    c.both_arms(feet, "foot")
    c.rot("head", [(0.1, None), (0.35, (-6, 0, 6)), (1.2, (-6, 0, -6)), (2.05, (-6, 0, 6)),
                   (2.3, None)])
    out.append(c)

    # 24: airplane: arms spread like wings, leaning into left and right banks
    c = Clip(24, "비행기", 3.0, "cubic")
    c.both_arms([(0.1, None), (0.5, (12, 0, -90)), (2.5, (12, 0, -90)), (2.9, None)])
    c.rot("body", [(0.1, None), (0.5, (18, 0, 0)), (0.9, (18, -12, -22)), (1.5, (18, 12, 22)),
                   (2.1, (18, -12, -22)), (2.5, (18, 0, 0)), (2.9, None)])
    c.rot("head", [(0.1, None), (0.5, (-14, 0, 0)), (0.9, (-14, 0, 10)), (1.5, (-14, 0, -10)),
                   (2.1, (-14, 0, 10)), (2.5, (-14, 0, 0)), (2.9, None)])
    c.rot("leg_l", [(0.1, None), (0.5, (40, 0, 0)), (2.5, (40, 0, 0)), (2.9, None)])
    c.rot("foot_l", [(0.1, None), (0.5, (30, 0, 0)), (2.5, (30, 0, 0)), (2.9, None)])
    c.rot("root", [(0.1, None), (0.9, (0, -10, 0)), (1.5, (0, 10, 0)), (2.1, (0, -10, 0)),
                   (2.9, None)])
    out.append(c)

    return out


def dump(model):
    """Indented down to shapes and keyframes, which stay one per line so diffs read well."""
    def one(v):
        return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))

    lines = ["{", '  "name": %s,' % one(model["name"]), '  "bones": [']
    for i, b in enumerate(model["bones"]):
        head = {k: v for k, v in b.items() if k != "shapes"}
        comma = "," if i + 1 < len(model["bones"]) else ""
        if not b["shapes"]:
            lines.append("    " + one(b) + comma)
            continue
        lines.append("    " + one(head)[:-1] + ', "shapes": [')
        lines.append(",\n".join("      " + one(s) for s in b["shapes"]))
        lines.append("    ]}" + comma)
    lines.append("  ],")
    lines.append('  "clips": [')
    for i, c in enumerate(model["clips"]):
        head = {k: v for k, v in c.items() if k != "tracks"}
        lines.append("    " + one(head)[:-1] + ', "tracks": {')
        tracks = []
        for name, keys in c["tracks"].items():
            body = ",\n".join("        " + one(k) for k in keys)
            tracks.append("      %s: [\n%s\n      ]" % (one(name), body))
        lines.append(",\n".join(tracks))
        lines.append("    }}" + ("," if i + 1 < len(model["clips"]) else ""))
    lines.append("  ]")
    lines.append("}")
    text = "\n".join(lines) + "\n"
    assert json.loads(text) == model
    return text


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "Models")
    target = os.path.join(out_dir, "character.json")
    model = {
        "name": "chick",
        "bones": rig(),
        "clips": [c.to_json() for c in clips()],
    }
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write(dump(model))


if __name__ == "__main__":
    main()
