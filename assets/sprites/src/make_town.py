#!/usr/bin/env python3
"""The towns around the levels' streets (assets/sprites/map/*.svg): homes and blocks of flats,
shops, a church, a school, factories, farms, parks, sports grounds, water, fields, and the road
markings of lanes and one-way streets. 256 px = 1 world unit, top-down, nanosvg-safe."""
import math
import random

from common import *  # noqa: F401,F403
from make_map import house


def shadow(x, y, w, h, r=4, dx=8, dy=10, a=0.24):
    return rect(x + dx, y + dy, w, h, "#000000", r, extra=f' opacity="{a}"')


def blob(cx, cy, rx, ry, seed, n=14, wobble=0.16):
    """An organic closed outline (ponds, lawns) as a smooth path."""
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + rnd.uniform(-wobble, wobble)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    d = ""
    for i in range(n):
        p0, p1 = pts[i], pts[(i + 1) % n]
        mid = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
        if i == 0:
            prev = pts[-1]
            start = ((prev[0] + p0[0]) / 2, (prev[1] + p0[1]) / 2)
            d += f"M{f(start[0])},{f(start[1])} "
        d += f"Q{f(p0[0])},{f(p0[1])} {f(mid[0])},{f(mid[1])} "
    return d + "Z"


def ac(x, y, s=30):
    return "\n".join([rect(x + 3, y + 4, s, s * 0.8, "#000000", 2, extra=' opacity="0.2"'),
                      rect(x, y, s, s * 0.8, "#cfd8dc", 2, "#78909c", 1.2),
                      circle(x + s * 0.4, y + s * 0.4, s * 0.28, "#607d8b", "#455a64", 1)])


# ------------------------------------------------------------------ homes and blocks

def flats(w, h, roof, trim, seed):
    """A block of flats: flat roof with a parapet, stair huts, AC units and a roof terrace."""
    rnd = random.Random(seed)
    defs = lin("r", [(0, light(roof, 0.1)), (100, dark(roof, 0.1))])
    p = [shadow(0, 0, w - 10, h - 12, 6), rect(0, 0, w - 10, h - 12, trim, 6, dark(trim, 0.4), 2),
         rect(12, 12, w - 34, h - 36, "url(#r)", 3, dark(roof, 0.3), 1.5)]
    huts = max(2, int(w / 190))
    for k in range(huts):
        x = 30 + k * (w - 110) / max(1, huts - 1)
        p.append(rect(x + 5, h / 2 - 22 + 6, 52, 44, "#000000", 2, extra=' opacity="0.25"'))
        p.append(rect(x, h / 2 - 22, 52, 44, light(trim, 0.1), 2, dark(trim, 0.4), 2))
        p.append(line(x + 4, h / 2, x + 48, h / 2, dark(trim, 0.2), 1.5))
    for _ in range(rnd.randint(3, 6)):
        p.append(ac(rnd.uniform(24, w - 70), rnd.choice([26, h - 70])))
    # balconies along the long sides
    for x in range(30, int(w) - 40, 46):
        p.append(rect(x, h - 20, 30, 8, dark(trim, 0.25), 1))
    return svg(w, h, "\n".join(p), defs)


def terrace(w, h, roofs, seed):
    """A row of narrow town houses, each with its own pitched roof."""
    n = len(roofs)
    cw = w / n
    p = [shadow(0, 0, w - 8, h - 10, 3)]
    rnd = random.Random(seed)
    for k, col in enumerate(roofs):
        x0 = k * cw
        p.append(rect(x0, 0, cw, (h - 10) / 2, light(col, 0.08), 0, dark(col, 0.4), 1.5))
        p.append(rect(x0, (h - 10) / 2, cw, (h - 10) / 2, dark(col, 0.18), 0, dark(col, 0.45), 1.5))
        for i in range(1, 6):
            y = (h - 10) / 2 * i / 6
            p.append(line(x0 + 3, y, x0 + cw - 3, y, dark(col, 0.25), 1, ' opacity="0.6"'))
            p.append(line(x0 + 3, h - 10 - y, x0 + cw - 3, h - 10 - y, dark(col, 0.4), 1, ' opacity="0.6"'))
        p.append(line(x0, (h - 10) / 2, x0 + cw, (h - 10) / 2, light(col, 0.35), 3))
        if rnd.random() < 0.7:
            cx = x0 + cw * rnd.uniform(0.25, 0.65)
            p.append(rect(cx, (h - 10) / 2 - 30, 16, 14, "#8d6e63", 1, "#4e342e", 1.2))
        if rnd.random() < 0.5:
            p.append(rect(x0 + cw * 0.3, (h - 10) * 0.62, cw * 0.35, 16, "#90caf9", 1, "#37474f", 1.2))
    return svg(w, h, "\n".join(p))


def hotel():
    w = h = 480
    defs = "".join([lin("r", [(0, "#eceff1"), (100, "#b0bec5")]),
                    rad("water", [(0, "#b3e5fc"), (100, "#0288d1")], cx=40, cy=35, r=80)])
    p = [shadow(0, 0, 470, 468, 8), rect(0, 0, 470, 468, "#90a4ae", 8, "#455a64", 2),
         rect(14, 14, 442, 440, "url(#r)", 4),
         rect(150, 120, 180, 110, "#e0e0e0", 6, "#9e9e9e", 2), rect(160, 130, 160, 90, "url(#water)", 4),
         line(160, 160, 320, 160, "#e1f5fe", 2, ' opacity="0.6"'), line(160, 190, 320, 190, "#e1f5fe", 2, ' opacity="0.6"')]
    for x in (120, 350):
        p.append(circle(x, 175, 26, "#ef5350", "#b71c1c", 2))
        p.append(circle(x, 175, 5, "#ffffff"))
    for x in range(40, 440, 60):
        p.append(rect(x, 320, 40, 100, "#3f6fb5", 2, "#b0bec5", 1.5))
    p.append(rect(30, 30, 80, 60, "#cfd8dc", 3, "#78909c", 2))
    return svg(w, h, "\n".join(p), defs)


def shops():
    w, h = 560, 230
    cols = ["#e53935", "#43a047", "#fb8c00", "#1e88e5", "#8e24aa"]
    p = [shadow(0, 0, w - 8, h - 10, 4), rect(0, 0, w - 8, 160, "#b0a89c", 4, "#6d655a", 2),
         rect(12, 12, w - 32, 136, "#c9c1b3", 2)]
    for x in range(40, w - 60, 110):
        p.append(ac(x, 40, 34))
    cw = (w - 8) / len(cols)
    for k, col in enumerate(cols):
        x0 = k * cw
        for s in range(6):
            c = col if s % 2 == 0 else "#fafafa"
            p.append(rect(x0 + s * cw / 6, 160, cw / 6, 56, c))
        p.append(path(f"M{f(x0)},216 Q{f(x0 + cw / 4)},230 {f(x0 + cw / 2)},216 Q{f(x0 + cw * 3 / 4)},230 {f(x0 + cw)},216",
                      "none", dark(col, 0.3), 2))
        p.append(line(x0, 160, x0, 216, dark(col, 0.4), 1.5))
    return svg(w, h, "\n".join(p))


def church():
    w, h = 340, 520
    slate = "#5d6d7e"
    p = [shadow(60, 40, 220, 460, 4), shadow(0, 150, 340, 130, 4)]
    # nave (long) and transept, each a ridge roof
    for (x, y, ww, hh, along_y) in [(60, 40, 220, 460, True), (0, 150, 340, 130, False)]:
        if along_y:
            p.append(rect(x, y, ww / 2, hh, light(slate, 0.1), 2, dark(slate, 0.4), 1.5))
            p.append(rect(x + ww / 2, y, ww / 2, hh, dark(slate, 0.2), 2, dark(slate, 0.45), 1.5))
            p.append(line(x + ww / 2, y, x + ww / 2, y + hh, light(slate, 0.4), 3))
        else:
            p.append(rect(x, y, ww, hh / 2, light(slate, 0.15), 2, dark(slate, 0.4), 1.5))
            p.append(rect(x, y + hh / 2, ww, hh / 2, dark(slate, 0.15), 2, dark(slate, 0.45), 1.5))
            p.append(line(x, y + hh / 2, x + ww, y + hh / 2, light(slate, 0.4), 3))
    # the tower at the front: a square with a pyramid spire, and a cross
    p.append(shadow(110, 400, 120, 120, 2, 14, 16, 0.3))
    p.append(rect(110, 400, 120, 118, "#8d6e63", 2, "#4e342e", 2))
    for (a, b, c, col) in [((110, 400), (230, 400), (170, 459), "#a1887f"), ((230, 400), (230, 518), (170, 459), "#6d4c41"),
                           ((230, 518), (110, 518), (170, 459), "#5d4037"), ((110, 518), (110, 400), (170, 459), "#8d6e63")]:
        p.append(poly([a, b, c], col, "#3e2723", 1.2))
    p.append(rect(166, 440, 8, 38, "#ffd54f"))
    p.append(rect(156, 452, 28, 8, "#ffd54f"))
    return svg(w, h, "\n".join(p))


def school():
    w, h = 600, 420
    roof, trim = "#c0a27a", "#efe6d6"
    p = [shadow(0, 0, 250, 410, 6), shadow(250, 0, 340, 150, 6),
         rect(0, 0, 250, 410, trim, 6, dark(trim, 0.4), 2), rect(12, 12, 226, 386, roof, 3),
         rect(250, 0, 340, 150, trim, 6, dark(trim, 0.4), 2), rect(250, 12, 328, 126, roof, 3)]
    for y in range(40, 390, 70):
        p.append(ac(30, y))
    # the yard: a court with lines
    p.append(rect(280, 180, 300, 220, "#9e9e9e", 8, "#757575", 2))
    p.append(rect(300, 200, 260, 180, "#e57373", 4, "#ffffff", 3))
    p.append(line(430, 200, 430, 380, "#ffffff", 3))
    p.append(circle(430, 290, 28, "none", "#ffffff", 3))
    for x in (300, 560):
        p.append(rect(x - 4, 270, 8, 40, "#ffffff", 1))
    return svg(w, h, "\n".join(p))


def factory():
    w, h = 600, 400
    p = [shadow(0, 0, 590, 390, 4), rect(0, 0, 590, 390, "#9aa3a8", 4, "#5f686e", 2)]
    for y in range(14, 376, 40):
        p.append(rect(12, y, 566, 24, "#b6bfc5", 1))
        p.append(rect(12, y + 24, 566, 14, "#6d8aa3", 1))
        p.append(line(12, y + 24, 578, y + 24, "#eceff1", 2, ' opacity="0.6"'))
    for (cx, cy) in [(520, 70), (470, 70)]:
        p.append(circle(cx + 10, cy + 12, 30, "#000000", extra=' opacity="0.3"'))
        p.append(circle(cx, cy, 30, "#8d6e63", "#4e342e", 3))
        p.append(circle(cx, cy, 18, "#3e2723"))
    return svg(w, h, "\n".join(p))


def gas_station():
    w, h = 440, 320
    p = [rect(0, 0, w, h, "#8d9499", 10), rect(8, 8, w - 16, h - 16, "#6b7177", 8),
         shadow(60, 40, 300, 150, 6), rect(60, 40, 300, 150, "#fafafa", 6, "#e53935", 8),
         rect(60, 100, 300, 20, "#e53935")]
    for x in (120, 210, 300):
        p.append(rect(x - 12, 150, 24, 26, "#263238", 3, "#90a4ae", 1.5))
        p.append(rect(x - 12, 64, 24, 26, "#263238", 3, "#90a4ae", 1.5))
    p += [shadow(300, 220, 120, 80, 4), rect(300, 220, 120, 80, "#cfd8dc", 4, "#607d8b", 2), ac(320, 236)]
    for x in range(30, 260, 50):
        p.append(rect(x, 240, 30, 4, "#f5f5f5", 1))
    return svg(w, h, "\n".join(p))


def market():
    w, h = 420, 220
    cols = ["#e53935", "#fbc02d", "#43a047", "#1e88e5", "#fb8c00", "#8e24aa"]
    p = [rect(0, 0, w, h, "#d7ccc8", 10, "#a1887f", 2)]
    rnd = random.Random(3)
    for k in range(6):
        x, y = 20 + (k % 3) * 132, 18 + (k // 3) * 102
        col = cols[k]
        p.append(shadow(x, y, 112, 84, 3, 6, 8))
        for s in range(4):
            p.append(rect(x + s * 28, y, 28, 84, col if s % 2 == 0 else "#fafafa", 0))
        p.append(rect(x, y, 112, 84, "none", 2, dark(col, 0.3), 2))
        for _ in range(3):
            p.append(circle(x + rnd.uniform(10, 100), y + 92, 5, rnd.choice(["#ff7043", "#aed581", "#ffee58"])))
    return svg(w, h, "\n".join(p))


# ------------------------------------------------------------------ farm

def barn():
    w, h = 300, 420
    red = "#b23a2e"
    p = [shadow(0, 0, 290, 410, 3), rect(0, 0, 145, 410, light(red, 0.1), 2, dark(red, 0.5), 2),
         rect(145, 0, 145, 410, dark(red, 0.15), 2, dark(red, 0.5), 2), line(145, 0, 145, 410, "#f5f5f5", 4)]
    for y in range(30, 400, 30):
        p.append(line(6, y, 140, y, dark(red, 0.25), 1.5, ' opacity="0.6"'))
        p.append(line(150, y, 284, y, dark(red, 0.45), 1.5, ' opacity="0.6"'))
    p.append(rect(0, 0, 290, 410, "none", 2, "#f5f5f5", 3))
    return svg(w, h, "\n".join(p))


def silos():
    w = h = 220
    defs = rad("m", [(0, "#eceff1"), (100, "#90a4ae")], cx=40, cy=35)
    p = []
    for (cx, cy, r) in [(70, 70, 58), (160, 150, 52)]:
        p.append(circle(cx + 10, cy + 12, r, "#000000", extra=' opacity="0.25"'))
        p.append(circle(cx, cy, r, "url(#m)", "#607d8b", 3))
        p.append(circle(cx, cy, r * 0.55, "none", "#78909c", 2))
        p.append(circle(cx, cy, r * 0.18, "#78909c"))
    return svg(w, h, "\n".join(p), defs)


def field(w, h, base, row, seed):
    rnd = random.Random(seed)
    p = [rect(0, 0, w, h, base, 6, dark(base, 0.25), 3)]
    for y in range(12, h - 8, 16):
        p.append(line(10, y, w - 10, y + rnd.uniform(-2, 2), row, 5, ' opacity="0.8"'))
    return svg(w, h, "\n".join(p))


def greenhouse():
    w, h = 420, 260
    p = [shadow(0, 0, 410, 250, 4), rect(0, 0, 410, 250, "#cfd8dc", 4, "#90a4ae", 3)]
    for x in range(10, 400, 40):
        p.append(rect(x, 10, 36, 230, "#b2ebf2", 1, "#eceff1", 1.5, ' opacity="0.85"'))
        p.append(line(x + 18, 10, x + 18, 240, "#ffffff", 1.5, ' opacity="0.7"'))
    for x in range(30, 400, 60):
        p.append(circle(x, 180, 9, "#66bb6a", extra=' opacity="0.6"'))
    return svg(w, h, "\n".join(p))


def solar_farm():
    w, h = 520, 300
    p = [rect(0, 0, w, h, "#8bc34a", 8, "#689f38", 2)]
    for y in range(20, h - 40, 56):
        p.append(rect(20 + 6, y + 8, w - 40, 38, "#000000", 2, extra=' opacity="0.2"'))
        for x in range(20, w - 40, 40):
            p.append(rect(x, y, 38, 38, "#1a3a6b", 1, "#b0bec5", 1.5))
            p.append(line(x + 19, y + 1, x + 19, y + 37, "#5c7fa8", 1))
    return svg(w, h, "\n".join(p))


# ------------------------------------------------------------------ parks, sport, water

def pitch():
    w, h = 720, 480
    p = [rect(0, 0, w, h, "#4caf50", 8, "#388e3c", 3)]
    for x in range(20, w - 20, 68):
        p.append(rect(x, 20, 34, h - 40, "#5cbf60"))
    p += [rect(30, 30, w - 60, h - 60, "none", 0, "#ffffff", 4), line(w / 2, 30, w / 2, h - 30, "#ffffff", 4),
          circle(w / 2, h / 2, 60, "none", "#ffffff", 4), circle(w / 2, h / 2, 5, "#ffffff"),
          rect(30, h / 2 - 90, 90, 180, "none", 0, "#ffffff", 4), rect(w - 120, h / 2 - 90, 90, 180, "none", 0, "#ffffff", 4),
          rect(18, h / 2 - 30, 12, 60, "#eceff1", 1, "#9e9e9e", 1), rect(w - 30, h / 2 - 30, 12, 60, "#eceff1", 1, "#9e9e9e", 1)]
    return svg(w, h, "\n".join(p))


def tennis():
    w, h = 300, 560
    p = [rect(0, 0, w, h, "#6d9e52", 6, "#4e7d3a", 2), rect(30, 40, w - 60, h - 80, "#2e7d9a", 2),
         rect(40, 50, w - 80, h - 100, "none", 0, "#ffffff", 3), line(40, h / 2, w - 40, h / 2, "#eceff1", 5),
         line(70, 50, 70, h - 50, "#ffffff", 2.5), line(w - 70, 50, w - 70, h - 50, "#ffffff", 2.5),
         line(70, 160, w - 70, 160, "#ffffff", 2.5), line(70, h - 160, w - 70, h - 160, "#ffffff", 2.5),
         line(w / 2, 160, w / 2, h - 160, "#ffffff", 2.5)]
    return svg(w, h, "\n".join(p))


def pool():
    w, h = 380, 260
    defs = rad("water", [(0, "#b3e5fc"), (100, "#039be5")], cx=35, cy=30, r=80)
    p = [rect(0, 0, w, h, "#e0d6c4", 10, "#bcaaa4", 2), rect(40, 40, w - 80, h - 80, "#eceff1", 6),
         rect(50, 50, w - 100, h - 100, "url(#water)", 4)]
    for y in range(80, h - 50, 32):
        p.append(line(56, y, w - 56, y, "#e1f5fe", 2, ' opacity="0.7"'))
    for (x, y, col) in [(22, 22, "#ef5350"), (w - 22, h - 22, "#ffca28"), (w - 22, 22, "#42a5f5")]:
        p.append(circle(x + 4, y + 5, 17, "#000000", extra=' opacity="0.2"'))
        p.append(circle(x, y, 17, col, dark(col, 0.3), 1.5))
    return svg(w, h, "\n".join(p), defs)


def playground():
    w = h = 320
    p = [rect(0, 0, w, h, "#e6cf95", 14, "#c9ad6a", 3)]
    p += [shadow(40, 40, 110, 20, 2, 5, 6), rect(40, 40, 110, 20, "#e53935", 4), line(60, 60, 60, 110, "#546e7a", 3),
          line(130, 60, 130, 110, "#546e7a", 3), rect(52, 110, 18, 10, "#263238", 2), rect(122, 110, 18, 10, "#263238", 2),
          circle(230, 90, 45, "#42a5f5", "#1565c0", 3), circle(230, 90, 8, "#ffeb3b"),
          line(230, 50, 230, 130, "#1565c0", 3), line(190, 90, 270, 90, "#1565c0", 3),
          shadow(60, 190, 60, 60, 3, 6, 8), rect(60, 190, 60, 60, "#ffca28", 4, "#f57f17", 2),
          path("M120,205 L250,230 L250,250 L120,235 Z", "#ef6c00", "#bf360c", 2),
          circle(240, 250, 30, "#d7b46a", "#b08a3e", 2)]
    return svg(w, h, "\n".join(p))


def pond(w, h, seed, jetty=False):
    defs = rad("water", [(0, "#9fd8f5"), (55, "#4aa8d8"), (100, "#2f7fb4")], cx=45, cy=40, r=70)
    p = [path(blob(w / 2 + 6, h / 2 + 8, w * 0.47, h * 0.45, seed), "#000000", extra=' opacity="0.12"'),
         path(blob(w / 2, h / 2, w * 0.47, h * 0.45, seed), "#c2b280", "#9c8c5c", 3),
         path(blob(w / 2, h / 2, w * 0.42, h * 0.39, seed), "url(#water)")]
    rnd = random.Random(seed)
    for _ in range(int(w / 80)):
        x, y = rnd.uniform(w * 0.3, w * 0.7), rnd.uniform(h * 0.3, h * 0.7)
        p.append(ellipse(x, y, 16, 12, "#66bb6a", "#2e7d32", 1.2))
        p.append(line(x, y, x + 14, y - 6, "#2e7d32", 2))
    for _ in range(int(w / 60)):
        a = rnd.uniform(0, 2 * math.pi)
        x, y = w / 2 + w * 0.43 * math.cos(a), h / 2 + h * 0.41 * math.sin(a)
        for k in range(3):
            p.append(line(x, y, x + rnd.uniform(-8, 8), y - rnd.uniform(10, 20), "#558b2f", 3))
    for k in range(3):
        p.append(path(f"M{f(w * 0.35 + k * 40)},{f(h * 0.5 + k * 12)} q20,-8 40,0", "none", "#e1f5fe", 2.5,
                      ' opacity="0.7"'))
    if jetty:
        p.append(shadow(w * 0.5, h * 0.82, 40, h * 0.2, 2, 6, 6))
        p.append(rect(w * 0.5, h * 0.82, 40, h * 0.2, "#a1887f", 2, "#5d4037", 2))
        for y in range(int(h * 0.84), int(h * 1.0), 14):
            p.append(line(w * 0.5 + 2, y, w * 0.5 + 38, y, "#6d4c41", 1.5))
    return svg(w, h, "\n".join(p), defs)


def lawn():
    w = h = 420
    p = [rect(0, 0, w, h, "#7cc35a", 16, "#5e9e43", 3),
         path(f"M0,0 L{w},{h} M{w},0 L0,{h}", "none", "#e6dcc6", 28),
         circle(w / 2, h / 2, 70, "#e6dcc6"), circle(w / 2, h / 2, 40, "#c8b99a", "#a08f6e", 3),
         circle(w / 2 + 6, h / 2 + 8, 18, "#000000", extra=' opacity="0.25"'), circle(w / 2, h / 2, 18, "#90a4ae", "#546e7a", 3)]
    for (x, y) in [(70, h / 2), (w - 70, h / 2), (w / 2, 70), (w / 2, h - 70)]:
        p.append(circle(x, y, 36, "#e57373", "#c62828", 2))
        for k in range(6):
            a = k * math.pi / 3
            p.append(circle(x + 18 * math.cos(a), y + 18 * math.sin(a), 7, "#fff176"))
    return svg(w, h, "\n".join(p))


def flowerbed():
    w, h = 220, 140
    rnd = random.Random(11)
    p = [rect(0, 0, w, h, "#6d4c41", 30, "#4e342e", 3), rect(8, 8, w - 16, h - 16, "#7cb342", 26)]
    for _ in range(40):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(20, h - 20)
        p.append(circle(x, y, rnd.uniform(5, 8), rnd.choice(["#e53935", "#fdd835", "#ab47bc", "#ffffff", "#ff7043"])))
    return svg(w, h, "\n".join(p))


def hedge():
    w, h = 320, 70
    rnd = random.Random(5)
    p = [rect(4, 8, w - 4, h - 8, "#000000", 20, extra=' opacity="0.2"'), rect(0, 0, w - 8, h - 12, "#2e7d32", 22)]
    for x in range(16, w - 20, 22):
        p.append(circle(x, (h - 12) / 2 + rnd.uniform(-6, 6), 20, "#43a047"))
        p.append(circle(x - 4, (h - 12) / 2 - 8, 8, "#66bb6a", extra=' opacity="0.7"'))
    return svg(w, h, "\n".join(p))


def palm():
    s = 150
    c = s / 2
    p = [ellipse(c + 8, c + 10, 58, 54, "#000000", extra=' opacity="0.2"')]
    for k in range(7):
        a = k * 2 * math.pi / 7
        x, y = c + 62 * math.cos(a), c + 62 * math.sin(a)
        p.append(path(f"M{f(c)},{f(c)} Q{f(c + 40 * math.cos(a + 0.5))},{f(c + 40 * math.sin(a + 0.5))} {f(x)},{f(y)} "
                      f"Q{f(c + 30 * math.cos(a - 0.3))},{f(c + 30 * math.sin(a - 0.3))} {f(c)},{f(c)} Z",
                      "#43a047", "#1b5e20", 2))
        p.append(line(c, c, x, y, "#2e7d32", 2))
    p.append(circle(c, c, 10, "#8d6e63", "#4e342e", 2))
    return svg(s, s, "\n".join(p))


def birch():
    s = 120
    c = s / 2
    rnd = random.Random(21)
    p = [ellipse(c + 6, c + 8, 46, 44, "#000000", extra=' opacity="0.2"')]
    for _ in range(14):
        a, d = rnd.uniform(0, 2 * math.pi), rnd.uniform(0, 26)
        p.append(circle(c + d * math.cos(a), c + d * math.sin(a), rnd.uniform(16, 22), rnd.choice(["#c5e1a5", "#aed581", "#9ccc65"]),
                        "#7cb342", 1))
    return svg(s, s, "\n".join(p))


def rocks():
    w, h = 140, 100
    p = []
    for (cx, cy, r, col) in [(50, 55, 34, "#9e9e9e"), (95, 45, 26, "#bdbdbd"), (85, 75, 18, "#8d8d8d")]:
        p.append(circle(cx + 5, cy + 6, r, "#000000", extra=' opacity="0.22"'))
        p.append(path(blob(cx, cy, r, r * 0.85, int(cx), n=7, wobble=0.2), col, dark(col, 0.35), 2))
        p.append(circle(cx - r * 0.3, cy - r * 0.3, r * 0.25, light(col, 0.4), extra=' opacity="0.6"'))
    return svg(w, h, "\n".join(p))


def containers():
    w, h = 420, 180
    cols = ["#1e88e5", "#e53935", "#43a047", "#fb8c00", "#8e24aa", "#00897b", "#fdd835", "#6d4c41"]
    rnd = random.Random(9)
    p = [rect(0, 0, w, h, "#9e9e9e", 4)]
    for row in range(2):
        for k in range(4):
            x, y = 10 + k * 102, 10 + row * 84
            col = rnd.choice(cols)
            p.append(shadow(x, y, 96, 76, 2, 5, 6))
            p.append(rect(x, y, 96, 76, col, 2, dark(col, 0.4), 2))
            for i in range(1, 8):
                p.append(line(x + i * 12, y + 4, x + i * 12, y + 72, dark(col, 0.25), 1.5))
    return svg(w, h, "\n".join(p))


# ------------------------------------------------------------------ road markings and signs

def arrow(kind):
    """A lane arrow painted on the road, pointing up (the way the lane drives)."""
    w, h = 80, 150
    white = "#f4f4f0"

    def turn(mirror):
        # The shaft bends off to the left (or, mirrored, to the right) into an arrow head.
        pts = [("M", 46, 150), ("L", 46, 100), ("Q", 46, 70, 22, 70), ("L", 22, 56), ("L", 2, 80), ("L", 22, 104),
               ("L", 22, 90), ("Q", 34, 90, 34, 104), ("L", 34, 150)]
        d = ""
        for cmd, *xy in pts:
            xs = [w - v if mirror and i % 2 == 0 else v for i, v in enumerate(xy)]
            d += cmd + ",".join(f(v) for v in xs) + " "
        return path(d + "Z", white, extra=' opacity="0.9"')

    p = []
    if kind in ("straight", "straight_left", "straight_right"):
        p.append(poly([(34, 150), (46, 150), (46, 50), (34, 50)], white, extra=' opacity="0.9"'))
        p.append(poly([(40, 4), (62, 50), (18, 50)], white, extra=' opacity="0.9"'))
    if "left" in kind:
        p.append(turn(False))
    if "right" in kind:
        p.append(turn(True))
    return svg(w, h, "\n".join(p))


def one_way_sign():
    s = 128
    p = [rect(10, 10, 108, 108, "#1565c0", 14, "#ffffff", 6),
         poly([(64, 22), (96, 58), (76, 58), (76, 106), (52, 106), (52, 58), (32, 58)], "#ffffff")]
    return svg(s, s, "\n".join(p))


def main():
    write("map/flats_1.svg", flats(520, 270, "#b8a98f", "#ede3d1", 1))
    write("map/flats_2.svg", flats(440, 300, "#8e9ea8", "#dfe6ea", 2))
    write("map/flats_3.svg", flats(600, 250, "#b57c64", "#f0dccf", 3))
    write("map/terrace_1.svg", terrace(520, 210, ["#c0392b", "#7f8c8d", "#d35400", "#8e6e53"], 1))
    write("map/terrace_2.svg", terrace(390, 220, ["#546e7a", "#a1887f", "#6d4c41"], 2))
    # More homes in the style of make_map.py's, with their own roofs and sizes.
    for name, (w, h, roof, trim, dormer, seed) in {
            "house_4": (230, 210, "#5f8f4e", "#f1e9d8", False, 5), "house_5": (270, 200, "#c8913a", "#f5ecd9", True, 6),
            "house_6": (300, 240, "#8e3b2f", "#efe2d0", False, 7), "house_7": (200, 190, "#6b7f99", "#eef1f4", True, 8),
            "house_8": (250, 230, "#a0522d", "#f6eadb", False, 9)}.items():
        write(f"map/{name}.svg", house(w, h, roof, trim, dormer=dormer, seed=seed))
    write("map/hotel.svg", hotel())
    write("map/shops.svg", shops())
    write("map/church.svg", church())
    write("map/school.svg", school())
    write("map/factory.svg", factory())
    write("map/gas_station.svg", gas_station())
    write("map/market.svg", market())
    write("map/barn.svg", barn())
    write("map/silos.svg", silos())
    write("map/field_wheat.svg", field(520, 520, "#d9b44a", "#b8902c", 1))
    write("map/field_green.svg", field(520, 420, "#8fbf4d", "#5f8f2a", 2))
    write("map/field_soil.svg", field(460, 460, "#8d6e4f", "#6d4c33", 3))
    write("map/greenhouse.svg", greenhouse())
    write("map/solar_farm.svg", solar_farm())
    write("map/pitch.svg", pitch())
    write("map/tennis.svg", tennis())
    write("map/pool.svg", pool())
    write("map/playground.svg", playground())
    write("map/pond.svg", pond(520, 380, 4))
    write("map/lake.svg", pond(860, 600, 7, jetty=True))
    write("map/lawn.svg", lawn())
    write("map/flowerbed.svg", flowerbed())
    write("map/hedge.svg", hedge())
    write("map/palm.svg", palm())
    write("map/birch.svg", birch())
    write("map/rocks.svg", rocks())
    write("map/containers.svg", containers())
    for kind in ("straight", "left", "right", "straight_left", "straight_right"):
        write(f"map/arrow_{kind}.svg", arrow(kind))
    write("map/one_way_sign.svg", one_way_sign())


if __name__ == "__main__":
    main()
