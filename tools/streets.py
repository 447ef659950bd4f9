"""A map's streets as a network: junctions, streets between them and the map's edges, and
everything that follows from them — waypoints and path strings for every lane, entry locks,
turn-signal switches, finish and removal areas, and the road surface to draw.

Conventions (shared with tools/mapkit.py): x to the right, y up; traffic keeps to the right;
lanes are 0.4 wide. A street is a polyline of axis-aligned stretches whose points are either
junctions or plain corners (bends, drawn and driven as curves); its first and last points lie
on the map's edge or at a junction. `fwd` lanes carry traffic in the order of the points, `back`
lanes the other way (0 for a one-way street).

    net = Net(m)
    a = net.junction("A", 0, 0)
    net.street([(-EDGE_X, 0), a, (EDGE_X, 0)])
    net.street([(0, -EDGE_Y), a, (0, EDGE_Y)])
    net.build()                      # lanes, paths, areas, road surface
    net.lights(a, {"E": 0, "W": 0, "N": 1, "S": 1}, [8, 8])
"""
import math

from mapkit import EDGE_X, EDGE_Y, Map, area, sprite  # noqa: F401

LANE = 0.4         # lane width
STOP_GAP = 0.2     # from the junction square's edge to the stop line
PAVEMENT = 0.32
# Finish areas lie this far inside the view on every side (the top one under the HUD's edge).
FINISH = {"E": 2.75, "W": -2.75, "N": 3.75, "S": -4.85}
VIEW_X, VIEW_TOP, VIEW_BOTTOM = 3.0, 4.15, -5.33   # the part of the view the HUD leaves free

DIRS = {"E": (1, 0), "W": (-1, 0), "N": (0, 1), "S": (0, -1)}
RIGHT = {"E": "S", "S": "W", "W": "N", "N": "E"}
LEFT = {v: k for k, v in RIGHT.items()}
OPPOSITE = {"E": "W", "W": "E", "N": "S", "S": "N"}


def heading(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    if abs(dx) > 1e-6 and abs(dy) > 1e-6:
        raise ValueError(f"street stretch {a} -> {b} is not along an axis")
    if abs(dx) > 1e-6:
        return "E" if dx > 0 else "W"
    return "N" if dy > 0 else "S"


def add(p, d, k=1.0):
    return (p[0] + DIRS[d][0] * k, p[1] + DIRS[d][1] * k)


def r3(p):
    return (round(p[0], 3), round(p[1], 3))


def automatic_corner(a, b, direction):
    """The steering's corner of a curve from a to b (the game's own rule, in Python)."""
    if direction == 0:
        return b
    if a[0] <= b[0] and a[1] <= b[1]:
        same = True
    elif a[0] > b[0] and a[1] <= b[1]:
        same = False
    elif a[0] >= b[0] and a[1] >= b[1]:
        same = True
    else:
        same = False
    along_x = (direction == 1) == same
    return (b[0], a[1]) if along_x else (a[0], b[1])


def bezier(a, c, b, t):
    u = 1 - t
    return (u * u * a[0] + 2 * u * t * c[0] + t * t * b[0], u * u * a[1] + 2 * u * t * c[1] + t * t * b[1])


class Junction:
    def __init__(self, name, x, y, turns="SR"):
        self.name, self.pos = name, (x, y)
        self.turns = turns          # S straight, R right, L left (per arm: self.arm_turns)
        self.arm_turns = {}
        self.arms = {}              # direction -> Arm
        self.size = (0, 0)          # the junction square: x extent, y extent
        self.gaps = {}              # arm -> room between the square and the stop line (a zebra)

    def half(self, d):
        """From the centre to the edge of the junction square on arm d."""
        return (self.size[0] if d in "EW" else self.size[1]) / 2

    def distance(self, d):
        """From the centre to the stop line of arm d."""
        return self.half(d) + self.gaps.get(d, STOP_GAP)


class Arm:
    def __init__(self, junction, d, street):
        self.junction, self.d, self.street = junction, d, street
        self.inbound, self.outbound = [], []   # Lanes, ordered from the centre line outwards


class Lane:
    """One lane of one link, in its direction of travel, as waypoints."""

    def __init__(self, link, index, offset):
        self.link, self.index, self.offset = link, index, offset
        self.points = []     # [(name, (x, y))]
        self.curves = {}     # k -> direction code where points[k] -> points[k+1] is a bend
        self.start = None    # ("edge", side) or ("arm", Arm)
        self.end = None
        self.turn_dirs = set()
        self.moves = set()   # what the lane may do at the junction it leads to: S, L, R

    def name_at(self, k):
        return self.points[k][0]


class Street:
    def __init__(self, points, fwd=1, back=1, bend=1.0, pavement=PAVEMENT, centre=None, name=None):
        self.points, self.fwd, self.back = points, fwd, back
        self.bend, self.pavement, self.name = bend, pavement, name
        self.width = LANE * (fwd + back)
        self.centre = centre

    def position(self, p):
        return p.pos if isinstance(p, Junction) else p

    def centre_line(self):
        return "dashed" if self.back == 0 or (self.fwd == 1 and self.back == 1) else "solid"


class Net:
    def __init__(self, m, finish=True):
        self.m = m
        self.finish = finish          # finish areas on the exits (the menu's map counts nothing)
        self.junctions, self.streets, self.lanes = [], [], []
        self.keep_out = []            # (cx, cy, w, h) rectangles the town must leave free
        self._names = set()
        self._entries = {}

    def junction(self, name, x, y, turns="SR"):
        j = Junction(name, x, y, turns)
        self.junctions.append(j)
        return j

    def street(self, points, **kw):
        s = Street(points, **kw)
        s.name = s.name or f"st{len(self.streets)}"
        self.streets.append(s)
        return s

    # ------------------------------------------------------------------ building

    def _unique(self, name):
        base, n = name, 1
        while name in self._names:
            name = f"{base}_{n}"
            n += 1
        self._names.add(name)
        return name

    def _point(self, name, p, lock_side=None):
        name = self._unique(name)
        self.m.point(name, p[0], p[1], lock=lock_side is not None, horizontal=lock_side in ("E", "W"))
        return name

    def build(self):
        links = []
        for s in self.streets:
            nodes = [i for i, p in enumerate(s.points) if i in (0, len(s.points) - 1) or isinstance(p, Junction)]
            for a, b in zip(nodes, nodes[1:]):
                links.append((s, s.points[a:b + 1]))
        # Arms and the size of every junction square.
        for s, pts in links:
            for end, nxt in ((0, 1), (-1, -2)):
                if isinstance(pts[end], Junction):
                    j = pts[end]
                    d = heading(j.pos, s.position(pts[nxt]))
                    if d in j.arms:
                        raise ValueError(f"junction {j.name} has two arms {d}")
                    j.arms[d] = Arm(j, d, s)
        for j in self.junctions:
            wx = max([j.arms[d].street.width for d in "NS" if d in j.arms] or [0.8])
            wy = max([j.arms[d].street.width for d in "EW" if d in j.arms] or [0.8])
            j.size = (wx, wy)
            self.m.junctions.append({"center": list(r3(j.pos)), "size": [round(wx, 3), round(wy, 3)]})
        for s, pts in links:
            self._link_lanes(s, pts)
        for j in self.junctions:
            self._movements(j)
        for lane in self.lanes:
            self._signals(lane)
        for s in self.streets:
            self._draw(s)

    def _link_lanes(self, s, pts):
        world = [s.position(p) for p in pts]
        for forward in (True, False):
            count = s.fwd if forward else s.back
            if not count:
                continue
            seq = list(range(len(pts))) if forward else list(range(len(pts) - 1, -1, -1))
            for i in range(count):
                # Offset to the right of travel: two-way lanes start at the centre line, one-way
                # lanes are spread around it.
                offset = LANE * (i + 0.5) if s.back and s.fwd else LANE * (i - (count - 1) / 2)
                lane = Lane(s, i, offset)
                self._chain(lane, [pts[k] for k in seq], [world[k] for k in seq], s)
                self.lanes.append(lane)

    def _chain(self, lane, pts, world, s):
        o = lane.offset
        first, last = pts[0], pts[-1]
        h0 = heading(world[0], world[1])
        h1 = heading(world[-2], world[-1])
        if isinstance(first, Junction):
            arm = first.arms[h0]
            p = add(add(first.pos, h0, first.distance(h0)), RIGHT[h0], o)
            lane.start = ("arm", arm)
            arm.outbound.append(lane)
            lane.points.append((self._unique(f"{first.name}{h0}_out{lane.index}"), p))
        else:
            side = OPPOSITE[h0]
            p = add(world[0], RIGHT[h0], o)
            lane.start = ("edge", side)
            n = self._entries.get(side, 0)
            self._entries[side] = n + 1
            name = self._point(f"{side}_in" + (str(n) if n else ""), p, lock_side=side)
            lane.points.append((name, p))
        # Bends.
        for k in range(1, len(pts) - 1):
            hin, hout = heading(world[k - 1], world[k]), heading(world[k], world[k + 1])
            if hin == hout:
                continue
            corner = add(add(world[k], RIGHT[hin], o), RIGHT[hout], o)
            right_turn = hout == RIGHT[hin]
            radius = s.bend - o if right_turn else s.bend + o
            t1, t2 = add(corner, hin, -radius), add(corner, hout, radius)
            direction = 2 if right_turn else 1
            if r3(automatic_corner(t1, t2, direction)) != r3(corner):
                raise ValueError(f"bend at {world[k]} does not steer through its corner")
            lane.curves[len(lane.points)] = direction
            lane.points.append((self._unique(f"{s.name}_b{k}{hin}{lane.index}a"), t1))
            lane.points.append((self._unique(f"{s.name}_b{k}{hin}{lane.index}b"), t2))
        if isinstance(last, Junction):
            arm = last.arms[OPPOSITE[h1]]
            p = add(add(last.pos, arm.d, last.distance(arm.d)), RIGHT[h1], o)
            lane.end = ("arm", arm)
            arm.inbound.append(lane)
            lane.points.append((self._unique(f"{last.name}{arm.d}_in{lane.index}"), p))
        else:
            side = h1
            p = add(world[-1], RIGHT[h1], o)
            lane.end = ("edge", side)
            lane.points.append((self._unique(f"{side}_out{lane.index}"), p))
            self._finish(lane, side, p)

        for name, p in lane.points:
            if not any(w["name"] == name for w in self.m.waypoints):
                self.m.point(name, p[0], p[1])
        for k in range(len(lane.points) - 1):
            self.m.path(lane.name_at(k), lane.name_at(k + 1), lane.curves.get(k, 0))

    def _finish(self, lane, side, exit_point):
        x, y = exit_point
        if side in "EW":
            fx, w, h = FINISH[side], 0.3, 0.45
            pos, remove = (fx, y), (x + (0.7 if side == "E" else -0.7), y, 0.4, 0.45)
        else:
            fy, w, h = FINISH[side], 0.45, 0.3
            pos, remove = (x, fy), (x, y + (0.7 if side == "N" else -0.7), 0.45, 0.4)
        rot = {"E": -90, "W": 90, "N": 0, "S": 180}[side]
        rx, ry, rw, rh = remove
        self.m.areas.append(area(self._unique(f"remove_{lane.points[-1][0]}"), rx, ry, rw, rh,
                                 [{"type": "CarDestroyer"}]))
        if not self.finish:
            return
        name = self._unique(f"finish_{lane.points[-1][0]}")
        self.m.areas.append({
            "name": name, "position": list(r3(pos)),
            "components": [{"type": "Animation", "clips": [
                {"name": "passed", "length": 0.6, "tracks": [
                    {"target": "marker", "property": "alpha", "keys": [[0, 0], [0.1, 1], [0.45, 1], [0.6, 0]]},
                    {"target": "marker", "property": "scale", "keys": [[0, 0.3, 0.3, 1], [0.2, 0.45, 0.45, 1],
                                                                        [0.6, 0.3, 0.3, 1]]}]}]}],
            "children": [
                {"name": "marker", "rotation": rot, "scale": [0.3, 0.3],
                 "components": [{"type": "SpriteRenderer", "sprite": "sprites/fx/exit_marker.svg", "sortingOrder": 4}]},
                {"name": "area", "layer": "MapArea", "components": [
                    {"type": "BoxCollider", "size": [w, h], "isTrigger": True}, {"type": "CarFinisher"}]},
            ]})

    def _movements(self, j):
        for d, arm in j.arms.items():
            travel = OPPOSITE[d]
            allowed = j.arm_turns.get(d, j.turns)
            for e, out in j.arms.items():
                if e == d or not arm.inbound or not out.outbound:
                    continue
                if e == travel:
                    kind, code = "S", 0
                elif e == RIGHT[travel]:
                    kind, code = "R", 2
                elif e == LEFT[travel]:
                    kind, code = "L", 1
                if kind not in allowed:
                    continue
                ins = sorted(arm.inbound, key=lambda l: l.offset)
                outs = sorted(out.outbound, key=lambda l: l.offset)
                if kind == "R":
                    pairs = [(ins[-1], outs[-1])]
                elif kind == "L":
                    pairs = [(ins[0], outs[0])]
                else:
                    pairs = [(lane, outs[min(k, len(outs) - 1)]) for k, lane in enumerate(ins)]
                for a, b in pairs:
                    a.moves.add(kind)
                    pa, pb = a.points[-1][1], b.points[0][1]
                    if code:
                        corner = (pb[0], pa[1]) if travel in "EW" else (pa[0], pb[1])
                        if r3(automatic_corner(pa, pb, code)) != r3(corner):
                            raise ValueError(f"turn {a.points[-1][0]} -> {b.points[0][0]} misses its corner")
                        a.turn_dirs.add(code)
                    self.m.path(a.points[-1][0], b.points[0][0], code)

    def _signals(self, lane):
        """Arrows on before a junction where the lane may turn, off after every junction."""
        if lane.end[0] == "arm" and lane.turn_dirs:
            a, b = lane.points[-2][1], lane.points[-1][1]
            length = math.dist(a, b)
            back = min(0.75, length / 2)
            h = heading(a, b)
            p = add(b, h, -back)
            w, hh = (0.5, 0.35) if h in "EW" else (0.35, 0.5)
            self.m.areas.append(area(self._unique(f"signal_on_{lane.points[-1][0]}"), p[0], p[1], w, hh,
                                     [{"type": "TurnCarsSignals", "ON": True, "DeepLevel": 1}]))
        if lane.start[0] == "arm":
            a, b = lane.points[0][1], lane.points[1][1]
            length = math.dist(a, b)
            h = heading(a, b)
            p = add(a, h, min(1.0, length / 2))
            w, hh = (0.3, 0.35) if h in "EW" else (0.35, 0.3)
            self.m.areas.append(area(self._unique(f"signal_off_{lane.points[0][0]}"), p[0], p[1], w, hh,
                                     [{"type": "TurnCarsSignals", "ON": False}]))

    def _on_zebra(self, p, h):
        for c in self.m.crossings:
            cx, cy = c["center"]
            along = abs(p[0] - cx) if h in "EW" else abs(p[1] - cy)
            across = abs(p[1] - cy) if h in "EW" else abs(p[0] - cx)
            if along < 0.5 and across < 1.0:
                return True
        return False

    def markings(self):
        """Lane arrows before the junctions (what each lane may do there), clear of the zebras,
        and one-way signs where a one-way street leaves a junction. Call it when the map's
        zebras are in place."""
        kinds = {frozenset("S"): "straight", frozenset("L"): "left", frozenset("R"): "right",
                 frozenset("SL"): "straight_left", frozenset("SR"): "straight_right"}
        rot = {"N": 0, "W": 90, "S": 180, "E": -90}
        for lane in self.lanes:
            one_way = lane.link.back == 0
            if lane.end[0] == "arm" and (one_way or lane.link.fwd + lane.link.back > 2 or lane.moves != set("SRL")):
                kind = kinds.get(frozenset(lane.moves))
                a, b = lane.points[-2][1], lane.points[-1][1]
                h = heading(a, b)
                back = 0.95
                while back < math.dist(a, b) - 0.5 and self._on_zebra(add(b, h, -back), h):
                    back += 0.4
                if kind and math.dist(a, b) > back + 0.45:
                    p = add(b, h, -back)
                    self.m.decor.append(sprite(self._unique(f"arrow_{lane.points[-1][0]}"), p[0], p[1],
                                               f"sprites/map/arrow_{kind}.svg", -50, rot[h], scale=0.75))
            if one_way and lane.index == 0:
                for k in range(len(lane.points) - 1):
                    if k in lane.curves:
                        continue
                    a, b = lane.points[k][1], lane.points[k + 1][1]
                    length = math.dist(a, b)
                    h = heading(a, b)
                    # The one-way sign where the street leaves a junction, on the drivers' right.
                    if k == 0 and lane.start[0] == "arm" and length > 1.2:
                        edge = lane.link.width / 2 + 0.14
                        p = add(add(a, h, 0.35), RIGHT[h], edge - lane.offset)
                        self.m.decor.append(sprite(self._unique(f"one_way_{lane.points[0][0]}"), p[0], p[1],
                                                   "sprites/map/one_way_sign.svg", 5, rot[h], scale=0.5))
                        self.keep_out.append((p[0], p[1], 0.3, 0.3))

    def _draw(self, s):
        world = [s.position(p) for p in s.points]
        # Roads run on beyond the map's edge.
        world[0] = add(world[0], OPPOSITE[heading(world[0], world[1])], 1.0) if not isinstance(s.points[0], Junction) \
            else world[0]
        world[-1] = add(world[-1], heading(world[-2], world[-1]), 1.0) if not isinstance(s.points[-1], Junction) \
            else world[-1]
        line = [world[0]]
        for k in range(1, len(world) - 1):
            hin, hout = heading(world[k - 1], world[k]), heading(world[k], world[k + 1])
            if hin == hout:
                continue
            t1, t2 = add(world[k], hin, -s.bend), add(world[k], hout, s.bend)
            line += [bezier(t1, world[k], t2, i / 10) for i in range(11)]
        line.append(world[-1])
        lanes = s.fwd + s.back
        road = {"points": [list(r3(p)) for p in line], "width": round(s.width, 3), "lanes": lanes,
                "centerLine": s.centre or (s.centre_line() if lanes > 1 else "none"), "pavement": s.pavement}
        self.m.roads.append(road)
        half = s.width / 2 + s.pavement + 0.05
        for a, b in zip(line, line[1:]):
            cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            self.keep_out.append((cx, cy, abs(a[0] - b[0]) + 2 * half, abs(a[1] - b[1]) + 2 * half))

    # ------------------------------------------------------------------ places on lanes

    def lanes_in(self, j, d):
        return sorted(j.arms[d].inbound, key=lambda l: l.offset)

    def lanes_out(self, j, d):
        return sorted(j.arms[d].outbound, key=lambda l: l.offset)

    def before(self, j, d, dist, side=0.0):
        """A point `dist` from the centre of junction j on arm d, moved `side` to the right of
        the traffic that drives in over that arm (0: the middle of its lanes)."""
        travel = OPPOSITE[d]
        lanes = self.lanes_in(j, d)
        mid = sum(l.offset for l in lanes) / len(lanes) if lanes else 0
        return add(add(j.pos, d, dist), RIGHT[travel], mid + side)

    def kerb(self, j, d, dist):
        """Beside the road on the right of the traffic driving in over arm d."""
        travel = OPPOSITE[d]
        return add(add(j.pos, d, dist), RIGHT[travel], j.arms[d].street.width / 2 + 0.14)

    def across(self, j, d):
        """How wide the lanes driving in over arm d are, together."""
        return LANE * len(self.lanes_in(j, d))
