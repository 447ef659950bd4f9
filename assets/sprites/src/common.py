"""Small helpers shared by the sprite scripts (colour mixing, SVG wrapping, gradients)."""
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))


def hx(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(c, d, t):
    a, b = hx(c), hx(d)
    return "#%02x%02x%02x" % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def dark(c, t=0.35):
    return mix(c, "#000000", t)


def light(c, t=0.45):
    return mix(c, "#ffffff", t)


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + (f"<defs>{defs}</defs>\n" if defs else "") + body + "\n</svg>\n")


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(text)


def lin(gid, stops, vertical=True):
    x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
    s = "".join(f'<stop offset="{o}%" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else 1) for t in stops])
    return f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(gid, stops, cx=50, cy=50, r=50, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    s = "".join(f'<stop offset="{o}%" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else 1) for t in stops])
    return (f'<radialGradient id="{gid}" cx="{cx}%" cy="{cy}%" r="{r}%" fx="{fx}%" fy="{fy}%">{s}'
            f'</radialGradient>')


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=1, extra=""):
    s = f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"'
    if rx:
        s += f' rx="{f(rx)}" ry="{f(rx)}"'
    s += f' fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}"'
    return s + f"{extra}/>"


def circle(cx, cy, r, fill, stroke=None, sw=1, extra=""):
    s = f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}"'
    return s + f"{extra}/>"


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=1, extra=""):
    s = f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}"'
    return s + f"{extra}/>"


def path(d, fill, stroke=None, sw=1, extra=""):
    s = f'<path d="{d}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + f"{extra}/>"


def line(x1, y1, x2, y2, stroke, sw=1, extra=""):
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" stroke-linecap="round"{extra}/>')


def poly(points, fill, stroke=None, sw=1, extra=""):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    s = f'<polygon points="{pts}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round"'
    return s + f"{extra}/>"


def regular(cx, cy, r, n, rot=0.0):
    return [(cx + r * math.cos(rot + 2 * math.pi * i / n), cy + r * math.sin(rot + 2 * math.pi * i / n))
            for i in range(n)]


def star_points(cx, cy, ro, ri, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = rot + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
