#!/usr/bin/env python3
"""Map decoration, traffic furniture, trains and pedestrians (assets/sprites/map/*.svg)."""
import math
import random

from common import *  # noqa: F401,F403

# ------------------------------------------------------------------ trees and plants


def tree(size, base, lobes, seed, hi=None):
    rnd = random.Random(seed)
    c = size / 2
    r = size * 0.40
    hi = hi or light(base, 0.35)
    defs = rad("leaf", [(0, light(base, 0.45)), (45, base), (100, dark(base, 0.30))], cx=38, cy=32, r=70)
    parts = [ellipse(c + size * 0.05, c + size * 0.07, r * 1.02, r * 0.98, "#000000", extra=' opacity="0.22"')]
    circles = []
    for i in range(lobes):
        a = 2 * math.pi * i / lobes + rnd.uniform(-0.2, 0.2)
        d = r * rnd.uniform(0.42, 0.52)
        rr_ = r * rnd.uniform(0.48, 0.58)
        circles.append((c + d * math.cos(a), c + d * math.sin(a), rr_))
    circles.append((c, c, r * 0.62))
    for x, y, q in circles:
        parts.append(circle(x, y, q + 2, dark(base, 0.45)))
    for x, y, q in circles:
        parts.append(circle(x, y, q, "url(#leaf)"))
    # small highlight clusters
    for i in range(5):
        a = rnd.uniform(math.pi * 1.0, math.pi * 1.6)
        d = r * rnd.uniform(0.2, 0.55)
        parts.append(circle(c + d * math.cos(a), c + d * math.sin(a), r * rnd.uniform(0.08, 0.14), hi,
                            extra=' opacity="0.55"'))
    return svg(size, size, "\n".join(parts), defs)


def pine(size, base):
    c = size / 2
    parts = [ellipse(c + 5, c + 6, size * 0.42, size * 0.40, "#000000", extra=' opacity="0.22"')]
    defs = ""
    for k, (ro, col) in enumerate([(0.46, dark(base, 0.25)), (0.36, base), (0.24, light(base, 0.2)),
                                   (0.12, light(base, 0.4))]):
        pts = star_points(c, c, size * ro, size * ro * 0.72, n=9, rot=k * 0.3)
        parts.append(poly(pts, col, dark(base, 0.5) if k == 0 else None, 1.5))
    parts.append(circle(c, c, size * 0.04, "#6d4c41"))
    return svg(size, size, "\n".join(parts), defs)


def bush():
    s = 72
    defs = rad("leaf", [(0, "#9ad86f"), (50, "#5aa844"), (100, "#3d7d2e")], cx=35, cy=30, r=70)
    parts = [ellipse(40, 42, 28, 22, "#000000", extra=' opacity="0.2"')]
    blobs = [(26, 34, 15), (44, 30, 16), (36, 44, 15), (50, 44, 12), (22, 46, 11)]
    for x, y, q in blobs:
        parts.append(circle(x, y, q + 1.8, "#2f6a22"))
    for x, y, q in blobs:
        parts.append(circle(x, y, q, "url(#leaf)"))
    for x, y in [(30, 30), (46, 26), (38, 40)]:
        parts.append(circle(x, y, 2.6, "#e53935" if x == 46 else "#fff176"))  # little flowers
    return svg(s, s, "\n".join(parts), defs)


# ------------------------------------------------------------------ buildings

def ac_unit(x, y, w=44, h=34):
    return "\n".join([
        rect(x + 4, y + 5, w, h, "#000000", 3, extra=' opacity="0.22"'),
        rect(x, y, w, h, "url(#metal)", 3, "#6b757c", 1.5),
        circle(x + h / 2, y + h / 2, h * 0.36, "#4a5359", "#2f363b", 1.2),
        line(x + h / 2 - h * 0.3, y + h / 2, x + h / 2 + h * 0.3, y + h / 2, "#8d979e", 2),
        line(x + h / 2, y + h / 2 - h * 0.3, x + h / 2, y + h / 2 + h * 0.3, "#8d979e", 2),
        circle(x + h / 2, y + h / 2, 2.5, "#cfd8dc"),
        rect(x + h + 1, y + 5, w - h - 5, 3, "#8d979e", 1),
        rect(x + h + 1, y + 11, w - h - 5, 3, "#8d979e", 1),
        rect(x + h + 1, y + 17, w - h - 5, 3, "#8d979e", 1),
    ])


def skylight(x, y, w, h):
    return "\n".join([
        rect(x + 4, y + 5, w, h, "#000000", 2, extra=' opacity="0.2"'),
        rect(x, y, w, h, "#d9dde0", 2, "#7f888f", 1.5),
        rect(x + 4, y + 4, w - 8, h - 8, "url(#glass)", 1),
        line(x + w / 2, y + 4, x + w / 2, y + h - 4, "#d9dde0", 2.5),
        path(f"M{f(x + 8)},{f(y + h - 6)} L{f(x + w * 0.3)},{f(y + 6)} L{f(x + w * 0.4)},{f(y + 6)} "
             f"L{f(x + 16)},{f(y + h - 6)} Z", "#ffffff", extra=' opacity="0.35"'),
    ])


def vent(x, y, r=8):
    return "\n".join([circle(x + 3, y + 3, r, "#000000", extra=' opacity="0.2"'),
                      circle(x, y, r, "#9aa4ab", "#5f686e", 1.5), circle(x, y, r * 0.5, "#4a5359")])


def water_tank(x, y, r):
    return "\n".join([circle(x + 6, y + 7, r, "#000000", extra=' opacity="0.22"'),
                      circle(x, y, r, "url(#tank)", "#5d4037", 2),
                      circle(x, y, r * 0.7, "none", "#5d4037", 1.5),
                      circle(x, y, r * 0.25, "#8d6e63", "#5d4037", 1.5)])


def hut(x, y, w, h, col):
    return "\n".join([rect(x + 6, y + 8, w, h, "#000000", 2, extra=' opacity="0.25"'),
                      rect(x, y, w, h, col, 2, dark(col, 0.4), 2),
                      rect(x + 4, y + 4, w - 8, h - 8, light(col, 0.15), 1),
                      line(x + 4, y + h / 2, x + w - 4, y + h / 2, dark(col, 0.2), 1.5)])


def solar(x, y, cols, rows, cw=26, ch=40):
    out = [rect(x + 4, y + 5, cols * (cw + 3) - 3, rows * (ch + 3) - 3, "#000000", 0, extra=' opacity="0.2"')]
    for i in range(cols):
        for j in range(rows):
            px, py = x + i * (cw + 3), y + j * (ch + 3)
            out.append(rect(px, py, cw, ch, "url(#solar)", 1, "#b0bec5", 1.2))
            out.append(line(px + cw / 2, py + 1, px + cw / 2, py + ch - 1, "#5c7fa8", 0.8))
            out.append(line(px + 1, py + ch / 2, px + cw - 1, py + ch / 2, "#5c7fa8", 0.8))
    return "\n".join(out)


def helipad(cx, cy, r):
    return "\n".join([circle(cx, cy, r, "#546e7a", "#ffb300", 5),
                      circle(cx, cy, r - 12, "none", "#ffffff", 2.5),
                      rect(cx - 16, cy - 20, 8, 40, "#ffffff"), rect(cx + 8, cy - 20, 8, 40, "#ffffff"),
                      rect(cx - 8, cy - 4, 16, 8, "#ffffff")])


def garden(x, y, w, h):
    out = [rect(x, y, w, h, "#7cc35a", 6, "#8d6e63", 4)]
    rnd = random.Random(int(x * 7 + y))
    for _ in range(int(w * h / 900)):
        bx, by = rnd.uniform(x + 12, x + w - 12), rnd.uniform(y + 12, y + h - 12)
        q = rnd.uniform(7, 12)
        out.append(circle(bx, by, q + 1.5, "#3d7d2e"))
        out.append(circle(bx, by, q, "url(#bushg)"))
    return "\n".join(out)


def building(w, h, roof, rim, feats, pattern=None):
    defs = "".join([
        lin("roof", [(0, light(roof, 0.08)), (100, dark(roof, 0.08))]),
        lin("rim", [(0, light(rim, 0.25)), (100, dark(rim, 0.15))], vertical=False),
        lin("metal", [(0, "#eceff1"), (100, "#b0bec5")]),
        lin("glass", [(0, "#81d4fa"), (100, "#1e6fa8")]),
        lin("solar", [(0, "#3f6fb5"), (100, "#1a3a6b")]),
        rad("tank", [(0, "#bcaaa4"), (100, "#8d6e63")], cx=40, cy=40),
        rad("bushg", [(0, "#a5dd7f"), (100, "#4f9a3a")], cx=35, cy=30, r=70),
    ])
    e = 12
    parts = [rect(0, 0, w, h, "url(#rim)", 6, dark(rim, 0.45), 2),
             rect(e, e, w - 2 * e, h - 2 * e, "url(#roof)", 3, dark(roof, 0.25), 1.5),
             # inner shadow of the parapet on the roof
             rect(e, e, w - 2 * e, 7, "#000000", 0, extra=' opacity="0.14"'),
             rect(e, e, 7, h - 2 * e, "#000000", 0, extra=' opacity="0.10"')]
    if pattern == "ribs":
        for x in range(e + 14, w - e, 18):
            parts.append(line(x, e + 4, x, h - e - 4, dark(roof, 0.12), 3))
            parts.append(line(x + 4, e + 4, x + 4, h - e - 4, light(roof, 0.12), 1.5))
    elif pattern == "tiles":
        for y in range(e + 40, h - e, 40):
            parts.append(line(e + 2, y, w - e - 2, y, dark(roof, 0.08), 1.5))
        for x in range(e + 40, w - e, 40):
            parts.append(line(x, e + 2, x, h - e - 2, dark(roof, 0.08), 1.5))
    parts.extend(feats)
    return svg(w, h, "\n".join(parts), defs)


# ------------------------------------------------------------------ houses (pitched roofs)

def house(w, h, roof, wall_trim, chimney=True, dormer=False, seed=1):
    defs = "".join([lin("a", [(0, light(roof, 0.12)), (100, roof)]),
                    lin("b", [(0, dark(roof, 0.05)), (100, dark(roof, 0.25))]),
                    lin("c", [(0, light(roof, 0.05)), (100, dark(roof, 0.08))], vertical=False),
                    lin("d", [(0, dark(roof, 0.18)), (100, dark(roof, 0.3))], vertical=False)])
    m = 8  # eave overhang inset for the shadow
    x0, y0, x1, y1 = m, m, w - m, h - m
    ridge = (y0 + y1) / 2
    inset = (x1 - x0) * 0.0
    rx0, rx1 = x0 + (y1 - y0) * 0.38, x1 - (y1 - y0) * 0.38  # hip ends
    if rx1 - rx0 < 10:
        rx0 = rx1 = (x0 + x1) / 2
    parts = [rect(x0 + 8, y0 + 10, x1 - x0, y1 - y0, "#000000", 4, extra=' opacity="0.25"')]
    # two long faces (top lit, bottom shaded) and two hip ends
    parts.append(poly([(x0, y0), (x1, y0), (rx1, ridge), (rx0, ridge)], "url(#a)"))
    parts.append(poly([(x0, y1), (x1, y1), (rx1, ridge), (rx0, ridge)], "url(#b)"))
    parts.append(poly([(x0, y0), (rx0, ridge), (x0, y1)], "url(#c)"))
    parts.append(poly([(x1, y0), (rx1, ridge), (x1, y1)], "url(#d)"))
    # tile rows
    rows = int((ridge - y0) / 12)
    for i in range(1, rows):
        t = i / rows
        ya = y0 + (ridge - y0) * t
        xa, xb = x0 + (rx0 - x0) * t, x1 - (x1 - rx1) * t
        parts.append(line(xa + 2, ya, xb - 2, ya, dark(roof, 0.2), 1.3, ' opacity="0.6"'))
        yb = y1 - (y1 - ridge) * t
        parts.append(line(xa + 2, yb, xb - 2, yb, dark(roof, 0.4), 1.3, ' opacity="0.6"'))
    # outline, hips, ridge
    parts.append(rect(x0, y0, x1 - x0, y1 - y0, "none", 2, dark(roof, 0.5), 2.5))
    for (ax, ay) in [(x0, y0), (x0, y1)]:
        parts.append(line(ax, ay, rx0, ridge, light(roof, 0.3), 2.5))
    for (ax, ay) in [(x1, y0), (x1, y1)]:
        parts.append(line(ax, ay, rx1, ridge, dark(roof, 0.35), 2.5))
    parts.append(line(rx0, ridge, rx1, ridge, light(roof, 0.35), 4))
    parts.append(rect(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2, "none", 3, wall_trim, 2))
    if dormer:
        dx, dy = (x0 + x1) / 2 - 22, ridge + 8
        parts.append(rect(dx + 4, dy + 5, 44, 30, "#000000", 2, extra=' opacity="0.25"'))
        parts.append(poly([(dx, dy + 30), (dx + 22, dy), (dx + 44, dy + 30)], dark(roof, 0.1), dark(roof, 0.5), 2))
        parts.append(rect(dx + 12, dy + 22, 20, 8, "#90caf9", 1, "#ffffff", 2))
    if chimney:
        cx_, cy_ = x0 + (x1 - x0) * 0.72, y0 + (ridge - y0) * 0.4
        parts.append(rect(cx_ + 5, cy_ + 6, 22, 20, "#000000", 1, extra=' opacity="0.28"'))
        parts.append(rect(cx_, cy_, 22, 20, "#a1503a", 1.5, "#5d2a1c", 2))
        parts.append(rect(cx_ + 4, cy_ + 4, 14, 12, "#3e2723", 1))
    # a solar panel or skylight to vary the roofs
    rnd = random.Random(seed)
    if seed % 2 == 0:
        sx = x0 + (x1 - x0) * 0.22
        parts.append(rect(sx, y0 + 14, 30, 20, "#6fb7ec", 2, "#ffffff", 2))
        parts.append(line(sx + 15, y0 + 15, sx + 15, y0 + 33, "#ffffff", 1.5))
    return svg(w, h, "\n".join(parts), defs)


# ------------------------------------------------------------------ ground pieces

def parking():
    w, h = 512, 320
    defs = lin("asph", [(0, "#676b70"), (100, "#5b5f63")])
    p = [rect(0, 0, w, h, "#c9c3b8", 14, "#a39d92", 3),
         rect(10, 10, w - 20, h - 20, "url(#asph)", 8)]
    bay = 64
    for i in range(8):
        x = 16 + i * (w - 32) / 8
        p.append(rect(x, 14, 4, 96, "#f5f5f5", 1))
        p.append(rect(x, h - 110, 4, 96, "#f5f5f5", 1))
    p.append(rect(w - 20, 14, 4, 96, "#f5f5f5", 1))
    p.append(rect(w - 20, h - 110, 4, 96, "#f5f5f5", 1))
    # driving lane arrows
    for x in (150, 330):
        p.append(poly([(x, h / 2 - 6), (x + 40, h / 2 - 6), (x + 40, h / 2 - 18), (x + 64, h / 2),
                       (x + 40, h / 2 + 18), (x + 40, h / 2 + 6), (x, h / 2 + 6)], "#f5f5f5",
                      extra=' opacity="0.85"'))
    # P sign
    p.append(rect(40, h / 2 - 26, 52, 52, "#1e88e5", 8, "#ffffff", 4))
    p.append(rect(55, h / 2 - 16, 8, 34, "#ffffff"))
    p.append(path(f"M59,{h / 2 - 16} L70,{h / 2 - 16} Q82,{h / 2 - 16} 82,{h / 2 - 4} Q82,{h / 2 + 8} 70,{h / 2 + 8} "
                  f"L59,{h / 2 + 8} L59,{h / 2 + 1} L69,{h / 2 + 1} Q74,{h / 2 + 1} 74,{h / 2 - 4} "
                  f"Q74,{h / 2 - 9} 69,{h / 2 - 9} L59,{h / 2 - 9} Z", "#ffffff"))
    # oil stains
    for x, y in [(100, 60), (300, 250), (420, 70)]:
        p.append(ellipse(x, y, 14, 9, "#3d4044", extra=' opacity="0.35"'))
    return svg(w, h, "\n".join(p), defs)


def fountain():
    s = 200
    c = s / 2
    defs = "".join([rad("water", [(0, "#b3e5fc"), (60, "#4fc3f7"), (100, "#0288d1")], cx=45, cy=40, r=65),
                    lin("stone", [(0, "#e7e1d6"), (100, "#b9b1a3")])])
    p = [circle(c + 6, c + 8, 92, "#000000", extra=' opacity="0.2"'),
         circle(c, c, 92, "url(#stone)", "#8c8475", 3),
         circle(c, c, 76, "url(#water)", "#7a7264", 3)]
    for k in range(3):
        p.append(circle(c, c, 30 + k * 14, "none", "#e1f5fe", 2, ' opacity="0.5"'))
    p += [circle(c, c, 24, "url(#stone)", "#8c8475", 2.5),
          circle(c, c, 15, "url(#water)"),
          circle(c, c, 6, "#ffffff", extra=' opacity="0.9"')]
    for i in range(8):
        a = i * math.pi / 4
        p.append(circle(c + 48 * math.cos(a), c + 48 * math.sin(a), 4, "#ffffff", extra=' opacity="0.75"'))
    for i in range(12):
        a = i * math.pi / 6 + 0.26
        p.append(line(c + 80 * math.cos(a), c + 80 * math.sin(a), c + 91 * math.cos(a), c + 91 * math.sin(a),
                      "#a49c8e", 2))
    return svg(s, s, "\n".join(p), defs)


def bench():
    w, h = 110, 44
    p = [rect(6, 8, 102, 34, "#000000", 4, extra=' opacity="0.22"'),
         rect(8, 2, 8, 38, "#455a64", 2), rect(94, 2, 8, 38, "#455a64", 2)]
    for i in range(4):
        p.append(rect(2, 4 + i * 9, 104, 7, "#b77b45", 2, "#6d4422", 1.2))
        p.append(line(8, 6.5 + i * 9, 60, 6.5 + i * 9, "#d7a06b", 1.2, ' opacity="0.7"'))
    return svg(w, h, "\n".join(p))


def grass_tile():
    s = 256
    rnd = random.Random(7)
    p = [rect(0, 0, s, s, "#6abe4f")]

    def wrapped(fn, x, y, r):
        for dx in (-s, 0, s):
            for dy in (-s, 0, s):
                if -r < x + dx < s + r and -r < y + dy < s + r:
                    p.append(fn(x + dx, y + dy))

    for _ in range(10):
        x, y, rx, ry = rnd.uniform(0, s), rnd.uniform(0, s), rnd.uniform(20, 45), rnd.uniform(14, 30)
        col = rnd.choice(["#62b548", "#72c558", "#66ba4c"])
        wrapped(lambda a, b: ellipse(a, b, rx, ry, col, extra=' opacity="0.8"'), x, y, max(rx, ry))
    for _ in range(70):
        x, y = rnd.uniform(0, s), rnd.uniform(0, s)
        col = rnd.choice(["#5aa844", "#5aa844", "#7ccc61"])
        ang = rnd.uniform(-0.5, 0.5)

        def tuft(a, b, col=col, ang=ang):
            return "\n".join(line(a + k * 2.5, b, a + k * 2.5 + 4 * math.sin(ang + k * 0.4), b - 6, col, 1.3,
                                  ' opacity="0.8"') for k in (-1, 0, 1))
        wrapped(tuft, x, y, 10)
    for _ in range(6):
        x, y = rnd.uniform(0, s), rnd.uniform(0, s)
        col = rnd.choice(["#fff59d", "#ffffff"])
        wrapped(lambda a, b, col=col: circle(a, b, 1.8, col, extra=' opacity="0.8"'), x, y, 3)
    return svg(s, s, "\n".join(p))


def manhole():
    s = 48
    c = s / 2
    defs = rad("m", [(0, "#8a9096"), (100, "#5a6066")], cx=40, cy=35)
    p = [circle(c, c, 22, "#4d5257", "#3a3e42", 2), circle(c, c, 18, "url(#m)", "#3a3e42", 1.5)]
    for k in range(-2, 3):
        y = c + k * 6
        half = math.sqrt(max(0, 16 ** 2 - (k * 6) ** 2))
        p.append(line(c - half + 2, y, c + half - 2, y, "#474c51", 2))
    p.append(circle(c, c, 4, "#474c51"))
    return svg(s, s, "\n".join(p))


def crosswalk_stripe():
    w, h = 40, 128
    p = [rect(0, 0, w, h, "#f5f5f5", 3), rect(4, 10, 6, 20, "#dcdcdc", 2, extra=' opacity="0.7"'),
         rect(26, 80, 8, 26, "#e0e0e0", 2, extra=' opacity="0.7"')]
    return svg(w, h, "\n".join(p))


# ------------------------------------------------------------------ traffic furniture

def traffic_light(lit):
    w, h = 44, 96
    cols = [("#43e05a", "#1c4d22"), ("#ffd54f", "#5c4a14"), ("#ff5147", "#5a1a17")]
    order = [2, 1, 0]  # red top, yellow, green bottom
    defs = lin("housing", [(0, "#3b4449"), (100, "#1c2124")], vertical=False)
    p = [rect(4, 6, 40, 90, "#000000", 10, extra=' opacity="0.25"'),
         rect(2, 2, 40, 90, "url(#housing)", 10, "#111416", 2)]
    for i, ci in enumerate(order):
        cy = 18 + i * 29
        on, off = cols[ci]
        if ci == lit:
            defs += rad(f"glow{ci}", [(0, "#ffffff"), (35, on), (100, on, 0)])
            p.append(circle(22, cy, 17, f"url(#glow{ci})"))
            p.append(circle(22, cy, 10.5, on, "#111416", 1.5))
            p.append(circle(19, cy - 3, 3.5, "#ffffff", extra=' opacity="0.8"'))
        else:
            p.append(circle(22, cy, 10.5, off, "#111416", 1.5))
            p.append(circle(19, cy - 3, 2.5, "#ffffff", extra=' opacity="0.15"'))
        p.append(path(f"M9,{cy - 9} Q22,{cy - 18} 35,{cy - 9}", "none", "#0d1012", 3))  # visor
    return svg(w, h, "\n".join(p), defs)


def stop_sign():
    s = 128
    c = s / 2
    p = [poly(regular(c + 3, c + 4, 60, 8, math.pi / 8), "#000000", extra=' opacity="0.22"'),
         poly(regular(c, c, 60, 8, math.pi / 8), "#ffffff", "#9e9e9e", 1.5),
         poly(regular(c, c, 54, 8, math.pi / 8), "#e53935"),
         poly(regular(c, c, 48, 8, math.pi / 8), "none", "#ffffff", 2, ' opacity="0.4"')]
    # blocky letters S T O P (shapes, not text)
    y, hh, t = c - 11, 22, 4.5
    x = 22
    # S
    p += [rect(x, y, 16, t, "#fff"), rect(x, y, t, hh / 2, "#fff"), rect(x, y + hh / 2 - t / 2, 16, t, "#fff"),
          rect(x + 16 - t, y + hh / 2, t, hh / 2, "#fff"), rect(x, y + hh - t, 16, t, "#fff")]
    x = 42
    p += [rect(x, y, 18, t, "#fff"), rect(x + 9 - t / 2, y, t, hh, "#fff")]
    x = 64
    p += [rect(x, y, 18, hh, "#fff", 3), rect(x + t, y + t, 18 - 2 * t, hh - 2 * t, "#e53935", 1)]
    x = 86
    p += [rect(x, y, t, hh, "#fff"), rect(x, y, 16, t, "#fff"), rect(x + 16 - t, y, t, hh * 0.55, "#fff"),
          rect(x, y + hh * 0.55 - t, 16, t, "#fff")]
    return svg(s, s, "\n".join(p))


def priority_sign():
    s = 128
    c = s / 2
    p = [poly([(c + 3, 8), (s - 4, c + 4), (c + 3, s), (10, c + 4)], "#000000", extra=' opacity="0.22"'),
         poly([(c, 4), (s - 6, c), (c, s - 6), (6, c)], "#ffffff", "#9e9e9e", 2),
         poly([(c, 22), (s - 24, c), (c, s - 24), (24, c)], "#ffc107", "#2b2b2b", 3)]
    return svg(s, s, "\n".join(p))


def yield_sign():
    s = 128
    p = [poly([(9, 16), (123, 16), (66, 120)], "#000000", extra=' opacity="0.22"'),
         poly([(6, 12), (122, 12), (64, 116)], "#e53935", "#b71c1c", 2),
         poly([(28, 25), (100, 25), (64, 90)], "#ffffff")]
    return svg(s, s, "\n".join(p))


def railway_warning():
    s = 128
    c = s / 2
    p = []
    for rot in (38, -38):
        p.append(f'<g transform="rotate({rot} {c} {c})">' +
                 rect(c - 60 + 3, c - 11 + 4, 120, 22, "#000000", 4, extra=' opacity="0.22"') +
                 rect(c - 60, c - 11, 120, 22, "#e53935", 4, "#8e1b18", 1.5) +
                 rect(c - 56, c - 7, 112, 14, "#ffffff", 2) + "</g>")
    p.append(circle(c, c, 6, "#9e9e9e", "#424242", 1.5))
    return svg(s, s, "\n".join(p))


def railway_signal():
    """The level-crossing signal beside the road: a crossbuck on a post and two lamp housings;
    the lamps themselves (railway_lamp.svg) flash over the housings while a train comes."""
    w, h = 128, 176
    c = w / 2
    p = [rect(c - 5 + 3, 60, 10, 112, "#000000", 3, extra=' opacity="0.22"'),
         rect(c - 5, 56, 10, 114, "#eceff1", 3, "#607d8b", 1.5)]
    for rot in (34, -34):
        p.append(f'<g transform="rotate({rot} {c} 44)">' +
                 rect(c - 58 + 3, 44 - 12 + 4, 116, 24, "#000000", 4, extra=' opacity="0.22"') +
                 rect(c - 58, 44 - 12, 116, 24, "#e53935", 4, "#8e1b18", 2) +
                 rect(c - 53, 44 - 7, 106, 14, "#ffffff", 2) + "</g>")
    p.append(circle(c, 44, 7, "#9e9e9e", "#424242", 1.5))
    # The lamp bar: two black housings with dark red glass.
    p.append(rect(c - 54, 104, 108, 12, "#37474f", 5, "#263238", 1.5))
    for x in (c - 34, c + 34):
        p += [circle(x + 2, 112, 24, "#000000", extra=' opacity="0.22"'),
              circle(x, 110, 24, "#263238", "#101417", 2),
              circle(x, 110, 16, "#5d1a17")]
    return svg(w, h, "\n".join(p))


def railway_lamp():
    """One lit lamp of the crossing signal, with its glow."""
    s = 64
    c = s / 2
    defs = ('<radialGradient id="glow"><stop offset="0%" stop-color="#ff5a4a" stop-opacity="0.85"/>'
            '<stop offset="100%" stop-color="#ff1a00" stop-opacity="0"/></radialGradient>')
    p = [circle(c, c, 31, "url(#glow)"), circle(c, c, 16, "#ff3b2f", "#ffd0c8", 2), circle(c - 5, c - 5, 5, "#ffffff",
                                                                                    extra=' opacity="0.6"')]
    return svg(s, s, "\n".join(p), defs)


# ------------------------------------------------------------------ trains

def locomotive():
    w, h = 88, 400
    defs = "".join([lin("body", [(0, "#a8201b"), (16, "#e53935"), (38, "#ff8a80"), (60, "#e53935"), (100, "#8e1b18")],
                        vertical=False),
                    lin("roof", [(0, "#90a4ae"), (40, "#eceff1"), (100, "#78909c")], vertical=False),
                    lin("glass", [(0, "#3a5670"), (100, "#142230")])])
    p = [rect(6, 10, 80, 386, "#000000", 18, extra=' opacity="0.22"'),
         path("M4,60 Q4,4 44,4 Q84,4 84,60 L84,388 Q84,396 76,396 L12,396 Q4,396 4,388 Z", "url(#body)", "#5e1210", 2),
         # nose stripe
         path("M10,40 Q44,6 78,40 L78,52 Q44,20 10,52 Z", "#ffd54f", "#8a6d00", 1),
         # windscreen
         path("M14,62 Q44,40 74,62 L72,84 L16,84 Z", "url(#glass)", "#1a1a1a", 2),
         path("M22,66 L34,56 L40,56 L28,80 L22,80 Z", "#ffffff", extra=' opacity="0.3"'),
         # roof
         rect(14, 92, 60, 290, "url(#roof)", 6, "#546e7a", 2)]
    for cy in (130, 180, 300, 350):
        p += [circle(44, cy, 16, "#455a64", "#263238", 2),
              line(30, cy, 58, cy, "#90a4ae", 2), line(44, cy - 14, 44, cy + 14, "#90a4ae", 2),
              circle(44, cy, 4, "#cfd8dc")]
    # pantograph
    p += [rect(22, 214, 44, 60, "none", 2, "#37474f", 3),
          line(22, 214, 66, 274, "#37474f", 2.5), line(66, 214, 22, 274, "#37474f", 2.5),
          rect(18, 240, 52, 8, "#263238", 2)]
    for y in (100, 370):
        p.append(rect(18, y, 52, 5, "#b0bec5", 2))
    # headlights
    p += [circle(20, 22, 4.5, "#fff6c8", "#8a7a40", 1), circle(68, 22, 4.5, "#fff6c8", "#8a7a40", 1)]
    p += [rect(36, 392, 16, 8, "#37474f", 2)]  # coupler
    # side yellow lines
    p += [rect(5, 90, 4, 300, "#ffd54f", 1), rect(79, 90, 4, 300, "#ffd54f", 1)]
    return svg(w, h, "\n".join(p), defs)


def wagon():
    w, h = 88, 380
    defs = "".join([lin("body", [(0, "#1f5fa8"), (16, "#1e88e5"), (38, "#90caf9"), (60, "#1e88e5"), (100, "#154a86")],
                        vertical=False),
                    lin("roof", [(0, "#9aa7ae"), (40, "#eceff1"), (100, "#7d8b93")], vertical=False)])
    p = [rect(6, 8, 80, 370, "#000000", 10, extra=' opacity="0.22"'),
         rect(36, 0, 16, 10, "#37474f", 2), rect(36, 370, 16, 10, "#37474f", 2),
         rect(4, 6, 80, 368, "url(#body)", 10, "#0d3461", 2),
         rect(12, 14, 64, 352, "url(#roof)", 6, "#546e7a", 2)]
    for y in range(34, 360, 22):
        p.append(line(14, y, 74, y, "#8d9aa1", 2))
    for cy in (80, 190, 300):
        p += [rect(30, cy - 12, 28, 24, "#455a64", 3, "#263238", 1.5),
              line(34, cy, 54, cy, "#90a4ae", 2)]
    p += [rect(5, 30, 3, 320, "#ffd54f", 1), rect(80, 30, 3, 320, "#ffd54f", 1)]
    return svg(w, h, "\n".join(p), defs)


def rail_track():
    w, h = 128, 128
    rnd = random.Random(3)
    defs = lin("rail", [(0, "#5f6a70"), (45, "#e0e6ea"), (100, "#4a5358")], vertical=False)
    p = [rect(0, 0, w, h, "#9a9184")]
    for _ in range(140):
        x, y = rnd.uniform(3, w - 3), rnd.uniform(3, h - 3)
        p.append(circle(x, y, rnd.uniform(1.2, 2.6), rnd.choice(["#857c70", "#b0a797", "#7a7266", "#a59d90"])))
    for y in (8, 40, 72, 104):
        p.append(rect(6, y + 2, 116, 16, "#000000", 2, extra=' opacity="0.18"'))
        p.append(rect(4, y, 120, 16, "#7a5533", 2, "#4e3420", 1.5))
        p.append(line(10, y + 5, 60, y + 5, "#9a7048", 1.2, ' opacity="0.7"'))
        for x in (34, 94):
            p.append(rect(x - 7, y + 3, 14, 10, "#5a6166", 1.5))
    for x in (34, 94):
        p.append(rect(x - 4, 0, 8, h, "#000000", 0, extra=' opacity="0.2"'))
        p.append(rect(x - 3.5, 0, 7, h, "url(#rail)"))
    return svg(w, h, "\n".join(p), defs)


# ------------------------------------------------------------------ pedestrians

SHIRTS = ["#1e88e5"]


def pedestrian(frame, rot, idle=False, shirt="#1e88e5", hair="#5d4037", skin="#f2c29b"):
    s = 40
    c = 20
    step = {0: 1, 1: 0, 2: -1}[frame] if not idle else 0
    feet = []
    # feet (shoes) forward/back
    lf = -6 * step
    rf = 6 * step
    feet.append(ellipse(c - 4.5, c + lf, 2.8, 4.2, "#37474f"))
    feet.append(ellipse(c + 4.5, c + rf, 2.8, 4.2, "#37474f"))
    # arms swing opposite to the feet
    la = 5 * step
    ra = -5 * step
    arms = [ellipse(c - 10, c + la, 3, 5, shirt, dark(shirt, 0.4), 1),
            ellipse(c + 10, c + ra, 3, 5, shirt, dark(shirt, 0.4), 1),
            circle(c - 10, c + la - 4.5, 2.3, skin), circle(c + 10, c + ra - 4.5, 2.3, skin)]
    if idle:
        arms = [ellipse(c - 10, c + 1, 3, 5, shirt, dark(shirt, 0.4), 1),
                ellipse(c + 10, c + 1, 3, 5, shirt, dark(shirt, 0.4), 1)]
    body = [ellipse(c + 1.5, c + 2.5, 12, 7.5, "#000000", extra=' opacity="0.2"')] + feet + arms + [
        ellipse(c, c + 1, 11, 6.5, shirt, dark(shirt, 0.45), 1.2),
        ellipse(c - 3, c - 0.5, 4, 2, light(shirt, 0.35), extra=' opacity="0.6"'),
        circle(c, c - 1, 6.4, hair, dark(hair, 0.4), 1),
        ellipse(c, c - 6.2, 3.4, 1.9, skin),  # forehead and nose: the face points forward (up)
        circle(c - 2, c - 2.5, 1.8, "#ffffff", extra=' opacity="0.3"'),
    ]
    g = f'<g transform="rotate({rot} {c} {c})">' + "\n".join(body) + "</g>"
    return svg(s, s, g)


def main():
    write("map/tree_1.svg", tree(128, "#4caf50", 6, 1))
    write("map/tree_2.svg", tree(160, "#3f9b45", 8, 2))
    write("map/tree_3.svg", pine(110, "#2e7d4f"))
    write("map/tree_4.svg", tree(112, "#8bc34a", 5, 4))  # light spring tree
    write("map/tree_autumn.svg", tree(128, "#f4a62a", 7, 5))
    write("map/bush.svg", bush())
    write("map/building_1.svg", building(320, 320, "#9ea7ad", "#d6d9db", [
        ac_unit(40, 40), ac_unit(40, 90), skylight(180, 60, 90, 60), vent(250, 250), vent(80, 250, 10),
        hut(150, 200, 60, 70, "#b0b8bd")]))
    write("map/building_2.svg", building(420, 300, "#b57463", "#e1c3b3", [
        water_tank(90, 90, 38), ac_unit(280, 40), ac_unit(340, 40), ac_unit(280, 90), skylight(200, 180, 120, 70),
        vent(60, 230), vent(100, 240, 7)], pattern="tiles"))
    write("map/building_3.svg", building(320, 480, "#7d8f9b", "#c4ccd2", [
        helipad(160, 140, 80), solar(60, 270, 7, 2), ac_unit(60, 400), ac_unit(200, 400), vent(150, 420)]))
    write("map/building_4.svg", building(520, 360, "#b6bfc5", "#8d989f", [
        skylight(60, 60, 80, 240), skylight(380, 60, 80, 240), vent(240, 70, 12), vent(290, 70, 12),
        vent(240, 290, 12), vent(290, 290, 12)], pattern="ribs"))
    write("map/building_5.svg", building(360, 360, "#a89f91", "#e8dccb", [
        garden(40, 40, 160, 130), solar(230, 40, 3, 3), water_tank(270, 270, 32), ac_unit(50, 240),
        ac_unit(110, 240), hut(60, 290, 90, 40, "#c8bda9")]))
    write("map/building_6.svg", building(600, 400, "#c7ccd0", "#5c6b75", [
        skylight(60, 60, 130, 80), skylight(235, 60, 130, 80), skylight(410, 60, 130, 80),
        ac_unit(70, 240), ac_unit(130, 240), ac_unit(190, 240), hut(300, 220, 110, 90, "#aab3b9"),
        solar(440, 220, 3, 3, 28, 38), vent(280, 350, 10), vent(80, 340)]))
    write("map/house_1.svg", house(240, 200, "#d84f3a", "#f3e3cf", seed=1))
    write("map/house_2.svg", house(260, 220, "#546e7a", "#eceff1", dormer=True, seed=2))
    write("map/house_3.svg", house(200, 240, "#8d6e63", "#f5ecd9", chimney=True, seed=4))
    write("map/parking.svg", parking())
    write("map/fountain.svg", fountain())
    write("map/bench.svg", bench())
    write("map/grass_tile.svg", grass_tile())
    write("map/manhole.svg", manhole())
    write("map/crosswalk_stripe.svg", crosswalk_stripe())
    write("map/traffic_light_green.svg", traffic_light(0))
    write("map/traffic_light_yellow.svg", traffic_light(1))
    write("map/traffic_light_red.svg", traffic_light(2))
    write("map/stop_sign.svg", stop_sign())
    write("map/priority_sign.svg", priority_sign())
    write("map/yield_sign.svg", yield_sign())
    write("map/railway_warning.svg", railway_warning())
    write("map/railway_signal.svg", railway_signal())
    write("map/railway_lamp.svg", railway_lamp())
    write("map/train.svg", locomotive())
    write("map/train_wagon.svg", wagon())
    write("map/rail_track.svg", rail_track())
    dirs = {"up": 0, "right": 90, "down": 180, "left": 270}
    for name, rot in dirs.items():
        for fr in range(3):
            write(f"map/ped_{name}_{fr}.svg", pedestrian(fr, rot))
        write(f"map/ped_idle_{name}.svg", pedestrian(1, rot, idle=True))


if __name__ == "__main__":
    main()
