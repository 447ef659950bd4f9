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

    def place(p, item, green):
        nonlocal count
        what, _, kind, rots = item
        w, h = size_of(what)
        rot = rnd.choice(rots)
        fw, fh = (h, w) if rot in (90, 270) else (w, h)
        r = (p[0], p[1], fw + 2 * MARGIN, fh + 2 * MARGIN)
        if abs(p[0]) + fw / 2 > AREA[0] + 0.4 or abs(p[1]) + fh / 2 > AREA[1] + 0.4:
            return False
        if _overlaps(r, keep_out) or _overlaps(r, placed):
            return False
        if green and rnd.random() > t["density"]:
            return False
        placed.append(r)
        m.decor.append(sprite(f"{what}_{count}", p[0], p[1], f"sprites/map/{what}.svg", ORDER[kind], rot))
        count += 1
        return True

    for pass_name, palette, tries in t["passes"]:
        if not palette:
            continue
        positions = grid[:]
        rnd.shuffle(positions)
        if pass_name in ("landmarks", "blocks"):
            # Buildings line the streets: try the places nearest the roads first.
            positions.sort(key=lambda p: round(_distance(p, keep_out) * 4) + rnd.random())
        if pass_name == "landmarks":
            # Each landmark once, where it first fits.
            for item in palette:
                next((True for p in positions if place(p, item, False)), False)
            continue
        weights = [w for (_, w, _, _) in palette]
        used = 0
        for p in positions:
            if used >= tries:
                break
            if place(p, rnd.choices(palette, weights)[0], pass_name == "green"):
                used += 1
    return t["background"]


def _g(*names, w=1, kind="building", rots=(0, 90)):
    return [(n, w, kind, list(rots)) for n in names]


TREES = _g("tree_1", "tree_2", "tree_4", kind="tree", rots=(0,), w=3) + _g("tree_3", "bush", kind="tree", rots=(0,), w=2)
BIRCHES = _g("birch", "tree_4", "bush", kind="tree", rots=(0,), w=2) + _g("rocks", kind="tree", rots=(0, 90))
HOUSES = _g("house_1", "house_2", "house_3", w=3)
SUBURB_HOUSES = _g("house_1", "house_4", "house_7", w=3)
VILLAGE_HOUSES = _g("house_3", "house_5", "house_6", w=3)
LAKE_HOUSES = _g("house_2", "house_8", "house_7", w=3)
STREET = _g("bench", kind="ground", w=1) + _g("flowerbed", kind="ground", w=1)

theme("suburb", "#86c062", _g("playground", "pool", kind="ground"),
      SUBURB_HOUSES + _g("terrace_1", "terrace_2", w=1), TREES + _g("tree_autumn", kind="tree", rots=(0,)), STREET)
theme("downtown", "#7fb45c", _g("hotel", "building_6") + _g("parking", kind="ground"),
      _g("flats_1", "flats_2", "building_1", "building_2", "building_3", "building_5", w=2) + _g("shops", w=1),
      _g("tree_1", "bush", kind="tree", rots=(0,)), _g("fountain", "bench", kind="ground"), density=0.3)
theme("village", "#8cc463", _g("church") + _g("market", kind="ground"),
      VILLAGE_HOUSES + _g("barn", w=1), BIRCHES + TREES, _g("flowerbed", "bench", kind="ground"))
theme("old_town", "#83b95e", _g("church") + _g("market", "fountain", kind="ground"),
      _g("terrace_1", "terrace_2", w=3) + _g("shops", "house_6", w=1),
      _g("tree_1", "bush", "tree_autumn", kind="tree", rots=(0,)), _g("flowerbed", "bench", "hedge", kind="ground"),
      density=0.4)
theme("industrial", "#93b86a", _g("factory", "silos") + _g("containers", kind="ground"),
      _g("building_4", "factory", "building_1", w=2) + _g("gas_station", kind="ground") + _g("containers", kind="ground"),
      _g("tree_3", "bush", kind="tree", rots=(0,)), _g("rocks", kind="tree"), density=0.3)
theme("farmland", "#a8c66c", _g("barn", "silos") + _g("field_wheat", "field_green", kind="ground"),
      _g("field_wheat", "field_green", "field_soil", "greenhouse", kind="ground") + _g("barn", "house_5"),
      BIRCHES + _g("tree_2", kind="tree", rots=(0,)), _g("hedge", "rocks", kind="ground"), density=0.4)
theme("parkland", "#78bf55", _g("lake", "lawn", kind="ground"),
      _g("pond", "playground", "lawn", kind="ground") + _g("house_3"),
      TREES + BIRCHES + _g("tree_autumn", kind="tree", rots=(0,)), _g("flowerbed", "bench", "hedge", kind="ground"),
      density=0.75)
theme("sports", "#82bd5b", _g("pitch", "parking", kind="ground"),
      _g("tennis", "pool", "parking", kind="ground") + _g("flats_2", "building_5"),
      _g("tree_1", "tree_4", "bush", kind="tree", rots=(0,)), _g("bench", "hedge", kind="ground"), density=0.45)
theme("campus", "#7fbf5a", _g("school", "pitch"),
      _g("school", "flats_1", "building_3") + _g("tennis", "lawn", kind="ground"),
      TREES, _g("bench", "flowerbed", kind="ground"), density=0.5)
theme("seaside", "#d9c98f", _g("hotel", "pool"),
      _g("pool", kind="ground") + _g("house_4", "house_5", "house_8", "terrace_2", "shops"),
      _g("palm", kind="tree", rots=(0,), w=4) + _g("rocks", "bush", kind="tree"), _g("bench", kind="ground"),
      density=0.5)
theme("lakeside", "#7dbd58", _g("lake", "pond", kind="ground"),
      LAKE_HOUSES + _g("terrace_2"), BIRCHES + TREES, _g("bench", "rocks", kind="ground"), density=0.6)
theme("market_town", "#86bb60", _g("market", "fountain", kind="ground") + _g("church"),
      _g("shops", "terrace_1", "flats_3", "gas_station", w=2) + _g("house_2"),
      _g("tree_1", "bush", kind="tree", rots=(0,)), _g("bench", "flowerbed", kind="ground"), density=0.35)
theme("city", "#7cb05a", _g("hotel", "building_6", "flats_3"),
      _g("flats_1", "flats_2", "flats_3", "building_2", "building_3", "building_5", "shops", w=2) +
      _g("parking", "gas_station", kind="ground"),
      _g("tree_1", "bush", kind="tree", rots=(0,)), _g("fountain", "bench", kind="ground"), density=0.25)
