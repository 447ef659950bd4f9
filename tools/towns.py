"""The town around a map's streets: buildings, parks, water and trees, placed where the streets,
pavements, signs and walks leave room, from a theme's palette. Every map gets its own theme and
seed, so no two towns are alike. The sprites come from assets/sprites/src/make_map.py and
make_town.py (256 px to a world unit)."""
import os
import random
import re

from mapkit import sprite

ROOT = os.path.join(os.path.dirname(__file__), "..")
AREA = (3.4, 5.7)       # decoration reaches a little beyond the view on every side
MARGIN = 0.06
_sizes = {}


def size_of(name):
    """World size (w, h) of a map sprite, read from its SVG."""
    if name not in _sizes:
        path = os.path.join(ROOT, "assets", "sprites", "map", name + ".svg")
        with open(path) as f:
            head = f.read(400)
        w = float(re.search(r'width="([\d.]+)"', head).group(1))
        h = float(re.search(r'height="([\d.]+)"', head).group(1))
        _sizes[name] = (w / 256, h / 256)
    return _sizes[name]


# Layers: ground things under everything, buildings, then trees over them.
ORDER = {"ground": -3, "building": -2, "tree": -1}

# Theme: (ground colour, [(sprite, weight, kind, rotations)] by pass). Passes run in order:
# landmarks first (a few big things), then the blocks, then green.
THEMES = {}


def theme(name, background, landmarks, blocks, green, small=(), density=0.55):
    THEMES[name] = {"background": background, "passes": [
        ("landmarks", landmarks, 2), ("blocks", blocks, 60), ("green", green, 120), ("small", small, 25)],
        "density": density}


def _overlaps(r, rects):
    x, y, w, h = r
    for (cx, cy, cw, ch) in rects:
        if abs(x - cx) * 2 < w + cw and abs(y - cy) * 2 < h + ch:
            return True
    return False


def _distance(p, rects):
    best = 99.0
    for (cx, cy, cw, ch) in rects:
        dx = max(abs(p[0] - cx) - cw / 2, 0)
        dy = max(abs(p[1] - cy) - ch / 2, 0)
        best = min(best, (dx * dx + dy * dy) ** 0.5)
    return best


def decorate(m, keep_out, name, seed):
    """Fills the map's free ground with the theme `name`; returns the theme's ground colour."""
    t = THEMES[name]
    rnd = random.Random(seed)
    placed = []
    grid = [(x / 20, y / 20) for x in range(-int(AREA[0] * 20), int(AREA[0] * 20) + 1, 2)
            for y in range(-int(AREA[1] * 20), int(AREA[1] * 20) + 1, 2)]
    count = 0
    for pass_name, palette, tries in t["passes"]:
        if not palette:
            continue
        weights = [w for (_, w, _, _) in palette]
        positions = grid[:]
        rnd.shuffle(positions)
        if pass_name in ("landmarks", "blocks"):
            # Buildings line the streets: try the places nearest the roads first.
            positions.sort(key=lambda p: round(_distance(p, keep_out) * 4) + rnd.random())
        budget = tries if pass_name != "landmarks" else len(palette)
        used = 0
        for p in positions:
            if used >= budget:
                break
            what, _, kind, rots = rnd.choices(palette, weights)[0]
            w, h = size_of(what)
            rot = rnd.choice(rots)
            fw, fh = (h, w) if rot in (90, 270) else (w, h)
            r = (p[0], p[1], fw + 2 * MARGIN, fh + 2 * MARGIN)
            if abs(p[0]) + fw / 2 > AREA[0] + 0.4 or abs(p[1]) + fh / 2 > AREA[1] + 0.4:
                continue
            if _overlaps(r, keep_out) or _overlaps(r, placed):
                continue
            if pass_name == "green" and rnd.random() > t["density"]:
                continue
            placed.append(r)
            m.decor.append(sprite(f"{what}_{count}", p[0], p[1], f"sprites/map/{what}.svg", ORDER[kind], rot))
            count += 1
            used += 1
    return t["background"]


TREES = [("tree_1", 3, "tree", [0]), ("tree_2", 2, "tree", [0]), ("tree_3", 2, "tree", [0]),
         ("tree_4", 2, "tree", [0]), ("bush", 3, "tree", [0])]

theme("suburb", "#86c062", [("fountain", 1, "building", [0])],
      [("house_1", 3, "building", [0, 90]), ("house_2", 3, "building", [0, 90]), ("house_3", 3, "building", [0, 90])],
      TREES + [("tree_autumn", 1, "tree", [0])], [("bench", 1, "ground", [0, 90])])
theme("downtown", "#7fb45c", [("building_6", 1, "building", [0, 90]), ("parking", 1, "ground", [0, 90])],
      [("building_1", 2, "building", [0]), ("building_2", 2, "building", [0, 90]), ("building_3", 2, "building", [0, 90]),
       ("building_5", 2, "building", [0])],
      [("tree_1", 2, "tree", [0]), ("bush", 2, "tree", [0])], density=0.35)
theme("industrial", "#8bb866", [("building_4", 1, "building", [0, 90]), ("parking", 1, "ground", [0, 90])],
      [("building_4", 2, "building", [0, 90]), ("building_1", 2, "building", [0]), ("building_5", 1, "building", [0])],
      [("tree_3", 2, "tree", [0]), ("bush", 2, "tree", [0])], density=0.3)
