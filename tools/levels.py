"""The levels: one row each with its map, its card's features and its table values. The first
eight teach one rule each; after them the rules combine on layouts that differ, and every new
rule or layout idea first comes on a calm level. tools/make_levels.py writes the maps, the level
scene's map list, the game manager's tables and the pedestrian template from this list;
tools/make_menu_ui.py reads the card features from it. Balance (cars for three stars, waiting
time, spawner rates, stars to open) comes from the bot's table in docs/LEVELS.md."""
import actorkit as ak
import rulekit as rk
import towns
from mapkit import EDGE_X, EDGE_Y, Map
from streets import Net


class Level:
    def __init__(self, title, features, build, cars, wait, stars, rate, shrink=2.0, theme="suburb", seed=0):
        self.title, self.features, self.build_map = title, features, build
        self.cars, self.wait, self.stars = cars, wait, stars
        self.rate, self.shrink, self.theme, self.seed = rate, shrink, theme, seed

    def make(self, number):
        m = Map(f"map_{number:02d}", "make_levels.py")
        net = Net(m)
        extra = self.build_map(net) or {}
        net.markings()
        background = towns.decorate(m, net.keep_out, self.theme, self.seed or number)
        spawner = {"rateRangeMin": self.rate[0], "rateRangeMax": self.rate[1],
                   "rateReducedPer5Seconds": self.shrink}
        level = m.build(spawner, background=background)
        for child in extra.get("children", []):
            level["children"].append(child)
        return level


# ------------------------------------------------------------------ layouts

def cross(net, x=0.0, y=0.0, turns="SR", ew=None, ns=None, name="A"):
    j = net.junction(name, x, y, turns)
    net.street([(-EDGE_X, y), j, (EDGE_X, y)], **(ew or {}))
    net.street([(x, -EDGE_Y), j, (x, EDGE_Y)], **(ns or {}))
    return j


def people(net, cooldown, zebras=(), lit=None, lit_arms="ENWS"):
    """People on the pavements of every straight street, crossing at `zebras` ((junction, arm,
    distance) each) and, when `lit` is a junction, at its zebras held by its lights."""
    walk = ak.Walk()
    for j, d, dist in zebras:
        ak.zebra(net, walk, j, d, dist=dist)
    waits = {"name": "crossing_waits", "children": []}
    if lit:
        ak.lit_zebras(net, walk, lit, lit_arms, waits)
    ak.pavements(net, walk)
    ak.finish_walk(net, walk, cooldown=cooldown)
    if waits["children"]:
        net.m.extra.append(waits)


def tutorial(level):
    return {"children": [{"name": f"TutorialLevel{level}", "template": f"prefabs/tutorial/TutorialLevel{level}"}]}


def l01(net):
    # Straight on only: every car crosses the other road's traffic.
    cross(net, turns="S")
    net.build()
    return {"children": [{"template": "prefabs/tutorial/TutorialLevel1"}]}


def l02(net):
    a = cross(net)
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[8, 8])
    return tutorial(2)


def l03(net):
    a = cross(net)
    net.build()
    rk.stops(net, a, "NS")
    return tutorial(3)


def l04(net):
    a = cross(net)
    net.build()
    rk.priority(net, a, "EW")


def l05(net):
    # A long straight from the south: northbound cars draw a boost at the bottom and reach the
    # lights fast; southbound cars speed off downhill after the junction. A boost lasts until the
    # car leaves the map.
    a = cross(net, y=0.8)
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[7, 9])
    rk.zone(net, "boost_N", (0.2, -4.4), "N", boost=rk.BOOST_RANGE)
    rk.zone(net, "bonus_S", (-0.2, -0.7), "S")


def l06(net):
    a = cross(net)
    net.build()
    people(net, 4, zebras=[(a, d, 1.25) for d in "ENWS"])


def l07(net):
    a = cross(net)
    for d in "ENWS":
        a.gaps[d] = ak.ZEBRA_GAP
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[10, 10], synced=True)
    people(net, 3.5, lit=a)


def l08(net):
    cross(net, y=0.6)
    net.build()
    ak.railway(net, -2.4, "LEFT-RIGHT", speed=0.7)


def l09(net):
    t = net.junction("A", 0, -0.4)
    net.street([(-EDGE_X, -0.4), t, (EDGE_X, -0.4)])
    net.street([(0, -EDGE_Y), t])
    net.build()
    rk.stops(net, t, "S")


def l10(net):
    a = cross(net, y=-0.3, turns="SRL")
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[9, 9])


def l11(net):
    # The priority road comes in from the west, bends north and leaves at the top; a side street
    # from the west joins it and gives way.
    t = net.junction("A", 1.2, 1.0, turns="SRL")
    net.street([(-EDGE_X, -2.6), (1.2, -2.6), t, (1.2, EDGE_Y)], bend=1.2)
    net.street([(-EDGE_X, 1.0), t])
    net.build()
    rk.priority(net, t, "NS")


def l12(net):
    a = net.junction("A", 0, -2.3)
    b = net.junction("B", 0, 1.5, turns="SRL")
    net.street([(0, -EDGE_Y), a, b, (0, EDGE_Y)])
    net.street([(-EDGE_X, -2.3), a, (EDGE_X, -2.3)])
    net.street([(-EDGE_X, 1.5), b, (EDGE_X, 1.5)])
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[8, 8])
    rk.stops(net, b, "EW")


def l13(net):
    j = net.junction("A", 0, -0.4, turns="SRL")
    net.street([(0, -EDGE_Y), j, (0, EDGE_Y)], fwd=2, back=0)
    net.street([(EDGE_X, -0.4), j, (-EDGE_X, -0.4)], fwd=2, back=0)
    net.build()


def l14(net):
    a = cross(net, x=-0.8, y=-0.4)
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[8, 8])
    ak.railway(net, 1.1, "DOWN-TOP", speed=0.7)


def l15(net):
    a = cross(net, y=-0.4, turns="SRL", ns={"fwd": 2, "back": 2})
    a.arm_turns = {"E": "SR", "W": "SR"}
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[7, 10])


def l16(net):
    a = cross(net, y=0.4)
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[9, 9])
    people(net, 3.5, zebras=[(a, "S", 2.3), (a, "E", 1.7)])


def l17(net):
    a = net.junction("A", -1.0, -0.4, turns="SRL")
    b = net.junction("B", 1.0, -0.4, turns="SRL")
    net.street([(-EDGE_X, -0.4), a, b, (EDGE_X, -0.4)])
    net.street([(-1.0, EDGE_Y), a, (-1.0, -EDGE_Y)], fwd=1, back=0)
    net.street([(1.0, -EDGE_Y), b, (1.0, EDGE_Y)], fwd=1, back=0)
    net.build()
    rk.stops(net, a, "N")
    rk.stops(net, b, "S")
    people(net, 4, zebras=[(a, "S", 1.6), (b, "N", 1.6)])


def l18(net):
    a = net.junction("A", 0, -3.1)
    b = net.junction("B", 0, -0.3, turns="SRL")
    c = net.junction("C", 0, 2.3, turns="SRL")
    net.street([(0, -EDGE_Y), a, b, c, (0, EDGE_Y)])
    net.street([(-EDGE_X, -3.1), a, (EDGE_X, -3.1)])
    net.street([(-EDGE_X, -0.3), b])
    net.street([(EDGE_X, 2.3), c])
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[8, 9])
    rk.stops(net, b, "W")
    rk.priority(net, c, "NS")


def l19(net):
    a = cross(net, y=-0.4, turns="SRL", ew={"fwd": 2, "back": 2}, ns={"fwd": 2, "back": 2})
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[9, 9])


def l20(net):
    a = net.junction("A", 0, -2.3)
    b = net.junction("B", 0, 1.4, turns="SRL")
    for d in "ENWS":
        a.gaps[d] = ak.ZEBRA_GAP
    net.street([(0, -EDGE_Y), a, b, (0, EDGE_Y)], fwd=2, back=2)
    net.street([(-EDGE_X, -2.3), a, (EDGE_X, -2.3)])
    net.street([(-EDGE_X, 1.4), b, (EDGE_X, 1.4)])
    b.arm_turns = {"E": "SR", "W": "SR"}
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[10, 10], synced=True)
    rk.lights(net, b, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[8, 10])
    people(net, 4, lit=a, lit_arms="EW")


def l21(net):
    t = net.junction("A", 0, 1.2, turns="SRL")
    net.street([(0, -EDGE_Y), t, (0, EDGE_Y)], pavement=0.0)
    net.street([(EDGE_X, 1.2), t], pavement=0.0)
    net.build()
    rk.stops(net, t, "E")
    rk.zone(net, "boost_N", (0.2, -4.5), "N", boost=rk.BOOST_RANGE)
    rk.zone(net, "bonus_S", (-0.2, -0.3), "S")
    ak.railway(net, -2.4, "RIGHT-LEFT", speed=0.8)


def l22(net):
    a = net.junction("A", 0, -2.0, turns="SRL")
    b = net.junction("B", 0, 1.6, turns="SRL")
    net.street([(0, -EDGE_Y), a, b, (0, EDGE_Y)], fwd=2, back=2)
    net.street([(-EDGE_X, -2.0), a])
    net.street([(EDGE_X, 1.6), b])
    net.build()
    rk.priority(net, a, "NS")
    rk.priority(net, b, "NS")
    people(net, 4, zebras=[(a, "N", 1.4)])


def l23(net):
    a = net.junction("A", 0, -2.6, turns="SRL")
    b = net.junction("B", 0, 0.1, turns="SRL")
    c = net.junction("C", 0, 2.5, turns="SRL")
    for d in "ENWS":
        a.gaps[d] = ak.ZEBRA_GAP
    net.street([(0, -EDGE_Y), a, b, c, (0, EDGE_Y)])
    net.street([(-EDGE_X, -2.6), a, (EDGE_X, -2.6)])
    net.street([(EDGE_X, 0.1), b, (-EDGE_X, 0.1)], fwd=1, back=0)
    net.street([(-EDGE_X, 2.5), c])
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[9, 9], synced=True)
    rk.stops(net, b, "E")
    rk.priority(net, c, "NS")
    people(net, 4, lit=a, lit_arms="NS")


def l24(net):
    a = net.junction("A", -0.9, -2.2, turns="SRL")
    b = net.junction("B", -0.9, 1.3, turns="SRL")
    for d in "ENWS":
        b.gaps[d] = ak.ZEBRA_GAP
    net.street([(-0.9, -EDGE_Y), a, b, (-0.9, EDGE_Y)])
    net.street([(-EDGE_X, -2.2), a, (EDGE_X, -2.2)])
    net.street([(-EDGE_X, 1.3), b, (EDGE_X, 1.3)])
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[8, 8])
    rk.lights(net, b, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[9, 9], synced=True)
    ak.railway(net, 1.3, "TOP-DOWN", speed=0.8)
    people(net, 4, lit=b, lit_arms="EW")


L, S, T, P, Z, W, R, TR = ("traffic_light", "stop", "priority", "pedestrian", "speed", "left_turn", "railway",
                           "train")

LEVELS = [
    Level("First crossroads", [], l01, 25, 30, 0, (3.0, 5.5), theme="suburb"),
    Level("Traffic lights", [L], l02, 20, 45, 1, (3.2, 6.0), theme="downtown"),
    Level("Stop signs", [S], l03, 22, 45, 3, (3.0, 5.8), theme="village"),
    Level("Priority road", [T], l04, 25, 45, 5, (2.8, 5.4), theme="old_town"),
    Level("Speed zones", [L, Z], l05, 28, 40, 8, (2.8, 5.2), theme="industrial"),
    Level("Zebra crossings", [P], l06, 25, 45, 10, (3.5, 6.0), theme="campus"),
    Level("Lit crossings", [L, P], l07, 25, 50, 13, (3.4, 6.0), theme="market_town"),
    Level("Railway", [TR, R], l08, 25, 45, 15, (3.5, 6.5), theme="farmland"),
    Level("T-junction", [S], l09, 20, 45, 17, (3.6, 6.4), theme="lakeside"),
    Level("Left turns", [L, W], l10, 22, 45, 19, (3.6, 6.4), theme="city"),
    Level("Bend in the road", [T, W], l11, 22, 45, 21, (3.4, 6.2), theme="parkland"),
    Level("Two junctions", [L, S], l12, 25, 45, 24, (3.0, 5.6), theme="suburb"),
    Level("One-way streets", ["one_way"], l13, 22, 45, 27, (3.0, 5.6), theme="old_town"),
    Level("Level crossing", [L, TR, R], l14, 25, 45, 30, (3.2, 5.8), theme="industrial"),
    Level("Avenue", [L, "two_lanes"], l15, 28, 45, 33, (2.6, 5.0), theme="city"),
    Level("School crossing", [L, P], l16, 28, 45, 36, (3.0, 5.6), theme="campus"),
    Level("Back streets", [S, P, "one_way"], l17, 28, 45, 39, (3.0, 5.6), theme="village"),
    Level("Three junctions", [L, S, T], l18, 30, 45, 42, (2.8, 5.2), theme="market_town"),
    Level("Busy crossroads", [L, "two_lanes"], l19, 32, 45, 45, (2.0, 4.0), theme="sports"),
    Level("Rush hour", [L, P, "two_lanes"], l20, 32, 45, 48, (2.2, 4.4), theme="downtown"),
    Level("Country road", [S, Z, TR, R], l21, 30, 45, 51, (2.8, 5.2), theme="farmland"),
    Level("Main road", [T, P, "two_lanes"], l22, 32, 45, 54, (2.4, 4.6), theme="seaside"),
    Level("Old town", [L, S, T, P], l23, 34, 45, 57, (2.6, 5.0), theme="old_town"),
    Level("Big city", [L, P, TR, R], l24, 36, 45, 60, (2.4, 4.6), theme="city"),
]

# The codes of the level cards, by level number (the menu's cards read this).
LEVEL_CONTENT = {n + 1: lv.features for n, lv in enumerate(LEVELS) if lv.features}


def menu_map():
    m = Map("menu_map", "make_levels.py")
    net = Net(m, finish=False)
    cross(net, turns="SRL")
    net.build()
    background = towns.decorate(m, net.keep_out, "suburb", 99)
    return m.build({"mapFromTheMenu": True, "rateRangeMin": 1.5, "rateRangeMax": 3}, background="#5aa844"
                   if background else background)
