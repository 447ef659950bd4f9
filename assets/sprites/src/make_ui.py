#!/usr/bin/env python3
"""UI sprites (assets/sprites/ui/...) and effects (assets/sprites/fx/...)."""
import math

from common import *  # noqa: F401,F403

WHITE = "#ffffff"
SHADOW = ' opacity="0.22"'


def icon(body, shadow=True):
    """96×96 white icon; the same shapes drawn first in black, offset, as a faint drop shadow."""
    out = ""
    if shadow:
        out += '<g transform="translate(0 3)" opacity="0.22">' + body.replace(WHITE, "#000000") + "</g>\n"
    return svg(96, 96, out + body)


def sp(d, sw=11):
    """White stroked path with round caps."""
    return (f'<path d="{d}" fill="none" stroke="{WHITE}" stroke-width="{sw}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def fp(d, rule=None):
    return f'<path d="{d}" fill="{WHITE}"' + (f' fill-rule="{rule}"' if rule else "") + "/>"


def gear_path(cx, cy, ro, ri, n, hole):
    pts = []
    for i in range(n):
        a0 = 2 * math.pi * i / n
        w = math.pi / n
        for a, r in [(a0 - w * 0.55, ri), (a0 - w * 0.35, ro), (a0 + w * 0.35, ro), (a0 + w * 0.55, ri)]:
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z "
    d += (f"M{f(cx + hole)},{f(cy)} A{hole},{hole} 0 1 0 {f(cx - hole)},{f(cy)} "
          f"A{hole},{hole} 0 1 0 {f(cx + hole)},{f(cy)} Z")
    return d


def circ_d(cx, cy, r):
    return (f"M{f(cx + r)},{f(cy)} A{f(r)},{f(r)} 0 1 0 {f(cx - r)},{f(cy)} "
            f"A{f(r)},{f(r)} 0 1 0 {f(cx + r)},{f(cy)} Z")


def rrect_d(x, y, w, h, r):
    return (f"M{f(x + r)},{f(y)} L{f(x + w - r)},{f(y)} Q{f(x + w)},{f(y)} {f(x + w)},{f(y + r)} "
            f"L{f(x + w)},{f(y + h - r)} Q{f(x + w)},{f(y + h)} {f(x + w - r)},{f(y + h)} "
            f"L{f(x + r)},{f(y + h)} Q{f(x)},{f(y + h)} {f(x)},{f(y + h - r)} L{f(x)},{f(y + r)} "
            f"Q{f(x)},{f(y)} {f(x + r)},{f(y)} Z")


def side_car_d(x, y, w):
    """Side-view car silhouette (width w, front to the right), windows cut out (evenodd)."""
    k = w / 80.0

    def P(a, b):
        return f"{f(x + a * k)},{f(y + b * k)}"
    body = (f"M{P(4, 30)} Q{P(4, 22)} {P(12, 21)} L{P(22, 20)} L{P(32, 8)} Q{P(35, 5)} {P(40, 5)} "
            f"L{P(56, 5)} Q{P(60, 5)} {P(63, 9)} L{P(70, 20)} Q{P(78, 21)} {P(78, 28)} L{P(78, 33)} "
            f"Q{P(78, 36)} {P(75, 36)} L{P(7, 36)} Q{P(4, 36)} {P(4, 33)} Z ")
    win = (f"M{P(27, 20)} L{P(35, 10)} L{P(46, 10)} L{P(46, 20)} Z "
           f"M{P(50, 20)} L{P(50, 10)} L{P(59, 10)} L{P(65, 20)} Z")
    return body + win


ICONS = {
    "play": fp("M34,22 Q30,20 30,26 L30,70 Q30,76 35,73 L73,51 Q78,48 73,45 Z"),
    "pause": fp(rrect_d(24, 20, 17, 56, 5)) + fp(rrect_d(55, 20, 17, 56, 5)),
    "restart": sp("M48,22 A26,26 0 1 1 22,48", 11) + fp("M8,50 L36,50 L22,30 Z"),
    "menu": fp("M48,14 L86,46 Q89,50 84,50 L78,50 L78,80 Q78,84 74,84 L58,84 L58,62 L38,62 L38,84 "
               "L22,84 Q18,84 18,80 L18,50 L12,50 Q7,50 10,46 Z"),
    "car": fp(side_car_d(8, 26, 80), "evenodd") + fp(circ_d(26, 62, 9.5)) + fp(circ_d(70, 62, 9.5)),
    "next": sp("M36,20 L64,48 L36,76", 14),
    "prev": sp("M60,20 L32,48 L60,76", 14),
    "close": sp("M24,24 L72,72 M72,24 L24,72", 14),
    "settings": fp(gear_path(48, 48, 38, 28, 8, 12), "evenodd"),
    "lock": sp("M32,44 L32,32 A16,16 0 0 1 64,32 L64,44", 10)
            + fp(rrect_d(20, 42, 56, 42, 8) + " " + circ_d(48, 58, 6) + " M45,60 L51,60 L53,74 L43,74 Z", "evenodd"),
    "check": sp("M20,50 L40,70 L76,28", 14),
    "gift": fp(rrect_d(16, 40, 64, 14, 3)) + fp(rrect_d(21, 57, 54, 29, 3) + " M44,57 L52,57 L52,86 L44,86 Z",
                                                "evenodd")
            + sp("M48,38 Q34,14 26,26 Q22,36 48,38 Q74,36 70,26 Q62,14 48,38", 6),
    "shop": sp("M10,18 L22,18 L32,60 L74,60", 8) + fp("M26,28 L84,28 Q88,28 87,32 L80,52 Q79,55 75,55 L34,55 Z")
            + fp(circ_d(36, 76, 7)) + fp(circ_d(70, 76, 7)),
    "upgrade": fp("M48,12 L80,46 Q83,50 78,50 L62,50 L62,80 Q62,84 58,84 L38,84 Q34,84 34,80 L34,50 L18,50 "
                  "Q13,50 16,46 Z"),
    "info": sp(circ_d(48, 48, 35)[:-2], 8) + fp(circ_d(48, 30, 6)) + fp(rrect_d(42, 42, 12, 30, 4)),
    "sound": fp("M14,36 L30,36 L50,18 Q54,16 54,21 L54,75 Q54,80 50,78 L30,60 L14,60 Q10,60 10,56 L10,40 "
                "Q10,36 14,36 Z") + sp("M64,36 Q72,48 64,60", 7) + sp("M72,26 Q88,48 72,70", 7),
    "music": fp("M36,22 L80,12 L80,64 L72,64 L72,28 L44,34 L44,72 L36,72 Z")
             + fp("M24,72 A12,9 0 1 0 48,72 A12,9 0 1 0 24,72 Z") + fp("M60,64 A12,9 0 1 0 84,64 A12,9 0 1 0 60,64 Z"),
    "vibration": fp(rrect_d(32, 14, 32, 68, 7) + " " + rrect_d(37, 22, 22, 48, 3), "evenodd")
                 + fp(circ_d(48, 76, 2.5))
                 + sp("M22,30 L14,38 L22,46 L14,54 L22,62", 5) + sp("M74,30 L82,38 L74,46 L82,54 L74,62", 5),
}


def star_shape(cx, cy, ro, filled, sw=None):
    ri = ro * 0.5
    pts = star_points(cx, cy, ro, ri)
    sw = sw or ro * 0.16
    if filled:
        return "\n".join([
            poly([(x, y + ro * 0.08) for x, y in pts], "#b36b00", "#b36b00", sw),
            poly(pts, "url(#gold)", "#c77800", sw),
            poly(star_points(cx - ro * 0.05, cy - ro * 0.08, ro * 0.55, ri * 0.55), "#fff3b0",
                 extra=' opacity="0.55"'),
            ellipse(cx - ro * 0.25, cy - ro * 0.3, ro * 0.14, ro * 0.09, "#ffffff", extra=' opacity="0.8"')])
    return "\n".join([
        poly([(x, y + ro * 0.08) for x, y in pts], "#000000", "#000000", sw, ' opacity="0.25"'),
        poly(pts, "url(#slot)", "#3c474f", sw)])


STAR_DEFS = (lin("gold", [(0, "#fff07a"), (45, "#ffc928"), (100, "#ff9800")]) +
             lin("slot", [(0, "#7d8a93"), (100, "#4e5a62")]))


def button(base, name):
    w, h = 300, 100
    defs = lin("face", [(0, light(base, 0.35)), (50, base), (100, dark(base, 0.12))])
    p = [rect(2, 10, w - 4, h - 12, dark(base, 0.45), 44),
         rect(2, 2, w - 4, h - 12, "url(#face)", 43, dark(base, 0.35), 2.5),
         rect(18, 8, w - 36, 30, "#ffffff", 15, extra=' opacity="0.30"'),
         rect(30, 11, 60, 8, "#ffffff", 4, extra=' opacity="0.35"')]
    return svg(w, h, "\n".join(p), defs)


def round_button(base):
    s = 120
    defs = lin("face", [(0, light(base, 0.35)), (50, base), (100, dark(base, 0.12))])
    p = [circle(60, 64, 56, dark(base, 0.45)),
         circle(60, 58, 55, "url(#face)", dark(base, 0.35), 2.5),
         ellipse(60, 30, 36, 17, "#ffffff", extra=' opacity="0.3"'),
         ellipse(44, 24, 10, 4, "#ffffff", extra=' opacity="0.35"')]
    return svg(s, s, "\n".join(p), defs)


def coin():
    s = 72
    defs = (lin("g", [(0, "#fff07a"), (50, "#ffc928"), (100, "#f08c00")]) +
            lin("g2", [(0, "#f59f00"), (100, "#ffe066")]))
    p = [circle(36, 39, 32, "#b36b00"),
         circle(36, 36, 32, "url(#g)", "#b36b00", 2.5),
         circle(36, 36, 23, "url(#g2)", "#d08400", 2),
         poly(star_points(36, 37, 14, 6.5), "#fff3b0", "#c77800", 1.5),
         ellipse(24, 20, 8, 4, "#ffffff", extra=' opacity="0.6"')]
    return svg(s, s, "\n".join(p), defs)


def diamond():
    s = 72
    top, mid = 16, 30
    p = [poly([(36, 66), (4, mid + 1), (18, top + 3), (54, top + 3), (68, mid + 1)], "#000000", extra=SHADOW),
         poly([(18, top), (54, top), (68, mid), (36, 64), (4, mid)], "#26c6da", "#00838f", 2.5),
         poly([(18, top), (28, mid), (4, mid)], "#80deea"),
         poly([(18, top), (36, top), (28, mid)], "#b2ebf2"),
         poly([(36, top), (54, top), (44, mid)], "#4dd0e1"),
         poly([(36, top), (44, mid), (28, mid)], "#e0f7fa"),
         poly([(54, top), (68, mid), (44, mid)], "#00acc1"),
         poly([(4, mid), (28, mid), (36, 64)], "#4dd0e1"),
         poly([(28, mid), (44, mid), (36, 64)], "#80deea"),
         poly([(44, mid), (68, mid), (36, 64)], "#0097a7"),
         poly([(18, top), (54, top), (68, mid), (36, 64), (4, mid)], "none", "#00838f", 2.5),
         poly(star_points(20, 20, 6, 1.6, 4), "#ffffff", extra=' opacity="0.9"')]
    return svg(s, s, "\n".join(p))


# ---------------------------------------------------------------- upgrade icons (white-ish, tintable)

UP_W = "#ffffff"
UP_S = "#b9c2c8"  # light grey second tone so the tint keeps some depth


def up_icon(body):
    return svg(128, 128, '<g transform="translate(0 4)" opacity="0.2">' +
               body.replace(UP_W, "#000000").replace(UP_S, "#000000") + "</g>\n" + body)


def upgrades():
    out = {}
    # money stack: three banknote layers and a coin
    p = []
    for k, y in enumerate((74, 60, 46)):
        p.append(rect(14, y, 82, 34, UP_S if k % 2 else UP_W, 5, "#6d7a82", 2.5))
        p.append(circle(55, y + 17, 8, "none", "#6d7a82", 2.5))
        p.append(rect(22, y + 6, 8, 4, "#6d7a82", 1))
    p.append(circle(96, 92, 20, UP_W, "#6d7a82", 3))
    p.append(circle(96, 92, 12, "none", "#6d7a82", 2.5))
    out["money-stack"] = "\n".join(p)
    # road in perspective
    out["road"] = "\n".join([
        poly([(46, 12), (82, 12), (116, 116), (12, 116)], UP_W, "#6d7a82", 3),
        poly([(50, 12), (78, 12), (104, 116), (24, 116)], UP_S),
        rect(61, 18, 6, 14, UP_W, 2), rect(60, 44, 8, 18, UP_W, 2), rect(58, 76, 12, 26, UP_W, 2)])
    # speedometer
    pts = []
    out["speedometer"] = "\n".join([
        path("M14,88 A50,50 0 1 1 114,88 Z", UP_W, "#6d7a82", 3),
        path("M26,84 A38,38 0 1 1 102,84 Z", UP_S),
        *[line(64 + 30 * math.cos(math.radians(a)), 84 - 30 * math.sin(math.radians(a)) * 1.0,
               64 + 38 * math.cos(math.radians(a)), 84 - 38 * math.sin(math.radians(a)), "#6d7a82", 4)
          for a in (170, 135, 90, 45, 10)],
        poly([(60, 86), (68, 82), (96, 48)], "#e53935", "#8e1b18", 2),
        circle(64, 84, 8, UP_W, "#6d7a82", 3)])
    # steering wheel
    out["steering-wheel"] = "\n".join([
        circle(64, 64, 50, "none", "#6d7a82", 22), circle(64, 64, 50, "none", UP_W, 16),
        path("M18,62 Q64,44 110,62 L102,74 Q64,62 26,74 Z", UP_S, "#6d7a82", 2.5),
        path("M56,72 L72,72 L76,112 L52,112 Z", UP_S, "#6d7a82", 2.5),
        circle(64, 68, 14, UP_W, "#6d7a82", 3)])
    # walking person
    out["walk"] = "\n".join([
        circle(70, 18, 11, UP_W, "#6d7a82", 2.5),
        path("M60,34 L76,36 L82,64 L98,74 L94,82 L74,72 Z", UP_W, "#6d7a82", 2.5),
        path("M60,34 L42,48 L36,68 L45,70 L50,54 L62,48 Z", UP_S, "#6d7a82", 2.5),
        path("M62,40 L76,38 L80,70 L70,84 L66,118 L54,118 L58,80 L60,66 Z", UP_W, "#6d7a82", 2.5),
        path("M66,74 L80,70 L92,96 L100,112 L90,118 L78,98 Z", UP_S, "#6d7a82", 2.5)])
    # whistle
    out["whistle"] = "\n".join([
        path("M20,64 A30,30 0 1 0 80,64 L112,64 L112,42 L50,34 A30,30 0 0 0 20,64 Z", UP_W, "#6d7a82", 3),
        circle(50, 64, 12, UP_S, "#6d7a82", 2.5),
        rect(84, 44, 20, 6, UP_S, 2),
        path("M30,40 Q22,20 36,14", "none", "#6d7a82", 4)])
    # brake: disc and calliper
    out["brake"] = "\n".join([
        circle(64, 64, 50, UP_W, "#6d7a82", 3), circle(64, 64, 38, UP_S, "#6d7a82", 2),
        circle(64, 64, 16, UP_W, "#6d7a82", 3),
        *[circle(64 + 27 * math.cos(a), 64 + 27 * math.sin(a), 4, "#6d7a82") for a in
          [i * math.pi / 3 for i in range(6)]],
        path("M84,18 Q116,30 118,64 L100,64 Q98,40 78,32 Z", "#e53935", "#8e1b18", 3)])
    out["heart"] = heart_path_shapes(64, 66, 50, UP_W, "#6d7a82", UP_S)
    return {k: up_icon(v) for k, v in out.items()}


def heart_d(cx, cy, s):
    """Heart of half-width s centred around (cx, cy)."""
    return (f"M{f(cx)},{f(cy + s * 0.95)} C{f(cx - s * 0.4)},{f(cy + s * 0.6)} {f(cx - s * 1.05)},{f(cy + s * 0.2)} "
            f"{f(cx - s)},{f(cy - s * 0.3)} C{f(cx - s * 0.95)},{f(cy - s * 0.85)} {f(cx - s * 0.3)},{f(cy - s * 1.05)} "
            f"{f(cx)},{f(cy - s * 0.55)} C{f(cx + s * 0.3)},{f(cy - s * 1.05)} {f(cx + s * 0.95)},{f(cy - s * 0.85)} "
            f"{f(cx + s)},{f(cy - s * 0.3)} C{f(cx + s * 1.05)},{f(cy + s * 0.2)} {f(cx + s * 0.4)},{f(cy + s * 0.6)} "
            f"{f(cx)},{f(cy + s * 0.95)} Z")


def heart_path_shapes(cx, cy, s, fill, stroke, hi):
    return "\n".join([path(heart_d(cx, cy, s), fill, stroke, 3),
                      ellipse(cx - s * 0.5, cy - s * 0.45, s * 0.22, s * 0.14, hi,
                              extra=' transform="rotate(-30 %s %s)"' % (f(cx - s * 0.5), f(cy - s * 0.45)))])


# ---------------------------------------------------------------- panels and bars

def panel(dark_=False):
    w, h = 600, 800
    if dark_:
        defs = lin("pf", [(0, "#34454f"), (100, "#1f2a31")])
        p = [rect(4, 12, w - 8, h - 16, "#000000", 44, extra=' opacity="0.3"'),
             rect(4, 4, w - 8, h - 16, "url(#pf)", 44, "#5b7080", 6),
             rect(20, 20, w - 40, 60, "#ffffff", 30, extra=' opacity="0.06"')]
    else:
        defs = lin("pf", [(0, "#ffffff"), (100, "#eef2f5")])
        p = [rect(4, 12, w - 8, h - 16, "#000000", 44, extra=' opacity="0.18"'),
             rect(4, 4, w - 8, h - 16, "url(#pf)", 44, "#c5d0d8", 6),
             rect(16, 16, w - 32, h - 40, "none", 34, "#ffffff", 3)]
    return svg(w, h, "\n".join(p), defs)


def top_bar():
    w, h = 720, 140
    defs = lin("tb", [(0, "#2d6fb7"), (100, "#1a4f8c")])
    p = [rect(0, 0, w, h - 6, "#0e2f55", 0, extra=' opacity="0.35"'),
         path(f"M0,0 L{w},0 L{w},{h - 34} Q{w},{h - 10} {w - 24},{h - 10} L24,{h - 10} Q0,{h - 10} 0,{h - 34} Z",
              "url(#tb)", "#0f3a6b", 3),
         rect(10, 6, w - 20, 40, "#ffffff", 20, extra=' opacity="0.10"'),
         rect(0, h - 14, w, 4, "#ffb300", 2, extra=' opacity="0.9"')]
    return svg(w, h, "\n".join(p), defs)


def progress(fill):
    w, h = 400, 40
    if fill:
        defs = lin("pf", [(0, "#7cc4ff"), (50, "#1e88e5"), (100, "#1565c0")])
        p = [rect(0, 0, w, h, "url(#pf)", 20, "#0d47a1", 2),
             rect(10, 5, w - 20, 12, "#ffffff", 6, extra=' opacity="0.35"')]
    else:
        defs = lin("pf", [(0, "#1b2429"), (100, "#3a464d")])
        p = [rect(0, 0, w, h, "url(#pf)", 20, "#11181c", 2),
             rect(4, 4, w - 8, 8, "#000000", 4, extra=' opacity="0.25"')]
    return svg(w, h, "\n".join(p), defs)


def warning_triangle(s=64, col="#e53935"):
    k = s / 64
    p = [poly([(32 * k, 7 * k), (60 * k, 56 * k), (4 * k, 56 * k)], dark(col, 0.35), dark(col, 0.35), 8 * k,
              ' transform="translate(0 %s)"' % f(2 * k)),
         poly([(32 * k, 7 * k), (60 * k, 56 * k), (4 * k, 56 * k)], col, dark(col, 0.2), 8 * k),
         rect(28.5 * k, 20 * k, 7 * k, 20 * k, "#ffffff", 3 * k),
         circle(32 * k, 47 * k, 4 * k, "#ffffff")]
    return svg(s, s, "\n".join(p))


def car_counter():
    s = 64
    defs = lin("cb", [(0, "#7cc4ff"), (100, "#1565c0")])
    p = [path(side_car_d(2, 14, 60), "url(#cb)", "#0d47a1", 2),
         path(side_car_d(2, 14, 60).split("M", 2)[2].join(["M", ""]) if False else "M0,0", "none"),
         circle(16, 43, 7.5, "#263238", "#11181c", 1.5), circle(16, 43, 3, "#b0bec5"),
         circle(49, 43, 7.5, "#263238", "#11181c", 1.5), circle(49, 43, 3, "#b0bec5")]
    # windows in light glass (drawn over the cut-outs)
    k = 60 / 80

    def P(a, b):
        return f"{f(2 + a * k)},{f(14 + b * k)}"
    p.insert(1, path(f"M{P(27, 20)} L{P(35, 10)} L{P(46, 10)} L{P(46, 20)} Z M{P(50, 20)} L{P(50, 10)} "
                     f"L{P(59, 10)} L{P(65, 20)} Z", "#dff1ff"))
    p.insert(0, rect(6, 46, 54, 6, "#000000", 3, extra=' opacity="0.2"'))
    return svg(s, s, "\n".join(p), defs)


def _logo_badge():
    w, h = 500, 300
    cx, cy = 250, 140
    defs = "".join([
        rad("bg", [(0, "#7fd3ff"), (70, "#1e88e5"), (100, "#155fa8")], cx=45, cy=35, r=70),
        lin("grass", [(0, "#8bd46c"), (100, "#4d9a38")]),
        lin("band", [(0, "#ff6f61"), (100, "#c62828")]),
        lin("carp", [(0, "#c62828"), (40, "#ff8a80"), (60, "#e53935"), (100, "#a31515")], vertical=False),
        lin("glass", [(0, "#2a3f55"), (100, "#142230")])])
    p = []
    # badge
    p += [circle(cx, cy + 6, 118, "#0b3d6e", extra=' opacity="0.35"'),
          circle(cx, cy, 116, "#ffffff"),
          circle(cx, cy, 106, "url(#grass)", "#2e6b22", 3)]
    # crossroads
    p += [rect(cx - 26, cy - 104, 52, 208, "#596066"), rect(cx - 104, cy - 26, 208, 52, "#596066"),
          rect(cx - 26, cy - 26, 52, 52, "#5f666c")]
    for k in range(-4, 5):
        if abs(k) <= 1:
            continue
        p.append(rect(cx - 2.5, cy + k * 22 - 7, 5, 14, "#ffffff", 2))
        p.append(rect(cx + k * 22 - 7, cy - 2.5, 14, 5, "#ffffff", 2))
    for i in range(5):  # zebra
        p.append(rect(cx - 24 + i * 10, cy - 38, 6, 10, "#ffffff", 1, extra=' opacity="0.9"'))
    # a red car turning through the junction
    car = ('<g transform="rotate(-35 {x} {y})">'.format(x=cx + 8, y=cy + 10) +
           rect(cx - 6, cy - 22, 28, 56, "#000000", 8, extra=' opacity="0.25"') +
           rect(cx - 8, cy - 26, 28, 56, "url(#carp)", 8, "#7f1010", 2) +
           path(f"M{cx - 4},{cy - 10} Q{cx + 6},{cy - 15} {cx + 16},{cy - 10} L{cx + 14},{cy + 18} "
                f"L{cx - 2},{cy + 18} Z", "url(#glass)") +
           rect(cx - 1, cy - 4, 14, 18, "#ff8a80", 3) +
           rect(cx - 5, cy - 25, 7, 3, "#fff6c8", 1.5) + rect(cx + 10, cy - 25, 7, 3, "#fff6c8", 1.5) +
           "</g>")
    p.append(car)
    # traffic light on the corner
    tx, ty = cx + 50, cy - 98
    p += [rect(tx + 3, ty + 4, 30, 70, "#000000", 8, extra=' opacity="0.3"'),
          rect(tx, ty, 30, 70, "#263238", 8, "#11181c", 2),
          circle(tx + 15, ty + 13, 8, "#ff5147"), circle(tx + 15, ty + 35, 8, "#5c4a14"),
          circle(tx + 15, ty + 57, 8, "#43e05a"), circle(tx + 12, ty + 54, 2.5, "#ffffff", extra=' opacity="0.8"'),
          circle(tx + 12, ty + 10, 2.5, "#ffffff", extra=' opacity="0.5"')]
    # trees on the corners
    for x, y in [(cx - 66, cy - 64), (cx - 70, cy + 62), (cx + 64, cy + 62)]:
        p += [circle(x + 3, y + 4, 18, "#000000", extra=' opacity="0.2"'), circle(x, y, 18, "#3f9b45", "#2a6a2f", 2),
              circle(x - 5, y - 5, 7, "#7fcf6a", extra=' opacity="0.7"')]
    # stars over the badge
    for x, y, r in [(150, 36, 18), (350, 36, 18), (250, 10, 0)]:
        if r:
            p.append(poly(star_points(x, y, r, r * 0.5), "#ffc928", "#c77800", 3))
    p.append(circle(cx, cy, 116, "none", "#ffb300", 6))
    return p, defs



LETTERS = {  # stroke paths in a 20×28 box: the logo's lettering drawn as shapes (no SVG text)
    "C": "M18,5 Q15,1 10,1 Q2,1 2,14 Q2,27 10,27 Q15,27 18,23",
    "R": "M3,27 L3,1 L11,1 Q18,1 18,8 Q18,15 11,15 L3,15 M10,15 L18,27",
    "O": "M10,1 Q2,1 2,14 Q2,27 10,27 Q18,27 18,14 Q18,1 10,1 Z",
    "S": "M17,5 Q15,1 10,1 Q3,1 3,7.5 Q3,12 10,13.5 Q17,15 17,20.5 Q17,27 10,27 Q4,27 2,22.5",
    "T": "M1,1.5 L19,1.5 M10,1.5 L10,27",
    "W": "M0.5,1 L5,27 L10,9 L15,27 L19.5,1",
    "N": "M3,27 L3,1 L17,27 L17,1",
    "P": "M3,27 L3,1 L11,1 Q18,1 18,8 Q18,15 11,15 L3,15",
}


def lettering(word, x0, y0, k, pitch):
    out = []
    for layer, (col, sw) in enumerate([("#5e0f0c", 10), ("#ffffff", 5.5)]):
        for i, ch in enumerate(word):
            out.append(f'<g transform="translate({f(x0 + i * pitch)} {f(y0)}) scale({k})">'
                       f'<path d="{LETTERS[ch]}" fill="none" stroke="{col}" stroke-width="{f(sw / k)}" '
                       f'stroke-linecap="round" stroke-linejoin="round"/></g>')
    return "\n".join(out)


def logo():
    w, h = 500, 300
    badge, defs = _logo_badge()
    defs += lin("band", [(0, "#ff6f61"), (100, "#c62828")])
    p = ['<g transform="translate(250 118) scale(0.84) translate(-250 -140)">' + "\n".join(badge) + "</g>"]
    p += [poly([(14, 206), (96, 196), (96, 270), (14, 280), (40, 243)], "#8e1b18"),
          poly([(486, 206), (404, 196), (404, 270), (486, 280), (460, 243)], "#8e1b18"),
          poly([(70, 258), (96, 270), (96, 258)], "#5e0f0c"), poly([(430, 258), (404, 270), (404, 258)], "#5e0f0c"),
          rect(62, 186, 376, 76, "url(#band)", 14, "#7f1010", 3),
          rect(76, 193, 348, 16, "#ffffff", 8, extra=' opacity="0.22"')]
    p.append(lettering("CROSSTOWN", 250 - 4.5 * 36 + 6, 205, 1.36, 36))
    return svg(w, h, "\n".join(p), defs)


def level_card():
    w, h = 500, 700
    defs = (lin("hd", [(0, "#4fb0ff"), (100, "#1e6fc8")]) + lin("bd", [(0, "#ffffff"), (100, "#eef3f7")]))
    p = [rect(6, 16, w - 12, h - 20, "#000000", 40, extra=' opacity="0.22"'),
         rect(6, 6, w - 12, h - 20, "url(#bd)", 40, "#b9c7d2", 6),
         path(f"M9,46 Q9,9 46,9 L{w - 46},9 Q{w - 9},9 {w - 9},46 L{w - 9},150 L9,150 Z", "url(#hd)"),
         rect(24, 18, w - 48, 40, "#ffffff", 20, extra=' opacity="0.18"'),
         rect(40, 180, w - 80, 300, "#dde6ec", 24, "#c7d3dc", 3)]
    return svg(w, h, "\n".join(p), defs)


def ribbon():
    w, h = 400, 90
    defs = lin("rb", [(0, "#ff7b6b"), (100, "#c62828")])
    p = [poly([(0, 24), (60, 24), (60, 84), (0, 84), (20, 54)], "#8e1b18"),
         poly([(400, 24), (340, 24), (340, 84), (400, 84), (380, 54)], "#8e1b18"),
         poly([(40, 70), (60, 84), (60, 70)], "#5e0f0c"), poly([(360, 70), (340, 84), (340, 70)], "#5e0f0c"),
         rect(40, 6, 320, 64, "url(#rb)", 8, "#7f1010", 3),
         rect(52, 12, 296, 16, "#ffffff", 8, extra=' opacity="0.25"')]
    return svg(w, h, "\n".join(p), defs)


# ---------------------------------------------------------------- effects

def fx_heart():
    s = 128
    defs = rad("h", [(0, "#ff8a80"), (55, "#e53935"), (100, "#b71c1c")], cx=38, cy=30, r=75)
    p = [path(heart_d(64, 68, 50), "#000000", extra=' opacity="0.2" transform="translate(3 5)"'),
         path(heart_d(64, 66, 50), "url(#h)", "#8e1b18", 3),
         ellipse(38, 40, 12, 7, "#ffffff", extra=' opacity="0.75" transform="rotate(-35 38 40)"'),
         circle(30, 54, 3.5, "#ffffff", extra=' opacity="0.6"')]
    return svg(s, s, "\n".join(p), defs)


def penalty_ring():
    s = 256
    c = s / 2
    p = [circle(c, c, 116, "none", "#e53935", 20, ' opacity="0.35"')]
    n = 12
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + 2 * math.pi / n
        col = "#e53935" if i % 2 == 0 else "#ffffff"
        x0, y0 = c + 112 * math.cos(a0), c + 112 * math.sin(a0)
        x1, y1 = c + 112 * math.cos(a1), c + 112 * math.sin(a1)
        p.append(f'<path d="M{f(x0)},{f(y0)} A112,112 0 0 1 {f(x1)},{f(y1)}" fill="none" stroke="{col}" '
                 f'stroke-width="14"/>')
    p.append(circle(c, c, 121, "none", "#8e1b18", 3))
    p.append(circle(c, c, 103, "none", "#8e1b18", 3))
    return svg(s, s, "\n".join(p))


def badge(inner, rim="#e53935"):
    s = 128
    body = "\n".join([circle(64, 68, 58, "#000000", extra=' opacity="0.25"'),
                      circle(64, 64, 58, "#ffffff", rim, 8), inner])
    return svg(s, s, body)


def fx_set():
    out = {}
    # traffic light with red lit
    out["tlight_red"] = badge("\n".join([
        rect(46, 18, 36, 92, "#263238", 9, "#11181c", 2),
        circle(64, 35, 11, "#ff5147"), circle(60, 31, 3.5, "#ffffff", extra=' opacity="0.8"'),
        circle(64, 64, 11, "#5c4a14"), circle(64, 93, 11, "#1c4d22")]))
    # pedestrian crossing: zebra and a walking figure
    zebra = "\n".join(rect(22 + i * 18, 84, 12, 22, "#37474f", 2) for i in range(5))
    walker = "\n".join([circle(66, 28, 8, "#1e88e5"),
                        path("M60,40 L72,40 L76,62 L70,64 L64,50 L58,66 L66,78 L60,82 L50,66 Z", "#1e88e5"),
                        path("M62,42 L50,52 L54,56 L64,48 Z M72,44 L82,54 L78,58 L70,50 Z", "#1e88e5")])
    out["crossing"] = badge(zebra + "\n" + walker)
    # stop sign
    out["stop_sign"] = badge("\n".join([
        poly(regular(64, 64, 42, 8, math.pi / 8), "#ffffff", "#b0b0b0", 1),
        poly(regular(64, 64, 37, 8, math.pi / 8), "#e53935"),
        *[f'<g transform="translate({f(35 + i * 15)} 55) scale(0.62)"><path d="{LETTERS[ch]}" fill="none" '
          f'stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/></g>'
          for i, ch in enumerate("STOP")]]))
    # priority: yield triangle (give way) with a car
    out["priority"] = badge("\n".join([
        poly([(24, 34), (104, 34), (64, 104)], "#e53935", "#b71c1c", 3),
        poly([(40, 44), (88, 44), (64, 86)], "#ffffff"),
        rect(56, 48, 16, 26, "#1e88e5", 4), rect(59, 55, 10, 7, "#142230", 2)]))
    # accident: burst with two car noses
    out["accident"] = badge("\n".join([
        poly(star_points(64, 64, 50, 28, 10, -math.pi / 2 + 0.15), "#ffb300", "#e65100", 3),
        poly(star_points(64, 64, 30, 17, 10), "#fff176"),
        '<g transform="rotate(40 40 82)">' + rect(28, 62, 24, 40, "#e53935", 6, "#7f1010", 2)
        + rect(32, 70, 16, 10, "#142230", 2) + "</g>",
        '<g transform="rotate(-40 88 82)">' + rect(76, 62, 24, 40, "#1e88e5", 6, "#0d47a1", 2)
        + rect(80, 70, 16, 10, "#142230", 2) + "</g>",
        rect(60, 34, 8, 24, "#b71c1c", 3), circle(64, 65, 4.5, "#b71c1c")]))
    # time: stopwatch
    out["time"] = badge("\n".join([
        rect(56, 14, 16, 10, "#455a64", 2), rect(84, 24, 10, 8, "#455a64", 2, extra=' transform="rotate(40 89 28)"'),
        circle(64, 70, 38, "#ffffff", "#e53935", 7),
        path("M64,70 L64,38 A32,32 0 0 1 92,56 Z", "#ffcdd2"),
        line(64, 70, 64, 44, "#263238", 5), line(64, 70, 82, 80, "#263238", 4),
        circle(64, 70, 5, "#e53935"),
        *[line(64 + 28 * math.cos(a), 70 + 28 * math.sin(a), 64 + 33 * math.cos(a), 70 + 33 * math.sin(a),
               "#263238", 3) for a in [i * math.pi / 6 for i in range(12)]]]))
    # exit marker: green disc with a white tick
    s = 128
    out["exit_marker"] = svg(s, s, "\n".join([
        circle(64, 68, 56, "#000000", extra=' opacity="0.25"'),
        circle(64, 64, 56, "url(#g)", "#1b5e20", 4),
        ellipse(64, 36, 36, 16, "#ffffff", extra=' opacity="0.25"'),
        f'<path d="M36,66 L56,86 L94,44" fill="none" stroke="#1b5e20" stroke-width="18" stroke-linecap="round" '
        f'stroke-linejoin="round" transform="translate(0 3)" opacity="0.5"/>',
        f'<path d="M36,66 L56,86 L94,44" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round" '
        f'stroke-linejoin="round"/>']), lin("g", [(0, "#81c784"), (55, "#43a047"), (100, "#2e7d32")]))
    return out


def shade_band():
    """A white band that fades out at its top and bottom; tinted, it darkens the scene behind a
    panel without a hard edge."""
    fade = lin("fade", [(0, "#ffffff", 0), (22, "#ffffff", 1), (78, "#ffffff", 1), (100, "#ffffff", 0)])
    return svg(8, 128, rect(0, 0, 8, 128, "url(#fade)"), fade)


def main():
    for name, body in ICONS.items():
        write(f"ui/icon_{name}.svg", icon(body))
    write("ui/star_full.svg", svg(96, 96, star_shape(48, 50, 42, True), STAR_DEFS))
    write("ui/star_empty.svg", svg(96, 96, star_shape(48, 50, 42, False), STAR_DEFS))
    for n in (0, 1, 2, 3):
        parts = []
        for i, (x, y, r) in enumerate([(48, 54, 34), (130, 42, 40), (212, 54, 34)]):
            parts.append(star_shape(x, y, r, i < n))
        write(f"ui/stars_{n}.svg", svg(260, 90, "\n".join(parts), STAR_DEFS))
    for name, col in [("green", "#43a047"), ("blue", "#1e88e5"), ("red", "#e53935"), ("grey", "#90a4ae"),
                      ("amber", "#ffb300")]:
        write(f"ui/button_{name}.svg", button(col, name))
    write("ui/round_button.svg", round_button("#43a047"))
    for name, col in [("blue", "#1e88e5"), ("red", "#e53935"), ("grey", "#90a4ae"), ("amber", "#ffb300")]:
        write(f"ui/round_button_{name}.svg", round_button(col))
    write("ui/coin.svg", coin())
    write("ui/diamond.svg", diamond())
    for name, text in upgrades().items():
        write(f"ui/upgrades/{name}.svg", text)
    write("ui/panel.svg", panel(False))
    write("ui/panel_dark.svg", panel(True))
    write("ui/top_bar.svg", top_bar())
    write("ui/progress_back.svg", progress(False))
    write("ui/progress_fill.svg", progress(True))
    write("ui/penalty_icon.svg", warning_triangle())
    write("ui/car_counter.svg", car_counter())
    write("ui/logo.svg", logo())
    write("ui/level_card.svg", level_card())
    write("ui/ribbon.svg", ribbon())
    write("ui/white.svg", svg(4, 4, rect(0, 0, 4, 4, "#ffffff")))
    write("ui/shade_band.svg", shade_band())
    write("ui/circle.svg", svg(64, 64, circle(32, 32, 32, "#ffffff")))
    write("ui/dark_bg.svg", svg(8, 8, rect(0, 0, 8, 8, "#000000", extra=' fill-opacity="0.5"')))
    write("fx/heart.svg", fx_heart())
    write("fx/penalty_ring.svg", penalty_ring())
    for name, text in fx_set().items():
        write(f"fx/{name}.svg", text)


if __name__ == "__main__":
    main()


# ---------------------------------------------------------------- level-feature icons (level cards, tips)

def features():
    out = {}
    # train, front view, white (the card tints it grey)
    out["train"] = up_icon("\n".join([
        rect(28, 10, 72, 92, UP_W, 16, "#6d7a82", 3),
        rect(38, 22, 52, 30, UP_S, 6, "#6d7a82", 2.5),
        rect(52, 12, 24, 6, UP_S, 3),
        circle(44, 74, 7, UP_S, "#6d7a82", 2.5), circle(84, 74, 7, UP_S, "#6d7a82", 2.5),
        rect(54, 66, 20, 14, UP_S, 3, "#6d7a82", 2),
        line(36, 102, 22, 122, "#6d7a82", 7), line(92, 102, 106, 122, "#6d7a82", 7),
        line(36, 102, 22, 122, UP_W, 4), line(92, 102, 106, 122, UP_W, 4),
        rect(30, 112, 68, 5, UP_W, 2)]))
    # speed: speed-zone ring with motion lines, white (the card tints it red)
    out["speed"] = up_icon("\n".join([
        circle(70, 64, 46, "none", "#6d7a82", 16), circle(70, 64, 46, "none", UP_W, 11),
        path("M46,84 A30,30 0 1 1 94,84 Z", UP_S),
        poly([(66, 68), (74, 62), (92, 38)], UP_W, "#6d7a82", 2),
        circle(70, 66, 6, UP_W, "#6d7a82", 2),
        line(4, 44, 18, 44, UP_W, 6), line(0, 64, 16, 64, UP_W, 6), line(4, 84, 18, 84, UP_W, 6)]))
    # coloured ones (no tint)
    out["traffic_light"] = svg(128, 128, "\n".join([
        rect(44, 8, 44, 116, "#000000", 11, extra=SHADOW),
        rect(42, 4, 44, 116, "#263238", 11, "#11181c", 2),
        circle(64, 26, 13, "#ff5147"), circle(64, 62, 13, "#ffd54f"), circle(64, 98, 13, "#43e05a"),
        circle(60, 22, 4, "#ffffff", extra=' opacity="0.6"'), circle(60, 58, 4, "#ffffff", extra=' opacity="0.6"'),
        circle(60, 94, 4, "#ffffff", extra=' opacity="0.6"')]))
    out["pedestrian"] = svg(128, 128, "\n".join([
        rect(6, 6, 116, 116, "#1e88e5", 14, "#0d47a1", 3),
        poly([(64, 14), (112, 108), (16, 108)], "#ffffff", "#ffffff", 6),
        circle(66, 44, 7, "#263238"),
        path("M60,54 L70,54 L74,74 L84,92 L78,95 L68,80 L60,96 L53,93 L62,74 Z", "#263238"),
        path("M61,56 L50,66 L53,70 L64,62 Z M70,56 L80,66 L77,70 L68,62 Z", "#263238"),
        *[rect(22 + i * 18, 100, 10, 6, "#263238", 1) for i in range(5)]]))
    out["stop"] = svg(128, 128, "\n".join([
        poly(regular(67, 68, 58, 8, math.pi / 8), "#000000", extra=SHADOW),
        poly(regular(64, 64, 58, 8, math.pi / 8), "#ffffff", "#9e9e9e", 1.5),
        poly(regular(64, 64, 51, 8, math.pi / 8), "#e53935"),
        *[f'<g transform="translate({f(24 + i * 21)} 50) scale(0.95)"><path d="{LETTERS[ch]}" fill="none" '
          f'stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/></g>'
          for i, ch in enumerate("STOP")]]))
    out["priority"] = svg(128, 128, "\n".join([
        poly([(67, 8), (124, 68), (67, 126), (10, 68)], "#000000", extra=SHADOW),
        poly([(64, 4), (122, 64), (64, 122), (6, 64)], "#ffffff", "#9e9e9e", 2),
        poly([(64, 22), (104, 64), (64, 104), (24, 64)], "#ffc107", "#2b2b2b", 3)]))
    out["railway"] = svg(128, 128, "\n".join(
        f'<g transform="rotate({rot} 64 64)">' + rect(7, 57, 120, 22, "#000000", 4, extra=SHADOW) +
        rect(4, 53, 120, 22, "#e53935", 4, "#8e1b18", 1.5) + rect(8, 57, 112, 14, "#ffffff", 2) + "</g>"
        for rot in (38, -38)))
    # the layouts: a left turn, a one-way street, a road of two lanes each way (blue road signs)
    out["left_turn"] = svg(128, 128, "\n".join([
        rect(9, 9, 116, 116, "#000000", 14, extra=SHADOW),
        rect(6, 6, 116, 116, "#1e88e5", 14, "#0d47a1", 3),
        path("M76,110 L76,62 Q76,44 58,44 L46,44 L46,28 L18,54 L46,80 L46,64 L56,64 Q58,64 58,68 L58,110 Z",
             "#ffffff")]))
    out["one_way"] = svg(128, 128, "\n".join([
        rect(9, 9, 116, 116, "#000000", 14, extra=SHADOW),
        rect(6, 6, 116, 116, "#1e88e5", 14, "#0d47a1", 3),
        rect(18, 54, 66, 20, "#ffffff", 3),
        poly([(112, 64), (78, 32), (78, 96)], "#ffffff")]))
    out["two_lanes"] = svg(128, 128, "\n".join([
        rect(9, 9, 116, 116, "#000000", 14, extra=SHADOW),
        rect(6, 6, 116, 116, "#1e88e5", 14, "#0d47a1", 3),
        *[poly([(x, 22), (x + 16, 44), (x + 6, 44), (x + 6, 106), (x - 6, 106), (x - 6, 44), (x - 16, 44)], "#ffffff")
          for x in (40, 88)],
        *[rect(62, y, 4, 10, "#ffffff", 1) for y in range(22, 106, 18)]]))
    for k, v in out.items():
        write(f"ui/features/{k}.svg", v)


features()


def extras():
    # rewarded-video icon (white), for the revive / double-coins buttons
    write("ui/icon_video.svg", icon(fp(rrect_d(10, 26, 56, 44, 9)) + fp("M70,42 L88,30 Q92,28 92,33 L92,63 Q92,68 88,66 L70,54 Z")
                                   + '<path d="M32,38 L48,48 L32,58 Z" fill="#1e88e5"/>'))
    # daily reward tiles
    for name, top, bot, rim in [("day_tile", "#ffffff", "#e3ecf3", "#b9c7d2"),
                                ("day_tile_today", "#fff3c4", "#ffd54f", "#e0a100"),
                                ("day_tile_claimed", "#d8f0d9", "#a5d6a7", "#5fae63")]:
        defs = lin("t", [(0, top), (100, bot)])
        write(f"ui/{name}.svg", svg(160, 200, "\n".join([
            rect(4, 10, 152, 186, "#000000", 22, extra=' opacity="0.2"'),
            rect(4, 4, 152, 186, "url(#t)", 22, rim, 5),
            rect(14, 12, 132, 26, "#ffffff", 13, extra=' opacity="0.35"')]), defs))
    # piles of currency for bigger rewards
    cg = lin("g", [(0, "#fff07a"), (50, "#ffc928"), (100, "#f08c00")])
    coins = []
    for x, y in [(40, 92), (64, 96), (88, 92), (52, 74), (76, 74), (64, 56)]:
        coins += [ellipse(x, y + 4, 22, 11, "#b36b00"), ellipse(x, y, 22, 11, "url(#g)", "#b36b00", 2.5),
                  ellipse(x, y, 13, 6, "none", "#d08400", 2), ellipse(x - 8, y - 4, 5, 2, "#ffffff", extra=' opacity="0.6"')]
    write("ui/coin_pile.svg", svg(128, 128, "\n".join(coins), cg))
    gems = []
    for x, y, k in [(40, 84, 0.8), (88, 84, 0.8), (64, 62, 1.0)]:
        gems.append(f'<g transform="translate({f(x - 36 * k)} {f(y - 36 * k)}) scale({k})">'
                    + diamond().split("\n", 1)[1].rsplit("</svg>", 1)[0] + "</g>")
    write("ui/diamond_pile.svg", svg(128, 128, "\n".join(gems)))


extras()
