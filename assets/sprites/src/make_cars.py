#!/usr/bin/env python3
"""Writes the car sprites assets/sprites/cars/car_NN_K.svg (and signal_arrows.svg, sensor.svg, boost_trail.svg).

The SVGs are plain hand-tuned shapes; this script only stamps each model's drawing in its paint
colours so that the colour variations of one model share exactly the same shape. Run it from the
repository root:  python3 assets/sprites/src/make_cars.py
Only nanosvg-friendly SVG is written: paths, rects, circles, ellipses, fills/strokes, opacity and
linear gradients with % coordinates.
"""
import os

from common import dark, f, hx, light, mix  # noqa: F401  (shared colour helpers)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cars")



GLASS_TOP = "#2a3f55"
GLASS_BOT = "#142230"
TYRE = "#22282c"
HEAD = "#fff6c8"
TAIL = "#e53935"
BUMPER = "#4a5259"
CHROME = "#dfe6ea"


class Svg:
    def __init__(self, w, h, paint, name):
        self.w, self.h, self.p = w, h, paint
        self.defs = []
        self.body = []
        self.name = name

    def grad_h(self, gid, base, hi=0.55, lo=0.30):
        """Horizontal body gradient: dark flanks, a glossy light band left of centre."""
        self.defs.append(
            f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="100%" y2="0%">'
            f'<stop offset="0%" stop-color="{dark(base, lo)}"/>'
            f'<stop offset="14%" stop-color="{base}"/>'
            f'<stop offset="36%" stop-color="{light(base, hi)}"/>'
            f'<stop offset="58%" stop-color="{base}"/>'
            f'<stop offset="88%" stop-color="{dark(base, lo * 0.5)}"/>'
            f'<stop offset="100%" stop-color="{dark(base, lo)}"/>'
            f'</linearGradient>')
        return f"url(#{gid})"

    def grad_v(self, gid, top, bot):
        self.defs.append(
            f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0%" stop-color="{top}"/><stop offset="100%" stop-color="{bot}"/>'
            f'</linearGradient>')
        return f"url(#{gid})"

    def add(self, s):
        self.body.append(s)

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n'
                f'<defs>{"".join(self.defs)}</defs>\n' + "\n".join(self.body) + "\n</svg>\n")


def rr(x, y, w, h, r, fill, stroke=None, sw=1.5, extra=""):
    s = f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" ry="{f(r)}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}"'
    return s + f"{extra}/>"


def body_path(cx, y0, y1, wf, wm, wb, rf, rb, bulge=2.0):
    """Car body outline: front width wf at y0, max width wm at the middle, rear width wb at y1,
    corner radii rf (front) and rb (rear)."""
    L, R = cx - wm / 2, cx + wm / 2
    fl, fr = cx - wf / 2, cx + wf / 2
    bl, br = cx - wb / 2, cx + wb / 2
    ym = (y0 + y1) / 2
    return (f"M{f(fl + rf)},{f(y0)} Q{f(cx)},{f(y0 - bulge)} {f(fr - rf)},{f(y0)} "
            f"Q{f(fr)},{f(y0)} {f(fr + (R - fr) * 0.6)},{f(y0 + rf)} "
            f"Q{f(R)},{f(y0 + rf * 2)} {f(R)},{f(y0 + rf * 3)} "
            f"L{f(R)},{f(y1 - rb * 3)} Q{f(R)},{f(y1 - rb * 2)} {f(br + (R - br) * 0.6)},{f(y1 - rb)} "
            f"Q{f(br)},{f(y1)} {f(br - rb)},{f(y1)} "
            f"Q{f(cx)},{f(y1 + bulge)} {f(bl + rb)},{f(y1)} "
            f"Q{f(bl)},{f(y1)} {f(bl - (bl - L) * 0.6)},{f(y1 - rb)} "
            f"Q{f(L)},{f(y1 - rb * 2)} {f(L)},{f(y1 - rb * 3)} "
            f"L{f(L)},{f(y0 + rf * 3)} Q{f(L)},{f(y0 + rf * 2)} {f(fl - (fl - L) * 0.6)},{f(y0 + rf)} "
            f"Q{f(fl)},{f(y0)} {f(fl + rf)},{f(y0)} Z")


def glass_path(cx, yt, yb, wt, wm, wb, ym=None, ct=3.0, cb=2.0):
    """Greenhouse (windscreen + side glass + rear window) as one rounded shape."""
    if ym is None:
        ym = (yt + yb) / 2
    return (f"M{f(cx - wt / 2)},{f(yt + 2)} Q{f(cx)},{f(yt - ct)} {f(cx + wt / 2)},{f(yt + 2)} "
            f"Q{f(cx + wm / 2)},{f(yt + (ym - yt) * 0.3)} {f(cx + wm / 2)},{f(ym)} "
            f"Q{f(cx + wm / 2)},{f(yb - (yb - ym) * 0.3)} {f(cx + wb / 2)},{f(yb - 2)} "
            f"Q{f(cx)},{f(yb + cb)} {f(cx - wb / 2)},{f(yb - 2)} "
            f"Q{f(cx - wm / 2)},{f(yb - (yb - ym) * 0.3)} {f(cx - wm / 2)},{f(ym)} "
            f"Q{f(cx - wm / 2)},{f(yt + (ym - yt) * 0.3)} {f(cx - wt / 2)},{f(yt + 2)} Z")


def wheels(s, cx, half, ys, ww=7, wh=18):
    for y in ys:
        for side in (-1, 1):
            x = cx + side * half - ww / 2
            s.add(rr(x, y - wh / 2, ww, wh, 2.5, TYRE))


def mirrors(s, cx, half, y, paint, out=5):
    for side in (-1, 1):
        x = cx + side * (half + out / 2 - 1)
        s.add(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(out / 2 + 1)}" ry="3.2" fill="{paint}" '
              f'stroke="{dark(paint, 0.55)}" stroke-width="1.2"/>')


def headlights(s, cx, half, y, w=11, h=5, color=HEAD):
    for side in (-1, 1):
        x = cx + side * (half - w / 2 - 2) - w / 2
        s.add(rr(x, y, w, h, 2.2, color, "#8a7a40", 1))
        s.add(rr(x + 1.5, y + 1, w * 0.4, h * 0.35, 1, "#ffffff", extra=' opacity="0.9"'))


def taillights(s, cx, half, y, w=11, h=4.5):
    for side in (-1, 1):
        x = cx + side * (half - w / 2 - 2) - w / 2
        s.add(rr(x, y, w, h, 1.8, TAIL, "#7f1010", 1))
        s.add(rr(x + 1.5, y + 0.8, w * 0.45, h * 0.3, 1, "#ff9a9a", extra=' opacity="0.9"'))


def reflection(s, cx, yt, wt, h):
    """Two light streaks across the windscreen."""
    x0 = cx - wt / 2 + 4
    s.add(f'<path d="M{f(x0 + 6)},{f(yt + 2)} L{f(x0 + 14)},{f(yt + 2)} L{f(x0 + 5)},{f(yt + h)} '
          f'L{f(x0 - 1)},{f(yt + h)} Z" fill="#ffffff" opacity="0.38"/>')
    s.add(f'<path d="M{f(x0 + 17)},{f(yt + 2)} L{f(x0 + 20)},{f(yt + 2)} L{f(x0 + 12)},{f(yt + h)} '
          f'L{f(x0 + 9)},{f(yt + h)} Z" fill="#ffffff" opacity="0.25"/>')


def gloss(s, x, y, w, h, op=0.30):
    s.add(f'<path d="M{f(x)},{f(y + h)} Q{f(x)},{f(y)} {f(x + w)},{f(y)} Q{f(x + w * 0.35)},{f(y + h * 0.3)} '
          f'{f(x + w * 0.15)},{f(y + h)} Z" fill="#ffffff" opacity="{op}"/>')


def sedan_like(s, p, W, H, *, hood, ws, roof_t, roof_b, rw, trunk, body_w, cab_w, roof_w,
               rf=5, rb=5, wheel_y=None, roof_fill=None, sw=1.6, band=None):
    """Generic passenger car. hood: y where the windscreen starts; ws: width there; roof_t/roof_b:
    roof extent; rw: y where the rear window ends; trunk unused (kept for clarity)."""
    cx = W / 2
    half = body_w / 2
    y0, y1 = 3, H - 3
    if wheel_y is None:
        wheel_y = (y0 + (hood - y0) * 0.55 + 6, y1 - (y1 - rw) * 0.45 - 6)
    wheels(s, cx, half - 1.5, wheel_y)
    g = s.grad_h("paint", p)
    s.add(f'<path d="{body_path(cx, y0, y1, body_w - 10, body_w, body_w - 8, rf, rb)}" fill="{g}" '
          f'stroke="{dark(p, 0.5)}" stroke-width="{sw}" stroke-linejoin="round"/>')
    if band:  # (y_from, y_to, colour): a two-tone door section across the straight flanks
        bg = s.grad_h("band", band[2], hi=0.6, lo=0.12)
        s.add(rr(cx - half + 0.8, band[0], body_w - 1.6, band[1] - band[0], 0, bg))
        for yy in band[:2]:
            s.add(f'<line x1="{f(cx - half)}" y1="{f(yy)}" x2="{f(cx + half)}" y2="{f(yy)}" stroke="{dark(p, 0.5)}" stroke-width="1.1"/>')
    mirrors(s, cx, half, hood + 5, p)
    # hood crease lines
    s.add(f'<path d="M{f(cx - ws * 0.28)},{f(hood - 2)} Q{f(cx - ws * 0.3)},{f((y0 + hood) / 2)} {f(cx - ws * 0.22)},{f(y0 + 8)}" '
          f'fill="none" stroke="{dark(p, 0.18)}" stroke-width="1.1" opacity="0.8"/>')
    s.add(f'<path d="M{f(cx + ws * 0.28)},{f(hood - 2)} Q{f(cx + ws * 0.3)},{f((y0 + hood) / 2)} {f(cx + ws * 0.22)},{f(y0 + 8)}" '
          f'fill="none" stroke="{dark(p, 0.18)}" stroke-width="1.1" opacity="0.8"/>')
    gl = s.grad_v("glass", GLASS_TOP, GLASS_BOT)
    s.add(f'<path d="{glass_path(cx, hood, rw, ws, cab_w, ws - 6, (roof_t + roof_b) / 2)}" fill="{gl}" '
          f'stroke="{dark(p, 0.55)}" stroke-width="1.2"/>')
    reflection(s, cx, hood, ws, roof_t - hood)
    rg = roof_fill or s.grad_h("roof", light(p, 0.12), hi=0.45, lo=0.2)
    s.add(rr(cx - roof_w / 2, roof_t, roof_w, roof_b - roof_t, 5, rg, dark(p, 0.4), 1.1))
    gloss(s, cx - roof_w / 2 + 2, roof_t + 2, roof_w * 0.45, (roof_b - roof_t) * 0.5, 0.28)
    # door gaps (pillars over the side glass)
    ymid = (roof_t + roof_b) / 2
    for side in (-1, 1):
        x_in = cx + side * roof_w / 2
        x_out = cx + side * (cab_w / 2 + 0.8)
        s.add(f'<line x1="{f(x_in)}" y1="{f(ymid)}" x2="{f(x_out)}" y2="{f(ymid)}" stroke="{p}" stroke-width="2.4"/>')
    headlights(s, cx, half - 1, y0 + 2)
    taillights(s, cx, half - 1, y1 - 6.5)
    # bumpers
    s.add(rr(cx - body_w * 0.22, y0 - 0.6, body_w * 0.44, 3, 1.5, BUMPER))
    s.add(rr(cx - body_w * 0.25, y1 - 2.4, body_w * 0.5, 3, 1.5, BUMPER))
    gloss(s, cx - half + 6, y0 + 8, body_w * 0.22, hood - y0 - 14, 0.22)
    return cx, half


# ---------------------------------------------------------------- models

def car_01(p):  # small hatchback (starter)
    W, H = 66, 120
    s = Svg(W, H, p, "car_01")
    cx, half = sedan_like(s, p, W, H, hood=32, ws=48, roof_t=48, roof_b=94, rw=108, trunk=0,
                          body_w=58, cab_w=53, roof_w=42, rf=8, rb=8, wheel_y=(24, 96))
    # roof spoiler at the back edge of the roof, hatch handle
    s.add(rr(cx - 19, 92, 38, 4, 2, dark(p, 0.3)))
    s.add(rr(cx - 6, 110, 12, 2, 1, dark(p, 0.35)))
    return s


def car_02(p):  # sedan
    W, H = 70, 140
    s = Svg(W, H, p, "car_02")
    cx, half = sedan_like(s, p, W, H, hood=44, ws=50, roof_t=62, roof_b=96, rw=110, trunk=0,
                          body_w=60, cab_w=55, roof_w=44, wheel_y=(30, 108))
    # trunk lid line
    s.add(f'<path d="M{f(cx - 20)},{f(116)} Q{f(cx)},{f(113)} {f(cx + 20)},{f(116)}" fill="none" '
          f'stroke="{dark(p, 0.25)}" stroke-width="1.1"/>')
    return s


def car_03(p):  # compact sedan (starter)
    W, H = 68, 132
    s = Svg(W, H, p, "car_03")
    cx, half = sedan_like(s, p, W, H, hood=40, ws=48, roof_t=57, roof_b=90, rw=104, trunk=0,
                          body_w=58, cab_w=53, roof_w=42, rf=6, rb=6, wheel_y=(28, 102))
    s.add(f'<path d="M{f(cx - 18)},{f(110)} Q{f(cx)},{f(107)} {f(cx + 18)},{f(110)}" fill="none" '
          f'stroke="{dark(p, 0.25)}" stroke-width="1.1"/>')
    return s


def car_04(p):  # taxi: sedan with a roof sign and a checker band
    W, H = 70, 140
    s = Svg(W, H, p, "car_04")
    cx, half = sedan_like(s, p, W, H, hood=44, ws=50, roof_t=62, roof_b=96, rw=110, trunk=0,
                          body_w=60, cab_w=55, roof_w=44, wheel_y=(30, 108))
    # checker band across the roof's rear
    for i in range(8):
        x = cx - 20 + i * 5
        s.add(f'<rect x="{f(x)}" y="88" width="5" height="3" fill="{"#222" if i % 2 == 0 else "#fafafa"}"/>')
        s.add(f'<rect x="{f(x)}" y="91" width="5" height="3" fill="{"#fafafa" if i % 2 == 0 else "#222"}"/>')
    # roof sign
    s.add(rr(cx - 12, 70, 24, 11, 3, "#fff3b0", "#6d5a12", 1.3))
    s.add(rr(cx - 9, 72, 18, 3, 1.5, "#ffffff", extra=' opacity="0.9"'))
    s.add(rr(cx - 9, 76.5, 18, 2.5, 1.2, "#ffb300"))
    s.add(f'<path d="M{f(cx - 20)},116 Q{f(cx)},113 {f(cx + 20)},116" fill="none" stroke="{dark(p, 0.25)}" stroke-width="1.1"/>')
    return s


def car_05(p):  # pickup
    W, H = 74, 150
    s = Svg(W, H, p, "car_05")
    cx = W / 2
    bw = 64
    half = bw / 2
    y0, y1 = 3, H - 3
    wheels(s, cx, half - 1.5, (32, 120), ww=8, wh=20)
    g = s.grad_h("paint", p)
    s.add(f'<path d="{body_path(cx, y0, y1, bw - 10, bw, bw - 2, 6, 3)}" fill="{g}" '
          f'stroke="{dark(p, 0.5)}" stroke-width="1.6" stroke-linejoin="round"/>')
    mirrors(s, cx, half, 50, p)
    gl = s.grad_v("glass", GLASS_TOP, GLASS_BOT)
    s.add(f'<path d="{glass_path(cx, 44, 84, 52, 58, 54, 66)}" fill="{gl}" stroke="{dark(p, 0.55)}" stroke-width="1.2"/>')
    reflection(s, cx, 44, 52, 14)
    rg = s.grad_h("roof", light(p, 0.12), hi=0.45, lo=0.2)
    s.add(rr(cx - 23, 58, 46, 22, 4, rg, dark(p, 0.4), 1.1))
    gloss(s, cx - 21, 60, 20, 10, 0.28)
    # hood lines
    for side in (-1, 1):
        s.add(f'<line x1="{f(cx + side * 14)}" y1="12" x2="{f(cx + side * 15)}" y2="40" stroke="{dark(p, 0.2)}" stroke-width="1.2"/>')
    # bed
    s.add(rr(cx - 27, 88, 54, 54, 3, dark(p, 0.15), dark(p, 0.5), 1.3))
    s.add(rr(cx - 23, 91, 46, 47, 2, "#3b4248", "#2a3035", 1))
    for i in range(5):
        x = cx - 18 + i * 9
        s.add(f'<line x1="{f(x)}" y1="93" x2="{f(x)}" y2="136" stroke="#596168" stroke-width="2"/>')
    s.add(rr(cx - 26, 139, 52, 4, 1.5, dark(p, 0.25)))
    headlights(s, cx, half - 1, y0 + 2, w=12)
    taillights(s, cx, half, y1 - 7, w=7, h=5)
    s.add(rr(cx - 16, y0 - 0.6, 32, 3, 1.5, BUMPER))
    s.add(rr(cx - 22, y1 - 2, 44, 3.5, 1.5, BUMPER))
    gloss(s, cx - half + 6, 10, 14, 30, 0.22)
    return s


def car_06(p):  # police-looking car: two-tone with a light bar (no text)
    W, H = 70, 142
    s = Svg(W, H, p, "car_06")
    white = "#f4f6f8"
    cx, half = sedan_like(s, p, W, H, hood=44, ws=50, roof_t=62, roof_b=98, rw=112, trunk=0,
                          body_w=60, cab_w=55, roof_w=44, wheel_y=(30, 110),
                          band=(52, 108, white))
    # white roof over the painted one
    wg = s.grad_h("roofw", white, hi=0.6, lo=0.12)
    s.add(rr(cx - 22, 62, 44, 36, 5, wg, "#8a949c", 1.1))
    # light bar
    s.add(rr(cx - 19, 74, 38, 9, 3, "#2b2f33"))
    s.add(rr(cx - 17.5, 75.5, 16, 6, 2, "#e53935"))
    s.add(rr(cx + 1.5, 75.5, 16, 6, 2, "#1e88e5"))
    s.add(rr(cx - 15, 76.3, 6, 2, 1, "#ffb3b0", extra=' opacity="0.9"'))
    s.add(rr(cx + 4, 76.3, 6, 2, 1, "#a8d4ff", extra=' opacity="0.9"'))
    # push bar
    s.add(rr(cx - 15, 0.5, 30, 3.5, 1.5, "#2b2f33"))
    s.add(f'<path d="M{f(cx - 20)},118 Q{f(cx)},115 {f(cx + 20)},118" fill="none" stroke="{dark(p, 0.25)}" stroke-width="1.1"/>')
    return s


def car_07(p):  # SUV: boxy, roof rails, spare wheel
    W, H = 76, 146
    s = Svg(W, H, p, "car_07")
    cx = W / 2
    bw = 64
    half = bw / 2
    y0, y1 = 4, H - 5
    wheels(s, cx, half - 1.5, (32, 114), ww=9, wh=21)
    g = s.grad_h("paint", p)
    s.add(f'<path d="{body_path(cx, y0, y1, bw - 8, bw, bw - 4, 5, 4, 1.5)}" fill="{g}" '
          f'stroke="{dark(p, 0.5)}" stroke-width="1.7" stroke-linejoin="round"/>')
    mirrors(s, cx, half, 46, p, out=6)
    gl = s.grad_v("glass", GLASS_TOP, GLASS_BOT)
    s.add(f'<path d="{glass_path(cx, 40, 132, 54, 60, 54, 86, ct=2, cb=1)}" fill="{gl}" stroke="{dark(p, 0.55)}" stroke-width="1.2"/>')
    reflection(s, cx, 40, 54, 16)
    rg = s.grad_h("roof", light(p, 0.1), hi=0.45, lo=0.2)
    s.add(rr(cx - 25, 56, 50, 70, 5, rg, dark(p, 0.4), 1.1))
    gloss(s, cx - 23, 58, 22, 26, 0.26)
    # roof rails and cross bars
    for side in (-1, 1):
        s.add(rr(cx + side * 20 - 1.8, 60, 3.6, 62, 1.8, "#3a4046"))
    for y in (72, 108):
        s.add(rr(cx - 21, y, 42, 3, 1.5, "#596168"))
    for side in (-1, 1):
        s.add(f'<line x1="{f(cx + side * 25)}" y1="91" x2="{f(cx + side * 30.5)}" y2="91" stroke="{p}" stroke-width="2.4"/>')
    # hood: grille bulge and lines
    for side in (-1, 1):
        s.add(f'<line x1="{f(cx + side * 15)}" y1="10" x2="{f(cx + side * 16)}" y2="37" stroke="{dark(p, 0.2)}" stroke-width="1.3"/>')
    headlights(s, cx, half - 1, y0 + 2, w=12, h=5.5)
    taillights(s, cx, half, y1 - 8, w=6, h=7)
    s.add(rr(cx - 22, y0 - 1.5, 44, 4, 2, BUMPER))
    s.add(rr(cx - 24, y1 - 2, 48, 4.5, 2, BUMPER))
    # spare wheel on the tailgate
    s.add(f'<ellipse cx="{f(cx)}" cy="{f(y1 + 0.5)}" rx="11" ry="3.8" fill="{TYRE}"/>')
    s.add(f'<ellipse cx="{f(cx)}" cy="{f(y1 + 0.5)}" rx="6" ry="1.8" fill="#777f86"/>')
    gloss(s, cx - half + 6, 10, 14, 26, 0.22)
    return s


def car_08(p):  # delivery truck: cab and box body
    W, H = 82, 188
    s = Svg(W, H, p, "car_08")
    cx = W / 2
    bw = 66
    half = bw / 2
    wheels(s, cx, half - 1, (30, 136, 160), ww=9, wh=20)
    # cab
    g = s.grad_h("paint", p)
    s.add(f'<path d="{body_path(cx, 3, 56, bw - 8, bw, bw, 5, 2, 1.5)}" fill="{g}" '
          f'stroke="{dark(p, 0.5)}" stroke-width="1.7" stroke-linejoin="round"/>')
    mirrors(s, cx, half, 30, p, out=7)
    gl = s.grad_v("glass", GLASS_TOP, GLASS_BOT)
    s.add(f'<path d="{glass_path(cx, 18, 40, 56, 60, 58, 30, ct=2, cb=1)}" fill="{gl}" stroke="{dark(p, 0.55)}" stroke-width="1.2"/>')
    reflection(s, cx, 18, 56, 14)
    rg = s.grad_h("roof", light(p, 0.12), hi=0.45, lo=0.2)
    s.add(rr(cx - 27, 31, 54, 23, 4, rg, dark(p, 0.4), 1.1))
    s.add(rr(cx - 16, 36, 32, 12, 4, dark(p, 0.15), dark(p, 0.4), 1))  # air deflector
    headlights(s, cx, half - 1, 5, w=12, h=5)
    s.add(rr(cx - 24, 1.5, 48, 3.5, 1.5, BUMPER))
    # box body
    box = "#f3f5f7"
    bg = s.grad_h("box", box, hi=0.7, lo=0.18)
    s.add(rr(cx - 35, 58, 70, 126, 3, bg, "#7b858d", 1.7))
    for i in range(1, 8):
        y = 58 + i * 15.75
        s.add(f'<line x1="{f(cx - 33)}" y1="{f(y)}" x2="{f(cx + 33)}" y2="{f(y)}" stroke="#c7cdd2" stroke-width="1.4"/>')
    # painted stripe (company colour) along the roof of the box
    s.add(rr(cx - 35, 78, 70, 14, 0, p, extra=' opacity="0.95"'))
    s.add(rr(cx - 35, 92, 70, 4, 0, dark(p, 0.25)))
    s.add(f'<circle cx="{f(cx)}" cy="130" r="12" fill="{p}" opacity="0.9"/>')
    s.add(rr(cx - 6.5, 123.5, 13, 13, 1.5, "#d7a86e", "#7a5324", 1))
    s.add(rr(cx - 1.2, 123.5, 2.4, 13, 0, "#f5e6c8"))
    taillights(s, cx, 35, 180, w=8, h=4.5)
    s.add(rr(cx - 20, 183, 40, 3.5, 1.5, BUMPER))
    return s


def car_09(p):  # sports car: long hood, small cabin, rear wing, stripes
    W, H = 72, 140
    s = Svg(W, H, p, "car_09")
    cx = W / 2
    bw = 64
    half = bw / 2
    y0, y1 = 3, H - 4
    wheels(s, cx, half - 2, (30, 108), ww=9, wh=22)
    g = s.grad_h("paint", p, hi=0.65)
    # wider haunches: custom outline
    d = (f"M{f(cx - 18)},{f(y0)} Q{f(cx)},{f(y0 - 2)} {f(cx + 18)},{f(y0)} "
         f"Q{f(cx + 28)},{f(y0 + 2)} {f(cx + 30)},{f(y0 + 14)} L{f(cx + 30)},{f(40)} "
         f"Q{f(cx + 27)},{f(64)} {f(cx + 29)},{f(84)} Q{f(cx + 33)},{f(100)} {f(cx + 31)},{f(118)} "
         f"Q{f(cx + 30)},{f(y1)} {f(cx + 18)},{f(y1)} L{f(cx - 18)},{f(y1)} "
         f"Q{f(cx - 30)},{f(y1)} {f(cx - 31)},{f(118)} Q{f(cx - 33)},{f(100)} {f(cx - 29)},{f(84)} "
         f"Q{f(cx - 27)},{f(64)} {f(cx - 30)},{f(40)} L{f(cx - 30)},{f(y0 + 14)} "
         f"Q{f(cx - 28)},{f(y0 + 2)} {f(cx - 18)},{f(y0)} Z")
    s.add(f'<path d="{d}" fill="{g}" stroke="{dark(p, 0.5)}" stroke-width="1.6" stroke-linejoin="round"/>')
    mirrors(s, cx, 27, 62, p, out=6)
    # racing stripes
    stripe = "#ffffff" if sum(hx(p)) < 560 else "#263238"
    for side in (-1, 1):
        s.add(rr(cx + side * 5.5 - 3, y0 + 1, 6, y1 - y0 - 2, 1, stripe, extra=' opacity="0.85"'))
    # hood vents
    for side in (-1, 1):
        for k in range(3):
            x = cx + side * (15 + k * 3.2) - 1
            s.add(rr(x, 28, 2, 12, 1, dark(p, 0.5)))
    gl = s.grad_v("glass", GLASS_TOP, GLASS_BOT)
    s.add(f'<path d="{glass_path(cx, 54, 102, 44, 46, 34, 76)}" fill="{gl}" stroke="{dark(p, 0.55)}" stroke-width="1.2"/>')
    reflection(s, cx, 54, 44, 14)
    rg = s.grad_h("roof", light(p, 0.1), hi=0.5, lo=0.2)
    s.add(rr(cx - 17, 68, 34, 24, 5, rg, dark(p, 0.4), 1.1))
    for side in (-1, 1):
        s.add(rr(cx + side * 5.5 - 3, 68.5, 6, 23, 1, stripe, extra=' opacity="0.85"'))
    # engine cover slats behind the cabin
    for k in range(4):
        s.add(rr(cx - 12, 106 + k * 4, 24, 1.8, 0.9, dark(p, 0.45)))
    # rear wing
    s.add(rr(cx - 30, 124, 60, 7, 2.5, dark(p, 0.35), dark(p, 0.6), 1.2))
    s.add(rr(cx - 28, 125, 56, 2, 1, light(p, 0.3), extra=' opacity="0.8"'))
    # sleek headlights
    for side in (-1, 1):
        x = cx + side * 21
        s.add(f'<path d="M{f(x - 7 * side)},{f(y0 + 3)} L{f(x + 6 * side)},{f(y0 + 5)} L{f(x + 6 * side)},{f(y0 + 9)} '
              f'L{f(x - 5 * side)},{f(y0 + 7)} Z" fill="{HEAD}" stroke="#8a7a40" stroke-width="1"/>')
    taillights(s, cx, half - 3, y1 - 5, w=12, h=3.5)
    s.add(rr(cx - 14, y0 + 0.5, 28, 3, 1.5, "#2b2f33"))
    s.add(rr(cx - 18, y1 - 1.5, 36, 3, 1.5, "#2b2f33"))
    gloss(s, cx - 27, 12, 12, 30, 0.25)
    return s


def car_10(p):  # small van (starter)
    W, H = 70, 136
    s = Svg(W, H, p, "car_10")
    cx = W / 2
    bw = 60
    half = bw / 2
    y0, y1 = 3, H - 3
    wheels(s, cx, half - 1.5, (24, 110), ww=8, wh=19)
    g = s.grad_h("paint", p)
    s.add(f'<path d="{body_path(cx, y0, y1, bw - 12, bw, bw - 2, 6, 3, 2)}" fill="{g}" '
          f'stroke="{dark(p, 0.5)}" stroke-width="1.6" stroke-linejoin="round"/>')
    mirrors(s, cx, half, 28, p, out=6)
    gl = s.grad_v("glass", GLASS_TOP, GLASS_BOT)
    s.add(f'<path d="{glass_path(cx, 22, 44, 50, 56, 54, 34, ct=3, cb=1)}" fill="{gl}" stroke="{dark(p, 0.55)}" stroke-width="1.2"/>')
    reflection(s, cx, 22, 50, 14)
    rg = s.grad_h("roof", light(p, 0.1), hi=0.45, lo=0.2)
    s.add(rr(cx - 26, 36, 52, 92, 5, rg, dark(p, 0.4), 1.2))
    gloss(s, cx - 24, 38, 22, 30, 0.26)
    for k in range(5):
        y = 52 + k * 15
        s.add(rr(cx - 20, y, 40, 2.2, 1.1, dark(p, 0.18), extra=' opacity="0.8"'))
    # rear door split
    s.add(f'<line x1="{f(cx)}" y1="124" x2="{f(cx)}" y2="{f(y1)}" stroke="{dark(p, 0.45)}" stroke-width="1.2"/>')
    headlights(s, cx, half - 1, y0 + 2, w=11, h=5)
    taillights(s, cx, half, y1 - 9, w=5, h=7)
    s.add(rr(cx - 19, y0 - 0.6, 38, 3, 1.5, BUMPER))
    s.add(rr(cx - 22, y1 - 2, 44, 3.5, 1.5, BUMPER))
    return s


def car_11(p):  # luxury limousine
    W, H = 74, 182
    s = Svg(W, H, p, "car_11")
    cx = W / 2
    bw = 62
    half = bw / 2
    y0, y1 = 3, H - 3
    wheels(s, cx, half - 1.5, (34, 148), ww=8, wh=21)
    g = s.grad_h("paint", p, hi=0.6)
    s.add(f'<path d="{body_path(cx, y0, y1, bw - 12, bw, bw - 10, 6, 6)}" fill="{g}" '
          f'stroke="{dark(p, 0.55)}" stroke-width="1.6" stroke-linejoin="round"/>')
    mirrors(s, cx, half, 56, p)
    # chrome waist lines
    for side in (-1, 1):
        s.add(f'<line x1="{f(cx + side * 28)}" y1="24" x2="{f(cx + side * 28)}" y2="160" stroke="{CHROME}" stroke-width="1.2" opacity="0.9"/>')
    for side in (-1, 1):
        s.add(f'<line x1="{f(cx + side * 12)}" y1="10" x2="{f(cx + side * 14)}" y2="44" stroke="{dark(p, 0.25)}" stroke-width="1.1"/>')
    s.add(rr(cx - 9, y0 + 1, 18, 4, 1.5, CHROME, "#8b959c", 0.8))  # grille
    s.add(f'<circle cx="{f(cx)}" cy="14" r="2.4" fill="{CHROME}" stroke="#8b959c" stroke-width="0.8"/>')
    gl = s.grad_v("glass", GLASS_TOP, GLASS_BOT)
    s.add(f'<path d="{glass_path(cx, 50, 150, 50, 56, 44, 100)}" fill="{gl}" stroke="{dark(p, 0.55)}" stroke-width="1.2"/>')
    reflection(s, cx, 50, 50, 16)
    rg = s.grad_h("roof", light(p, 0.1), hi=0.5, lo=0.2)
    s.add(rr(cx - 22, 66, 44, 72, 5, rg, dark(p, 0.4), 1.1))
    gloss(s, cx - 20, 68, 18, 30, 0.26)
    # sunroof
    s.add(rr(cx - 13, 86, 26, 22, 3, gl, "#0d161e", 1))
    s.add(f'<path d="M{f(cx - 10)},{f(106)} L{f(cx - 4)},{f(88)} L{f(cx)},{f(88)} L{f(cx - 6)},{f(106)} Z" fill="#ffffff" opacity="0.3"/>')
    for y in (82, 118):
        for side in (-1, 1):
            s.add(f'<line x1="{f(cx + side * 22)}" y1="{y}" x2="{f(cx + side * 28.5)}" y2="{y}" stroke="{p}" stroke-width="2.4"/>')
    headlights(s, cx, half - 1, y0 + 2, w=10, h=4.5)
    taillights(s, cx, half - 2, y1 - 6, w=10, h=4)
    s.add(rr(cx - 15, y1 - 2.5, 30, 3, 1.5, CHROME, "#8b959c", 0.8))
    s.add(f'<path d="M{f(cx - 22)},164 Q{f(cx)},161 {f(cx + 22)},164" fill="none" stroke="{dark(p, 0.3)}" stroke-width="1.1"/>')
    gloss(s, cx - half + 6, 12, 14, 34, 0.22)
    return s


def car_12(p):  # race car (open wheels, wings, driver helmet)
    W, H = 76, 150
    s = Svg(W, H, p, "car_12")
    cx = W / 2
    # tyres (exposed)
    for y in (30, 118):
        for side in (-1, 1):
            x = cx + side * 28 - 7
            s.add(rr(x, y - 13, 14, 26, 4, TYRE, "#0e1113", 1))
            s.add(rr(x + 2, y - 11, 3, 22, 1.5, "#4b555c", extra=' opacity="0.8"'))
    # suspension arms
    for y in (30, 118):
        s.add(f'<line x1="{f(cx - 24)}" y1="{y - 4}" x2="{f(cx + 24)}" y2="{y - 4}" stroke="#30363b" stroke-width="2"/>')
        s.add(f'<line x1="{f(cx - 24)}" y1="{y + 4}" x2="{f(cx + 24)}" y2="{y + 4}" stroke="#30363b" stroke-width="2"/>')
    g = s.grad_h("paint", p, hi=0.6)
    # front wing
    s.add(rr(cx - 34, 3, 68, 9, 3, g, dark(p, 0.55), 1.4))
    s.add(rr(cx - 34, 10, 8, 8, 2, dark(p, 0.3)))
    s.add(rr(cx + 26, 10, 8, 8, 2, dark(p, 0.3)))
    # body: narrow nose widening to side pods
    d = (f"M{f(cx - 5)},8 L{f(cx + 5)},8 L{f(cx + 9)},46 Q{f(cx + 20)},56 {f(cx + 20)},70 "
         f"L{f(cx + 20)},100 Q{f(cx + 20)},112 {f(cx + 12)},118 L{f(cx + 10)},134 L{f(cx - 10)},134 "
         f"L{f(cx - 12)},118 Q{f(cx - 20)},112 {f(cx - 20)},100 L{f(cx - 20)},70 Q{f(cx - 20)},56 {f(cx - 9)},46 Z")
    s.add(f'<path d="{d}" fill="{g}" stroke="{dark(p, 0.55)}" stroke-width="1.5" stroke-linejoin="round"/>')
    # nose stripe and roundel (no text)
    s.add(f'<path d="M{f(cx - 2)},9 L{f(cx + 2)},9 L{f(cx + 4)},46 L{f(cx - 4)},46 Z" fill="#ffffff" opacity="0.85"/>')
    s.add(f'<circle cx="{f(cx)}" cy="38" r="5" fill="#ffffff" stroke="{dark(p, 0.5)}" stroke-width="1"/>')
    s.add(f'<circle cx="{f(cx)}" cy="38" r="2.2" fill="{dark(p, 0.2)}"/>')
    # side pod intakes
    for side in (-1, 1):
        s.add(rr(cx + side * 15 - 3, 64, 6, 10, 2, "#1e2428"))
    # cockpit and helmet
    s.add(f'<ellipse cx="{f(cx)}" cy="76" rx="8.5" ry="14" fill="#1b2126" stroke="{dark(p, 0.6)}" stroke-width="1.2"/>')
    s.add(f'<circle cx="{f(cx)}" cy="74" r="6.5" fill="#ffb300" stroke="#8a5a00" stroke-width="1.2"/>')
    s.add(f'<path d="M{f(cx - 5)},71 Q{f(cx)},67 {f(cx + 5)},71 L{f(cx + 4)},73 Q{f(cx)},70 {f(cx - 4)},73 Z" fill="#263238"/>')
    s.add(f'<circle cx="{f(cx - 2.5)}" cy="{72}" r="1.6" fill="#ffffff" opacity="0.7"/>')
    # engine cover
    s.add(f'<path d="M{f(cx - 6)},92 L{f(cx + 6)},92 L{f(cx + 4)},130 L{f(cx - 4)},130 Z" fill="{dark(p, 0.25)}"/>')
    gloss(s, cx - 18, 58, 8, 40, 0.3)
    # rear wing
    s.add(rr(cx - 30, 134, 60, 11, 3, dark(p, 0.3), dark(p, 0.6), 1.4))
    s.add(rr(cx - 28, 135.5, 56, 3, 1.5, light(p, 0.35), extra=' opacity="0.85"'))
    s.add(rr(cx - 3, 145, 6, 3, 1, TAIL))
    # small headlights (race lamps) on the front wing tips
    for side in (-1, 1):
        s.add(f'<circle cx="{f(cx + side * 14)}" cy="7.5" r="2.6" fill="{HEAD}" stroke="#8a7a40" stroke-width="0.8"/>')
    return s


MODELS = {
    1: (car_01, ["#e53935", "#1e88e5", "#fdd835", "#43a047", "#f5f5f5"]),
    2: (car_02, ["#1e88e5", "#e53935", "#b0bec5", "#37474f", "#8e24aa"]),
    3: (car_03, ["#43a047", "#ff7043", "#29b6f6", "#f5f5f5", "#ec407a"]),
    4: (car_04, ["#fdd835", "#ffb300", "#f5f5f5", "#26a69a", "#37474f"]),
    5: (car_05, ["#e53935", "#546e7a", "#fb8c00", "#1565c0", "#6d4c41"]),
    6: (car_06, ["#263238", "#1e3a8a", "#1e88e5", "#2e7d32", "#c62828"]),
    7: (car_07, ["#37474f", "#f5f5f5", "#2e7d32", "#c62828", "#0277bd"]),
    8: (car_08, ["#e53935", "#1e88e5", "#43a047", "#ffb300", "#8e24aa"]),
    9: (car_09, ["#e53935", "#ffd600", "#1e88e5", "#00c853", "#ff6d00"]),
    10: (car_10, ["#f5f5f5", "#29b6f6", "#ffb300", "#e53935", "#66bb6a"]),
    11: (car_11, ["#212121", "#f5f5f5", "#90a4ae", "#6a1b2a", "#1a237e"]),
    12: (car_12, ["#e53935", "#1e88e5", "#00c853", "#ff6d00", "#7b1fa2"]),
}


def signal_arrows():
    """Amber chevrons beside the right front and right rear corners of a car centred in the image
    (112×156, the car about 64-76 px wide). Rotated 180° the same picture indicates a left turn."""
    W, H = 112, 156
    parts = []
    amber, edge = "#ffb300", "#7a4a00"
    for cy in (20, 136):
        for k, x in enumerate((96, 105)):
            d = (f"M{x - 6},{cy - 10} L{x + 4},{cy} L{x - 6},{cy + 10} L{x - 11},{cy + 10} L{x - 1},{cy} "
                 f"L{x - 11},{cy - 10} Z")
            op = "1" if k == 1 else "0.7"
            parts.append(f'<path d="{d}" fill="{amber}" stroke="{edge}" stroke-width="1.4" '
                         f'stroke-linejoin="round" opacity="{op}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            + "\n".join(parts) + "\n</svg>\n")


def boost_trail():
    """Speed streaks that trail behind a boosted car: amber at the bumper, fading out behind
    (64x96, drawn behind a car of about 64 px width)."""
    W, H = 64, 96
    defs = ('<linearGradient id="streak" x1="0%" y1="0%" x2="0%" y2="100%">'
            '<stop offset="0%" stop-color="#ffb300" stop-opacity="0.95"/>'
            '<stop offset="100%" stop-color="#ff6d00" stop-opacity="0"/></linearGradient>')
    parts = []
    for x, top, length, w in ((13, 2, 80, 11), (32, 0, 94, 14), (51, 2, 80, 11)):
        parts.append(f'<rect x="{x - w / 2}" y="{top}" width="{w}" height="{length}" rx="{w / 2}" '
                     f'fill="url(#streak)"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f"<defs>{defs}</defs>\n" + "\n".join(parts) + "\n</svg>\n")


def sensor():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            '<rect x="1" y="1" width="62" height="62" rx="4" ry="4" fill="#1e88e5" fill-opacity="0.25" '
            'stroke="#1e88e5" stroke-opacity="0.7" stroke-width="2"/>\n</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    for n, (fn, colors) in MODELS.items():
        for k, c in enumerate(colors):
            s = fn(c)
            with open(os.path.join(OUT, f"car_{n:02d}_{k}.svg"), "w") as fh:
                fh.write(s.text())
    with open(os.path.join(OUT, "signal_arrows.svg"), "w") as fh:
        fh.write(signal_arrows())
    with open(os.path.join(OUT, "sensor.svg"), "w") as fh:
        fh.write(sensor())
    with open(os.path.join(OUT, "boost_trail.svg"), "w") as fh:
        fh.write(boost_trail())


if __name__ == "__main__":
    main()
