#!/usr/bin/env python3
"""Draws the 50 stage-clear pictures of Bbyak, the chick mascot.

Writes resources/Images/Character/charimg_000.svg .. charimg_049.svg. Every
picture is the same round chick in a different pose, outfit or with a prop.
The output is deterministic: running the script twice gives identical files.

    python3 tools/gen_character_images.py [output_dir]
"""

import math
import os
import sys

OUTLINE = "#5a3d2b"
BODY = "#ffd54f"
BELLY = "#ffe89a"
BEAK = "#ff9f43"
CHEEK = "#ff9aa2"
SW = 5  # outline width

# Body geometry (viewBox 0 0 256 256).
CX, CY, RX, RY = 128, 150, 72, 68
HEAD_TOP = CY - RY  # 82
EYE_L, EYE_R, EYE_Y = 104, 152, 136
L_SHOULDER = (66, 146)
R_SHOULDER = (190, 146)
WING_LEN = 44


def f(v):
    """Short number formatting for SVG attributes."""
    s = ("%.1f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def style(fill, stroke=OUTLINE, width=SW, extra=""):
    s = 'fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(width))
    if extra:
        s += " " + extra
    return s


def circle(cx, cy, r, fill, stroke=OUTLINE, width=SW, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), style(fill, stroke, width, extra))


def ellipse(cx, cy, rx, ry, fill, stroke=OUTLINE, width=SW, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), style(fill, stroke, width, extra))


def rect(x, y, w, h, rx, fill, stroke=OUTLINE, width=SW, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
        f(x), f(y), f(w), f(h), f(rx), style(fill, stroke, width, extra))


def path(d, fill, stroke=OUTLINE, width=SW, extra=""):
    return '<path d="%s" %s/>' % (d, style(fill, stroke, width, extra))


def line(x1, y1, x2, y2, stroke=OUTLINE, width=SW):
    return path("M%s %sL%s %s" % (f(x1), f(y1), f(x2), f(y2)), "none", stroke, width)


def group(items, transform=None):
    t = ' transform="%s"' % transform if transform else ""
    return "<g%s>%s</g>" % (t, "".join(items))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append("%s %s" % (f(cx + r * math.cos(a)), f(cy + r * math.sin(a))))
    return "M" + "L".join(pts) + "Z"


def star(cx, cy, r, fill="#ffca28", stroke=OUTLINE, width=4):
    return path(star_points(cx, cy, r, r * 0.45), fill, stroke, width)


def sparkle(cx, cy, r, fill="#ffffff", stroke=OUTLINE, width=3):
    k = r * 0.28
    d = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        f(cx), f(cy - r),
        f(cx + k), f(cy - k), f(cx + r), f(cy),
        f(cx + k), f(cy + k), f(cx), f(cy + r),
        f(cx - k), f(cy + k), f(cx - r), f(cy),
        f(cx - k), f(cy - k), f(cx), f(cy - r))
    return path(d, fill, stroke, width)


def heart(cx, cy, s, fill="#ff6f91", stroke=OUTLINE, width=4):
    d = "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(cx), f(cy + s * 0.9),
        f(cx - s * 0.3), f(cy + s * 0.6), f(cx - s), f(cy + s * 0.2), f(cx - s), f(cy - s * 0.25),
        f(cx - s), f(cy - s * 0.8), f(cx - s * 0.2), f(cy - s * 0.9), f(cx), f(cy - s * 0.35),
        f(cx + s * 0.2), f(cy - s * 0.9), f(cx + s), f(cy - s * 0.8), f(cx + s), f(cy - s * 0.25),
        f(cx + s), f(cy + s * 0.2), f(cx + s * 0.3), f(cy + s * 0.6), f(cx), f(cy + s * 0.9))
    return path(d, fill, stroke, width)


# ---------------------------------------------------------------- wings

def wing_tip(side, angle, length=WING_LEN):
    """Tip of a wing rotated by angle (degrees, clockwise on screen) from hanging down."""
    px, py = L_SHOULDER if side == "L" else R_SHOULDER
    a = math.radians(angle)
    return px - length * math.sin(a), py + length * math.cos(a)


WING_ANGLES = {
    # name: (left angle, right angle)
    "down": (28, -28),
    "wave_r": (28, -150),
    "wave_l": (150, -28),
    "up": (150, -150),
    "hold": (-30, 30),        # both wings in front of the belly
    "hold_r": (28, -65),      # right wing out to the side, holding something
    "hold_l": (65, -28),
    "hold_r_up": (28, -155),  # right wing raised, holding something high
    "hips": (60, -60),
    "cheer": (120, -120),
}


def wing(side, angle):
    px, py = L_SHOULDER if side == "L" else R_SHOULDER
    cx, cy = px, py + WING_LEN * 0.55
    shape = ellipse(cx, cy, 17, 28, BODY)
    feather = path("M%s %sQ%s %s %s %s" % (f(cx - 7), f(cy + 12), f(cx), f(cy + 20), f(cx + 7), f(cy + 12)),
                   "none", OUTLINE, 3)
    return group([shape, feather], "rotate(%s %s %s)" % (f(angle), f(px), f(py)))


def wings(pose):
    la, ra = WING_ANGLES[pose]
    return wing("L", la) + wing("R", ra)


# ---------------------------------------------------------------- body and face

def shadow():
    return ellipse(CX, 228, 66, 10, "#5a3d2b", None, extra='opacity="0.15"')


def feet():
    out = []
    for x in (106, 150):
        d = "M%s 210L%s 226Q%s 232 %s 226L%s 226Q%s 232 %s 226L%s 210Z" % (
            f(x - 8), f(x - 14), f(x - 8), f(x - 2), f(x + 2), f(x + 8), f(x + 14), f(x + 8))
        out.append(path(d, BEAK, OUTLINE, 4))
    return "".join(out)


def body():
    tuft = path("M122 86Q112 62 128 58Q122 70 132 66Q144 62 140 76Q136 82 134 86Z", BODY)
    return "".join([
        tuft,
        ellipse(CX, CY, RX, RY, BODY),
        ellipse(CX, CY + 26, 46, 34, BELLY, None),
    ])


def eyes(kind):
    out = []
    for i, x in enumerate((EYE_L, EYE_R)):
        y = EYE_Y
        k = kind
        if kind == "wink":
            k = "open" if i == 0 else "happy"
        if k == "open":
            out.append(ellipse(x, y, 8, 10, OUTLINE, None))
            out.append(circle(x + 3, y - 4, 3, "#ffffff", None))
        elif k == "big":
            out.append(circle(x, y, 13, "#ffffff", OUTLINE, 4))
            out.append(circle(x + 2, y + 1, 7, OUTLINE, None))
            out.append(circle(x + 4, y - 2, 2.5, "#ffffff", None))
        elif k == "happy":
            out.append(path("M%s %sQ%s %s %s %s" % (f(x - 10), f(y + 4), f(x), f(y - 10), f(x + 10), f(y + 4)),
                            "none", OUTLINE, 5))
        elif k == "sleepy":
            out.append(path("M%s %sQ%s %s %s %s" % (f(x - 10), f(y), f(x), f(y + 9), f(x + 10), f(y)),
                            "none", OUTLINE, 5))
        elif k == "star":
            out.append(star(x, y, 12, "#ffb300", OUTLINE, 3))
        elif k == "heart":
            out.append(heart(x, y, 10, "#ff5c8a", OUTLINE, 3))
        elif k == "determined":
            out.append(ellipse(x, y + 2, 7, 9, OUTLINE, None))
            out.append(circle(x + 2, y - 2, 2.5, "#ffffff", None))
            if i == 0:
                out.append(line(x - 11, y - 16, x + 8, y - 10, OUTLINE, 5))
            else:
                out.append(line(x + 11, y - 16, x - 8, y - 10, OUTLINE, 5))
    return "".join(out)


def cheeks():
    return (ellipse(EYE_L - 18, EYE_Y + 22, 11, 7, CHEEK, None, extra='opacity="0.8"') +
            ellipse(EYE_R + 18, EYE_Y + 22, 11, 7, CHEEK, None, extra='opacity="0.8"'))


def beak(kind):
    y = EYE_Y + 16
    if kind == "open":
        upper = path("M114 %sQ128 %s 142 %sQ128 %s 114 %sZ" % (f(y), f(y - 10), f(y), f(y + 6), f(y)), BEAK, OUTLINE, 4)
        mouth = path("M116 %sQ128 %s 140 %sQ128 %s 116 %sZ" % (f(y + 3), f(y + 24), f(y + 3), f(y + 8), f(y + 3)),
                     "#e8574f", OUTLINE, 4)
        return mouth + upper
    if kind == "o":
        return ellipse(128, y + 6, 9, 11, BEAK, OUTLINE, 4) + ellipse(128, y + 7, 4, 5, "#c0392b", None)
    return path("M114 %sQ128 %s 142 %sQ128 %s 114 %sZ" % (f(y), f(y - 10), f(y), f(y + 16), f(y)), BEAK, OUTLINE, 4)


# ---------------------------------------------------------------- head wear

def hat(kind):
    t = HEAD_TOP
    if kind == "party":
        cone = path("M100 %sL128 %sL156 %sZ" % (f(t + 10), f(t - 52), f(t + 10)), "#64b5f6")
        stripes = (path("M108 %sL148 %s" % (f(t - 8), f(t - 8)), "none", "#ffffff", 6) +
                   path("M116 %sL140 %s" % (f(t - 28), f(t - 28)), "none", "#ffffff", 5))
        return cone + stripes + circle(128, t - 54, 9, "#ff7043", OUTLINE, 4)
    if kind == "crown":
        d = "M94 %sL90 %sL110 %sL128 %sL146 %sL166 %sL162 %sZ" % (
            f(t + 10), f(t - 30), f(t - 12), f(t - 38), f(t - 12), f(t - 30), f(t + 10))
        return (path(d, "#ffca28") + circle(128, t - 40, 5, "#ff5252", OUTLINE, 3) +
                circle(128, t - 4, 6, "#e53935", OUTLINE, 3) + circle(104, t - 1, 4, "#42a5f5", OUTLINE, 3) +
                circle(152, t - 1, 4, "#66bb6a", OUTLINE, 3))
    if kind == "grad":
        cap = path("M104 %sL104 %sQ128 %s 152 %sL152 %sZ" % (f(t + 8), f(t - 8), f(t - 14), f(t - 8), f(t + 8)),
                   "#3e3a4f")
        board = path("M72 %sL128 %sL184 %sL128 %sZ" % (f(t - 14), f(t - 34), f(t - 14), f(t + 4)), "#4a4560")
        tassel = (path("M128 %sQ168 %s 170 %s" % (f(t - 15), f(t - 18), f(t + 10)), "none", "#ffca28", 4) +
                  rect(165, t + 8, 10, 16, 3, "#ffca28", OUTLINE, 3))
        return cap + board + circle(128, t - 15, 4, "#ffca28", OUTLINE, 2) + tassel
    if kind == "beanie":
        dome = path("M78 %sQ80 %s 128 %sQ176 %s 178 %sZ" % (f(t + 22), f(t - 38), f(t - 38), f(t - 38), f(t + 22)),
                    "#ef5350")
        band = rect(74, t + 8, 108, 22, 11, "#ffffff")
        return dome + band + circle(128, t - 42, 14, "#ffffff")
    if kind == "chef":
        puff = (circle(104, t - 26, 20, "#ffffff") + circle(152, t - 26, 20, "#ffffff") +
                circle(128, t - 38, 24, "#ffffff"))
        band = rect(100, t - 14, 56, 26, 6, "#ffffff")
        return puff + band + path("M112 %sL112 %sM128 %sL128 %sM144 %sL144 %s" % (
            f(t - 10), f(t + 6), f(t - 10), f(t + 6), f(t - 10), f(t + 6)), "none", "#d9cfc7", 3)
    if kind == "witch":
        brim = ellipse(128, t + 6, 64, 12, "#7e57c2")
        cone = path("M96 %sQ118 %s 150 %sQ140 %s 160 %sZ" % (f(t + 4), f(t - 30), f(t - 66), f(t - 30), f(t + 4)),
                    "#7e57c2")
        return brim + cone + rect(98, t - 8, 60, 10, 4, "#ffca28", OUTLINE, 3) + star(146, t - 34, 8, "#ffca28", OUTLINE, 3)
    if kind == "tophat":
        return (ellipse(128, t + 6, 52, 10, "#3e3a4f") + rect(100, t - 46, 56, 52, 6, "#3e3a4f") +
                rect(100, t - 12, 56, 12, 2, "#e53935", OUTLINE, 3))
    if kind == "straw":
        return (ellipse(128, t + 8, 74, 16, "#f3d38b") + path("M92 %sQ94 %s 128 %sQ162 %s 164 %sZ" % (
            f(t + 6), f(t - 34), f(t - 34), f(t - 34), f(t + 6)), "#f3d38b") +
            path("M94 %sQ128 %s 162 %s" % (f(t - 6), f(t - 2), f(t - 6)), "none", "#ef5350", 8) +
            circle(156, t - 8, 7, "#ffffff", OUTLINE, 3))
    if kind == "santa":
        body_ = path("M82 %sQ96 %s 140 %sQ176 %s 196 %sL178 %sQ164 %s 174 %sZ" % (
            f(t + 14), f(t - 40), f(t - 38), f(t - 34), f(t - 6), f(t - 2), f(t - 18), f(t + 14)), "#e53935")
        return body_ + rect(76, t + 4, 104, 20, 10, "#ffffff") + circle(196, t - 4, 11, "#ffffff")
    if kind == "cap":
        dome = path("M84 %sQ86 %s 128 %sQ170 %s 172 %sZ" % (f(t + 16), f(t - 34), f(t - 34), f(t - 34), f(t + 16)),
                    "#42a5f5")
        visor = path("M150 %sQ196 %s 204 %sQ184 %s 150 %sZ" % (f(t + 8), f(t + 2), f(t + 16), f(t + 24), f(t + 20)),
                     "#1e88e5")
        return dome + visor + circle(128, t - 34, 6, "#1e88e5", OUTLINE, 3)
    if kind == "beret":
        return (path("M76 %sQ72 %s 132 %sQ190 %s 176 %sQ128 %s 76 %sZ" % (
            f(t + 10), f(t - 30), f(t - 32), f(t - 28), f(t + 12), f(t + 2), f(t + 10)), "#ef5350") +
            path("M130 %sL134 %s" % (f(t - 32), f(t - 44)), "none", OUTLINE, 5))
    if kind == "flowers":
        out = []
        for i, (x, c) in enumerate(((86, "#ff8a80"), (106, "#fff176"), (128, "#ce93d8"),
                                    (150, "#80deea"), (170, "#ffab91"))):
            y = t + 12 - (14 if 0 < i < 4 else 0) - (6 if i == 2 else 0)
            for k in range(5):
                a = math.radians(k * 72 - 90)
                out.append(circle(x + 7 * math.cos(a), y + 7 * math.sin(a), 6, c, OUTLINE, 2.5))
            out.append(circle(x, y, 4.5, "#ffca28", OUTLINE, 2.5))
        return path("M80 %sQ128 %s 176 %s" % (f(t + 16), f(t - 12), f(t + 16)), "none", "#66bb6a", 5) + "".join(out)
    if kind == "bow":
        return (path("M128 %sL100 %sQ92 %s 100 %sZ" % (f(t + 2), f(t - 16), f(t + 2), f(t + 20)), "#ff6f91") +
                path("M128 %sL156 %sQ164 %s 156 %sZ" % (f(t + 2), f(t - 16), f(t + 2), f(t + 20)), "#ff6f91") +
                circle(128, t + 2, 8, "#ff4f7b", OUTLINE, 4))
    if kind == "headband":
        return (path("M58 %sQ128 %s 198 %s" % (f(t + 44), f(t + 10), f(t + 44)), "none", OUTLINE, 18) +
                path("M58 %sQ128 %s 198 %s" % (f(t + 44), f(t + 10), f(t + 44)), "none", "#ffffff", 10) +
                circle(128, t + 28, 7, "#e53935", None) +
                path("M194 %sL214 %sL210 %sM196 %sL216 %sL206 %s" % (
                    f(t + 42), f(t + 30), f(t + 48), f(t + 46), f(t + 56), f(t + 62)), "#ffffff", OUTLINE, 4))
    if kind == "headphones":
        return (path("M62 %sQ62 %s 128 %sQ194 %s 194 %s" % (f(t + 60), f(t - 14), f(t - 14), f(t - 14), f(t + 60)),
                     "none", OUTLINE, 14) +
                path("M62 %sQ62 %s 128 %sQ194 %s 194 %s" % (f(t + 60), f(t - 14), f(t - 14), f(t - 14), f(t + 60)),
                     "none", "#7e57c2", 7) +
                rect(48, t + 40, 26, 40, 12, "#7e57c2") + rect(182, t + 40, 26, 40, 12, "#7e57c2"))
    if kind == "bunny":
        out = []
        for x, rot in ((104, -14), (152, 14)):
            out.append(group([ellipse(x, t - 30, 14, 36, "#ffffff"), ellipse(x, t - 26, 6, 24, "#ffb3c1", None)],
                             "rotate(%s %s %s)" % (rot, x, t)))
        return path("M80 %sQ128 %s 176 %s" % (f(t + 20), f(t - 14), f(t + 20)), "none", "#ff8fab", 7) + "".join(out)
    if kind == "gat":
        brim = ellipse(128, t + 6, 80, 13, "#2b2430", OUTLINE, 4, 'fill-opacity="0.85"')
        crown = path("M104 %sL108 %sQ128 %s 148 %sL152 %sZ" % (f(t + 4), f(t - 34), f(t - 40), f(t - 34), f(t + 4)),
                     "#2b2430", OUTLINE, 4)
        strings = path("M82 %sQ78 %s 92 %sM174 %sQ178 %s 164 %s" % (
            f(t + 10), f(t + 60), f(t + 92), f(t + 10), f(t + 60), f(t + 92)), "none", "#2b2430", 3)
        return strings + brim + crown
    if kind == "helmet":
        return (path("M70 %sQ70 %s 128 %sQ186 %s 186 %sZ" % (f(t + 32), f(t - 30), f(t - 30), f(t - 30), f(t + 32)),
                     "#ffca28") +
                rect(64, t + 24, 128, 14, 7, "#ffb300") + rect(118, t - 30, 20, 50, 8, "#ffb300", OUTLINE, 4))
    if kind == "detective":
        return (path("M78 %sQ80 %s 128 %sQ176 %s 178 %sZ" % (f(t + 14), f(t - 30), f(t - 34), f(t - 30), f(t + 14)),
                     "#a1887f") +
                path("M66 %sQ128 %s 190 %sQ128 %s 66 %sZ" % (f(t + 12), f(t - 4), f(t + 12), f(t + 26), f(t + 12)),
                     "#8d6e63") +
                path("M82 %sQ128 %s 174 %s" % (f(t - 2), f(t - 10), f(t - 2)), "none", "#5d4037", 6))
    return ""


def face_wear(kind):
    if kind == "glasses":
        return (circle(EYE_L, EYE_Y, 17, "#ffffff", OUTLINE, 4, 'fill-opacity="0.35"') +
                circle(EYE_R, EYE_Y, 17, "#ffffff", OUTLINE, 4, 'fill-opacity="0.35"') +
                line(EYE_L + 17, EYE_Y - 2, EYE_R - 17, EYE_Y - 2, OUTLINE, 4))
    if kind == "sunglasses":
        lens = "M%s %sL%s %sQ%s %s %s %sQ%s %s %s %sZ"
        out = []
        for x in (EYE_L, EYE_R):
            out.append(path(lens % (f(x - 19), f(EYE_Y - 10), f(x + 19), f(EYE_Y - 10), f(x + 18), f(EYE_Y + 14),
                                    f(x), f(EYE_Y + 14), f(x - 18), f(EYE_Y + 14), f(x - 19), f(EYE_Y - 10)),
                            "#2b2430", OUTLINE, 4))
            out.append(path("M%s %sL%s %s" % (f(x - 10), f(EYE_Y - 4), f(x - 2), f(EYE_Y - 4)), "none", "#ffffff", 3))
        return "".join(out) + line(EYE_L + 19, EYE_Y - 8, EYE_R - 19, EYE_Y - 8, OUTLINE, 5)
    if kind == "mask":
        return (path("M82 %sQ128 %s 174 %sL172 %sQ128 %s 84 %sZ" % (
            f(EYE_Y - 14), f(EYE_Y - 24), f(EYE_Y - 14), f(EYE_Y + 12), f(EYE_Y + 20), f(EYE_Y + 12)), "#ef5350") +
            ellipse(EYE_L, EYE_Y, 10, 8, "#ffffff", OUTLINE, 3) + ellipse(EYE_R, EYE_Y, 10, 8, "#ffffff", OUTLINE, 3) +
            circle(EYE_L + 1, EYE_Y, 4, OUTLINE, None) + circle(EYE_R + 1, EYE_Y, 4, OUTLINE, None))
    return ""


# ---------------------------------------------------------------- neck wear

def neck(kind):
    y = 174
    if kind == "scarf":
        return (path("M70 %sQ128 %s 186 %sL184 %sQ128 %s 72 %sZ" % (f(y - 4), f(y + 16), f(y - 4), f(y + 14),
                                                                      f(y + 34), f(y + 14)), "#ef5350") +
                path("M150 %sL170 %sL186 %sL164 %sZ" % (f(y + 18), f(y + 60), f(y + 52), f(y + 14)), "#ef5350") +
                path("M160 %sL178 %sM168 %sL182 %s" % (f(y + 34), f(y + 27), f(y + 48), f(y + 42)), "none", "#ffffff", 4))
    if kind == "bowtie":
        return (path("M128 %sL104 %sL104 %sZ" % (f(y + 6), f(y - 8), f(y + 20)), "#e53935") +
                path("M128 %sL152 %sL152 %sZ" % (f(y + 6), f(y - 8), f(y + 20)), "#e53935") +
                circle(128, y + 6, 7, "#c62828", OUTLINE, 4))
    if kind == "medal":
        return (path("M100 %sL124 %sM156 %sL132 %s" % (f(y - 6), f(y + 26), f(y - 6), f(y + 26)), "none", "#42a5f5", 8) +
                circle(128, y + 36, 16, "#ffca28") + star(128, y + 36, 8, "#ffe082", OUTLINE, 2.5))
    if kind == "tie":
        return (path("M120 %sL136 %sL132 %sL128 %sZ" % (f(y), f(y), f(y + 8), f(y + 8)), "#42a5f5", OUTLINE, 4) +
                path("M124 %sL132 %sL140 %sL128 %sL116 %sZ" % (f(y + 8), f(y + 8), f(y + 40), f(y + 52), f(y + 40)),
                     "#42a5f5", OUTLINE, 4))
    if kind == "necklace":
        out = [path("M84 %sQ128 %s 172 %s" % (f(y - 6), f(y + 30), f(y - 6)), "none", "#ffffff", 3)]
        for i in range(7):
            tt = (i + 1) / 8.0
            x = (1 - tt) ** 2 * 84 + 2 * (1 - tt) * tt * 128 + tt ** 2 * 172
            yy = (1 - tt) ** 2 * (y - 6) + 2 * (1 - tt) * tt * (y + 30) + tt ** 2 * (y - 6)
            out.append(circle(x, yy, 5, "#fff8e1", OUTLINE, 2.5))
        return "".join(out)
    return ""


def cape():
    return path("M74 150Q52 206 70 224L186 224Q204 206 182 150Z", "#e53935")


# ---------------------------------------------------------------- props
# Each prop is drawn around its grip point (0, 0) and moved to the wing tip.

def p_book():
    return (path("M-44 -20Q-22 -30 0 -20Q22 -30 44 -20L44 20Q22 10 0 20Q-22 10 -44 20Z", "#ffffff") +
            path("M0 -20L0 20", "none", OUTLINE, 4) +
            path("M-36 -12Q-20 -18 -8 -12M-36 -2Q-20 -8 -8 -2M8 -12Q20 -18 36 -12M8 -2Q20 -8 36 -2",
                 "none", "#90a4ae", 3) +
            path("M-44 20Q-22 10 0 20Q22 10 44 20L44 26Q22 16 0 26Q-22 16 -44 26Z", "#42a5f5", OUTLINE, 4))


def p_trophy():
    return (path("M-28 -44L28 -44Q28 -8 0 -4Q-28 -8 -28 -44Z", "#ffca28") +
            path("M-28 -36Q-44 -36 -40 -22Q-36 -12 -22 -14M28 -36Q44 -36 40 -22Q36 -12 22 -14", "none", OUTLINE, 5) +
            rect(-6, -6, 12, 14, 2, "#ffca28", OUTLINE, 4) + rect(-20, 8, 40, 12, 4, "#a1887f", OUTLINE, 4) +
            star(0, -26, 9, "#fff3c4", OUTLINE, 2.5))


def p_pencil():
    return group([rect(-8, -58, 16, 70, 3, "#ffca28", OUTLINE, 4),
                  rect(-8, -66, 16, 12, 3, "#ff8a80", OUTLINE, 4),
                  path("M-8 12L8 12L0 30Z", "#ffe0b2", OUTLINE, 4),
                  path("M-3 24L3 24L0 30Z", OUTLINE, None)], "rotate(10)")


def p_balloon(color="#ff6f91"):
    return (path("M0 0Q4 -30 -12 -52", "none", OUTLINE, 3) +
            ellipse(-14, -76, 22, 25, color) +
            path("M-19 -50L-9 -50L-14 -56Z", color, OUTLINE, 3) +
            ellipse(-21, -85, 5, 8, "#ffffff", None, extra='opacity="0.7"'))


def p_flag():
    return (line(0, 20, 0, -76, "#8d6e63", 6) +
            path("M2 -74L32 -62L2 -48Z", "#ff7043") + circle(0, -78, 5, "#ffca28", OUTLINE, 3))


def p_wand():
    return line(0, 14, 10, -46, "#8d6e63", 6) + star(12, -56, 18, "#ffca28") + sparkle(-14, -74, 7)


def p_icecream():
    return (path("M-16 -22L16 -22L0 18Z", "#f3c37a", OUTLINE, 4) +
            path("M-10 -12L6 -22M-6 0L12 -14", "none", "#c98f3c", 2.5) +
            circle(0, -34, 17, "#ffb3c1") + circle(2, -52, 12, "#a5d6a7") + circle(2, -64, 5, "#e53935", OUTLINE, 3))


def p_magnifier():
    return (line(0, 10, 4, -14, OUTLINE, 9) + line(0, 10, 4, -14, "#8d6e63", 4) +
            circle(6, -34, 20, "#e1f5fe") +
            path("M-6 -42Q0 -52 10 -52", "none", "#ffffff", 4))


def p_mic():
    return rect(-6, -20, 12, 36, 4, "#78909c", OUTLINE, 4) + circle(0, -32, 15, "#b0bec5") + \
        path("M-9 -36L9 -36M-9 -28L9 -28", "none", "#78909c", 3)


def p_gift():
    return (rect(-30, -30, 60, 46, 5, "#ab47bc") + rect(-34, -42, 68, 16, 5, "#ce93d8") +
            rect(-6, -42, 12, 58, 0, "#ffca28", OUTLINE, 3) +
            path("M0 -42Q-22 -62 -18 -46Q-14 -40 0 -42Q22 -62 18 -46Q14 -40 0 -42Z", "#ffca28", OUTLINE, 3))


def p_heart():
    return heart(0, -6, 28, "#ff5c8a")


def p_envelope():
    return (rect(-32, -22, 64, 42, 4, "#ffffff") + path("M-32 -20L0 4L32 -20", "none", OUTLINE, 4) +
            heart(0, 8, 7, "#ff5c8a", OUTLINE, 2.5))


def p_umbrella():
    # tilted over the head, away from the hand
    return group([_umbrella()], "rotate(-32)")


def _umbrella():
    canopy = path("M-56 -70Q-54 -118 0 -120Q54 -118 56 -70Q42 -80 28 -70Q14 -80 0 -70Q-14 -80 -28 -70Q-42 -80 -56 -70Z",
                  "#4fc3f7")
    ribs = path("M0 -120Q-14 -96 -28 -70M0 -120Q14 -96 28 -70", "none", OUTLINE, 3)
    return canopy + ribs + line(0, -120, 0, 8, OUTLINE, 5) + path("M0 8Q0 18 -10 16", "none", OUTLINE, 5)


def p_flower():
    out = [path("M0 14Q4 -10 0 -40", "none", "#43a047", 5), ellipse(10, -14, 10, 5, "#66bb6a", OUTLINE, 3)]
    for k in range(6):
        a = math.radians(k * 60)
        out.append(circle(10 * math.cos(a), -52 + 10 * math.sin(a), 8, "#ff8a80", OUTLINE, 3))
    out.append(circle(0, -52, 7, "#ffca28", OUTLINE, 3))
    return "".join(out)


def p_mug():
    return (rect(-22, -26, 40, 40, 6, "#ffffff") + path("M18 -18Q34 -18 32 -6Q30 4 18 4", "none", OUTLINE, 5) +
            heart(-2, -6, 8, "#ff7043", OUTLINE, 2.5) +
            path("M-12 -34Q-6 -42 -12 -50M2 -34Q8 -42 2 -50", "none", "#bcaaa4", 3))


def p_lollipop():
    return (rect(-3, -40, 6, 56, 3, "#ffffff", OUTLINE, 3) + circle(0, -58, 24, "#ff8a80") +
            path("M0 -58m-14 0a14 14 0 1 1 14 14a8 8 0 1 1 -8 -8", "none", "#ffffff", 4))


def p_ball():
    return (circle(0, -12, 26, "#ffffff") + path(star_points(0, -12, 10, 8, 5), OUTLINE, None) +
            path("M0 -22L0 -38M9 -15L24 -20M6 -3L15 10M-6 -3L-15 10M-9 -15L-24 -20", "none", OUTLINE, 3))


def p_clipboard():
    return (rect(-28, -40, 56, 70, 6, "#bcaaa4") + rect(-22, -32, 44, 56, 3, "#ffffff", OUTLINE, 3) +
            rect(-12, -46, 24, 12, 4, "#78909c", OUTLINE, 3) +
            path("M-14 -20L-8 -14L0 -26M-14 -2L-8 4L0 -8M4 -18L14 -18M4 0L14 0", "none", "#43a047", 3))


def p_tile_giyeok():
    # a quiz tile with the consonant "g" drawn as strokes
    return (rect(-30, -34, 60, 60, 12, "#ffe082") + rect(-30, 20, 60, 6, 3, "#e0b24a", None) +
            path("M-14 -18L12 -18Q14 -18 14 -14L10 12", "none", OUTLINE, 8))


def p_tile_chieut():
    # a quiz tile with the consonant "ch" drawn as strokes
    return (rect(-30, -34, 60, 60, 12, "#ffe082") + rect(-30, 20, 60, 6, 3, "#e0b24a", None) +
            path("M-6 -24L6 -24M-16 -14L16 -14M0 -14Q-4 4 -16 12M0 -6Q6 6 16 12", "none", OUTLINE, 6))


def p_note():
    return (path("M-4 10L-4 -44L26 -52L26 -2", "none", OUTLINE, 6) +
            ellipse(-14, 10, 13, 10, "#7e57c2", OUTLINE, 4) + ellipse(16, -2, 13, 10, "#7e57c2", OUTLINE, 4))


def p_camera():
    return (rect(-34, -24, 68, 46, 8, "#78909c") + rect(-14, -32, 24, 10, 3, "#607d8b", OUTLINE, 3) +
            circle(0, 0, 15, "#37474f", OUTLINE, 4) + circle(0, 0, 7, "#90caf9", None) + circle(24, -14, 3, "#ffca28", None))


def p_controller():
    return (path("M-36 -10Q-36 -26 -20 -26L20 -26Q36 -26 36 -10L40 14Q40 24 30 22L18 8L-18 8L-30 22Q-40 24 -40 14Z",
                 "#90a4ae") +
            path("M-22 -16L-22 0M-30 -8L-14 -8", "none", OUTLINE, 5) +
            circle(18, -14, 4, "#e53935", OUTLINE, 2.5) + circle(26, -6, 4, "#42a5f5", OUTLINE, 2.5))


def p_bell():
    return (path("M-22 10Q-22 -36 0 -38Q22 -36 22 10Z", "#ffca28") + rect(-28, 6, 56, 10, 5, "#ffb300", OUTLINE, 4) +
            circle(0, 22, 6, "#ffb300", OUTLINE, 4) + circle(0, -42, 5, "#ffb300", OUTLINE, 3))


def p_riceball():
    return (path("M0 -42Q30 -6 28 10Q26 22 0 22Q-26 22 -28 10Q-30 -6 0 -42Z", "#ffffff") +
            rect(-14, 2, 28, 20, 3, "#37474f", OUTLINE, 3))


def p_carrot():
    return (path("M-10 -30L10 -30L0 24Z", "#ff8a3d", OUTLINE, 4) +
            path("M-4 -16L4 -16M-3 0L3 0", "none", "#c65a1c", 3) +
            path("M0 -30Q-10 -48 -6 -52M0 -30Q0 -50 6 -54M0 -30Q10 -46 14 -46", "none", "#43a047", 5))


def p_paintbrush():
    return group([rect(-5, -50, 10, 56, 4, "#a1887f", OUTLINE, 4), rect(-7, -60, 14, 12, 2, "#b0bec5", OUTLINE, 3),
                  path("M-7 -60Q-8 -76 0 -84Q8 -76 7 -60Z", "#42a5f5", OUTLINE, 4)], "rotate(20)")


def p_palette():
    return (path("M-34 0Q-36 -30 -4 -32Q30 -32 32 -8Q34 10 16 8Q4 6 6 18Q6 28 -12 24Q-34 20 -34 0Z", "#f3d38b") +
            circle(-18, -14, 5, "#ef5350", OUTLINE, 2.5) + circle(-2, -20, 5, "#42a5f5", OUTLINE, 2.5) +
            circle(14, -16, 5, "#66bb6a", OUTLINE, 2.5) + circle(-20, 6, 5, "#ffca28", OUTLINE, 2.5))


def p_telescope():
    return group([rect(-10, -8, 44, 20, 5, "#7986cb", OUTLINE, 4), rect(30, -12, 20, 28, 5, "#5c6bc0", OUTLINE, 4),
                  rect(-20, -4, 12, 12, 3, "#b0bec5", OUTLINE, 3)], "rotate(-72)")


def p_kite():
    return (path("M-24 -38Q-40 -20 -30 -4Q-24 8 -34 20", "none", OUTLINE, 2.5) +
            path("M-24 -100L2 -72L-24 -38L-50 -72Z", "#ff7043") +
            path("M-24 -100L-24 -38M-50 -72L2 -72", "none", OUTLINE, 3) +
            path("M-24 -38Q-8 -20 0 0", "none", OUTLINE, 2.5))


PROPS = {
    "book": p_book, "trophy": p_trophy, "pencil": p_pencil, "balloon": p_balloon,
    "balloon_blue": lambda: p_balloon("#64b5f6"), "flag": p_flag, "wand": p_wand, "icecream": p_icecream,
    "magnifier": p_magnifier, "mic": p_mic, "gift": p_gift, "heart": p_heart, "envelope": p_envelope,
    "umbrella": p_umbrella, "flower": p_flower, "mug": p_mug, "lollipop": p_lollipop, "ball": p_ball,
    "clipboard": p_clipboard, "tile_g": p_tile_giyeok, "tile_ch": p_tile_chieut, "note": p_note,
    "camera": p_camera, "controller": p_controller, "bell": p_bell, "riceball": p_riceball,
    "carrot": p_carrot, "paintbrush": p_paintbrush, "palette": p_palette, "telescope": p_telescope,
    "kite": p_kite,
}


# Props held in front with both wings sit below the beak: (shift down, scale).
FRONT_FIT = {
    "trophy": (10, 0.85), "gift": (14, 0.7), "heart": (4, 1), "mug": (12, 0.85), "ball": (10, 0.9),
    "clipboard": (4, 0.7), "tile_g": (2, 0.85), "tile_ch": (2, 0.85), "camera": (2, 1),
    "riceball": (8, 0.85), "palette": (0, 0.9),
}


def place_prop(name, pose):
    """Puts a prop at the grip point that the wing pose gives it."""
    la, ra = WING_ANGLES[pose]
    if pose in ("hold_r", "hold_r_up", "wave_r"):
        x, y = wing_tip("R", ra, WING_LEN * 0.85)
    elif pose in ("hold_l", "wave_l"):
        x, y = wing_tip("L", la, WING_LEN * 0.85)
    else:
        dy, scale = FRONT_FIT.get(name, (0, 1))
        t = "translate(128 %s)" % f(200 + dy)
        if scale != 1:
            t += " scale(%s)" % f(scale)
        return group([PROPS[name]()], t)
    return group([PROPS[name]()], "translate(%s %s)" % (f(x), f(y)))


# ---------------------------------------------------------------- surroundings

def extras(kind):
    if kind == "sparkles":
        return sparkle(40, 60, 14, "#fff59d") + sparkle(218, 70, 10, "#fff59d") + sparkle(222, 190, 8, "#fff59d")
    if kind == "hearts":
        return heart(40, 70, 13) + heart(216, 56, 10) + heart(226, 120, 8)
    if kind == "stars":
        return star(38, 58, 14) + star(220, 64, 11) + star(30, 186, 9)
    if kind == "sweat":
        return path("M186 96Q198 112 192 120Q184 126 178 118Q176 110 186 96Z", "#90caf9", OUTLINE, 3)
    if kind == "zzz":
        return (path("M176 54L194 54L176 72L194 72", "none", OUTLINE, 4) +
                path("M202 26L216 26L202 40L216 40", "none", OUTLINE, 3.5) +
                path("M222 6L232 6L222 16L232 16", "none", OUTLINE, 3))
    if kind == "question":
        return (path("M198 46Q198 28 214 28Q230 28 230 44Q230 54 218 60L216 72", "none", OUTLINE, 7) +
                circle(216, 86, 4.5, OUTLINE, None))
    if kind == "exclaim":
        return rect(209, 22, 12, 44, 6, "#ff7043", OUTLINE, 4) + circle(215, 80, 7, "#ff7043", OUTLINE, 4)
    if kind == "confetti":
        out = []
        cols = ("#ff8a80", "#80deea", "#fff176", "#ce93d8", "#a5d6a7")
        pts = ((30, 40), (60, 20), (200, 30), (230, 70), (24, 120), (234, 150), (44, 200), (214, 214))
        for i, (x, y) in enumerate(pts):
            out.append(rect(x - 5, y - 3, 10, 6, 2, cols[i % 5], OUTLINE, 2,
                            'transform="rotate(%d %d %d)"' % ((i * 37) % 180, x, y)))
        return "".join(out)
    if kind == "music":
        return (path("M200 60L200 26L226 20L226 52", "none", OUTLINE, 4) +
                ellipse(194, 60, 8, 6, "#7e57c2", OUTLINE, 3) + ellipse(220, 52, 8, 6, "#7e57c2", OUTLINE, 3) +
                path("M36 78L36 54", "none", OUTLINE, 4) + ellipse(30, 78, 8, 6, "#7e57c2", OUTLINE, 3))
    if kind == "snow":
        out = []
        for x, y, r in ((30, 40, 6), (70, 20, 4), (210, 26, 5), (236, 90, 6), (22, 150, 4), (232, 180, 5)):
            out.append(circle(x, y, r, "#ffffff", "#90caf9", 2))
        return "".join(out)
    if kind == "rain":
        out = []
        for x, y in ((40, 30), (66, 60), (30, 100), (90, 22), (20, 160), (236, 200)):
            out.append(path("M%d %dQ%d %d %d %dQ%d %d %d %dZ" % (x, y, x + 6, y + 10, x, y + 14, x - 6, y + 10, x, y),
                            "#81d4fa", OUTLINE, 2))
        return "".join(out)
    if kind == "sun":
        rays = "".join(line(36 + 22 * math.cos(math.radians(a)), 40 + 22 * math.sin(math.radians(a)),
                            36 + 30 * math.cos(math.radians(a)), 40 + 30 * math.sin(math.radians(a)), "#ffb300", 4)
                       for a in range(0, 360, 45))
        return rays + circle(36, 40, 15, "#ffca28", OUTLINE, 4)
    if kind == "bubble_heart":
        return (path("M176 24Q176 10 190 10L230 10Q244 10 244 24L244 54Q244 68 230 68L204 68L190 82L192 68Q176 68 176 54Z",
                     "#ffffff", OUTLINE, 4) + heart(210, 38, 13))
    return ""


# ---------------------------------------------------------------- the fifty pictures

# Each entry: eyes, beak, wing pose, hat, face wear, neck wear, prop, extras, cape.
POSES = [
    dict(eyes="open", beak="open", wings="wave_r"),                                      # 000 hello
    dict(eyes="happy", beak="open", wings="hold", prop="book"),                          # 001 reading
    dict(eyes="star", beak="open", wings="up", prop="trophy", extra="sparkles"),         # 002 champion
    dict(eyes="determined", beak="closed", wings="hold_r_up", prop="pencil", hat="headband"),  # 003 studying hard
    dict(eyes="happy", beak="open", wings="hold_r_up", prop="balloon", hat="party"),     # 004 party
    dict(eyes="open", beak="open", wings="down", hat="crown", neck="necklace", extra="sparkles"),  # 005 royalty
    dict(eyes="happy", beak="closed", wings="down", neck="scarf", extra="snow"),         # 006 winter walk
    dict(eyes="open", beak="closed", wings="hips", hat="grad", neck="tie"),              # 007 graduate
    dict(eyes="wink", beak="open", wings="hold_r_up", prop="wand", hat="witch", extra="stars"),  # 008 magic
    dict(eyes="big", beak="o", wings="hold_r", prop="magnifier", hat="detective"),       # 009 detective
    dict(eyes="happy", beak="open", wings="hold_r", prop="mic", extra="music"),          # 010 singing
    dict(eyes="heart", beak="open", wings="hold", prop="gift", hat="bow"),               # 011 present
    dict(eyes="happy", beak="closed", wings="hold", prop="heart", extra="hearts"),       # 012 love
    dict(eyes="open", beak="open", wings="hold_r", prop="umbrella", extra="rain"),    # 013 rainy day
    dict(eyes="happy", beak="closed", wings="hold_r", prop="flower", hat="flowers"),     # 014 spring
    dict(eyes="sleepy", beak="closed", wings="hold", prop="mug", extra="zzz"),           # 015 sleepy morning
    dict(eyes="wink", beak="open", wings="hold_r", prop="icecream", hat="cap", extra="sun"),  # 016 summer
    dict(eyes="determined", beak="open", wings="hold", prop="ball", hat="cap"),          # 017 football
    dict(eyes="open", beak="closed", wings="hold", prop="clipboard", face="glasses"),    # 018 teacher
    dict(eyes="happy", beak="open", wings="hold", prop="tile_g", extra="sparkles"),      # 019 found a consonant
    dict(eyes="star", beak="open", wings="hold", prop="tile_ch"),                        # 020 choseong!
    dict(eyes="happy", beak="open", wings="hold_r_up", prop="note", hat="headphones"),   # 021 music lover
    dict(eyes="wink", beak="closed", wings="hold", prop="camera", hat="beret"),          # 022 photographer
    dict(eyes="determined", beak="open", wings="hold", prop="controller", hat="headphones"),  # 023 gamer
    dict(eyes="happy", beak="open", wings="hold_r", prop="bell", hat="santa", extra="snow"),  # 024 holidays
    dict(eyes="happy", beak="open", wings="hold", prop="riceball"),                      # 025 picnic
    dict(eyes="open", beak="closed", wings="hold_r", prop="carrot", hat="straw"),        # 026 farmer
    dict(eyes="open", beak="closed", wings="hold_r_up", prop="paintbrush", hat="beret"),  # 027 painter
    dict(eyes="happy", beak="open", wings="hold", prop="palette", hat="beret", extra="stars"),  # 028 artist
    dict(eyes="big", beak="o", wings="hold_r", prop="telescope", extra="stars"),         # 029 stargazer
    dict(eyes="happy", beak="open", wings="hold_r_up", prop="kite", extra="sun"),        # 030 windy day
    dict(eyes="open", beak="open", wings="cheer", hat="tophat", neck="bowtie"),          # 031 showtime
    dict(eyes="determined", beak="closed", wings="hips", cape=True, face="mask"),        # 032 super chick
    dict(eyes="open", beak="closed", wings="down", hat="gat", neck="bowtie"),            # 033 scholar of old
    dict(eyes="happy", beak="open", wings="cheer", neck="medal", extra="confetti"),      # 034 gold medal
    dict(eyes="wink", beak="open", wings="wave_l", face="sunglasses", hat="cap"),        # 035 cool
    dict(eyes="happy", beak="closed", wings="hold", prop="envelope", extra="bubble_heart"),  # 036 a letter
    dict(eyes="open", beak="open", wings="hold_r_up", prop="flag", hat="helmet"),        # 037 explorer
    dict(eyes="happy", beak="open", wings="hold_r", prop="lollipop", hat="bunny"),       # 038 sweet tooth
    dict(eyes="big", beak="o", wings="down", extra="question"),                          # 039 hmm?
    dict(eyes="big", beak="open", wings="up", extra="exclaim"),                          # 040 got it!
    dict(eyes="open", beak="closed", wings="hold", prop="book", face="glasses", extra="sweat"),  # 041 exam night
    dict(eyes="happy", beak="open", wings="hold", prop="trophy", hat="crown", extra="confetti"),  # 042 grand prize
    dict(eyes="heart", beak="open", wings="hold_r_up", prop="balloon_blue", hat="bow", extra="hearts"),  # 043 fair
    dict(eyes="happy", beak="open", wings="hold", prop="tile_ch", hat="grad"),           # 044 word master
    dict(eyes="determined", beak="open", wings="cheer", hat="headband", extra="stars"),  # 045 fighting!
    dict(eyes="happy", beak="closed", wings="hold_r", prop="flower", neck="scarf"),      # 046 autumn stroll
    dict(eyes="sleepy", beak="closed", wings="down", hat="beanie", extra="zzz"),         # 047 nap
    dict(eyes="star", beak="open", wings="cheer", hat="party", extra="confetti"),        # 048 celebration
    dict(eyes="happy", beak="open", wings="wave_r", hat="crown", cape=True, extra="sparkles"),  # 049 the king of quizzes
]


def picture(pose):
    parts = [shadow()]
    if pose.get("cape"):
        parts.append(cape())
    parts.append(feet())
    parts.append(body())
    parts.append(cheeks())
    parts.append(eyes(pose["eyes"]))
    parts.append(beak(pose["beak"]))
    parts.append(face_wear(pose.get("face", "")))
    parts.append(neck(pose.get("neck", "")))
    parts.append(hat(pose.get("hat", "")))
    prop = pose.get("prop")
    held_in_front = pose["wings"] == "hold"
    if prop and not held_in_front:
        parts.append(wings(pose["wings"]))
        parts.append(place_prop(prop, pose["wings"]))
    elif prop:
        parts.append(place_prop(prop, pose["wings"]))
        parts.append(wings(pose["wings"]))
    else:
        parts.append(wings(pose["wings"]))
    parts.append(extras(pose.get("extra", "")))
    body_svg = "\n  ".join(p for p in parts if p)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- Generated by tools/generators/gen_character_images.py: change the generator and run it, not this file. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" viewBox="0 0 256 256" width="256" height="256">\n'
            '  %s\n</svg>\n' % body_svg)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "Images", "Character")
    os.makedirs(out_dir, exist_ok=True)
    assert len(POSES) == 50
    for i, pose in enumerate(POSES):
        with open(os.path.join(out_dir, "charimg_%03d.svg" % i), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(picture(pose))
    print("wrote %d pictures to %s" % (len(POSES), os.path.normpath(out_dir)))


if __name__ == "__main__":
    main()
