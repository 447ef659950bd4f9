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
    # A zebra right beside the lit junction that the lights do not hold (people cross whenever
    # they come; the cars turning in over it must wait for them), and one down the road.
    a = cross(net, y=0.4)
    a.gaps["W"] = ak.ZEBRA_GAP
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[9, 9])
    people(net, 3.5, zebras=[(a, "W", None), (a, "S", 2.3)])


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
    # Three junctions down one road: lights at the bottom, a side street that gives way to the
    # main road in the middle (its priority cars come into sight far enough up), and a stop sign
    # on the side street at the top.
    a = net.junction("A", 0, -3.2)
    b = net.junction("B", 0, -0.5, turns="SRL")
    c = net.junction("C", 0, 2.1, turns="SRL")
    net.street([(0, -EDGE_Y), a, b, c, (0, EDGE_Y)])
    net.street([(-EDGE_X, -3.2), a, (EDGE_X, -3.2)])
    net.street([(-EDGE_X, -0.5), b])
    net.street([(EDGE_X, 2.1), c])
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[8, 9])
    rk.priority(net, b, "NS")
    rk.stops(net, c, "E")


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
    # Lights with their zebras at the bottom, a one-way street that gives way in the middle, a
    # stop sign at the top.
    a = net.junction("A", 0, -2.9, turns="SRL")
    b = net.junction("B", 0, -0.2, turns="SRL")
    c = net.junction("C", 0, 2.2, turns="SRL")
    for d in "ENWS":
        a.gaps[d] = ak.ZEBRA_GAP
    net.street([(0, -EDGE_Y), a, b, c, (0, EDGE_Y)])
    net.street([(-EDGE_X, -2.9), a, (EDGE_X, -2.9)])
    net.street([(EDGE_X, -0.2), b, (-EDGE_X, -0.2)], fwd=1, back=0)
    net.street([(-EDGE_X, 2.2), c])
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[9, 9], synced=True)
    rk.priority(net, b, "NS")
    rk.stops(net, c, "W")
    people(net, 4, lit=a, lit_arms="NS")


def l23(net):
    # A two-lane main road with people crossing it: a side street that gives way to it below, a
    # lit one above. The lower junction sits far enough down that the main road's cars come into
    # sight before a side-street car must decide.
    a = net.junction("A", 0, -2.4, turns="SRL")
    b = net.junction("B", 0, 0.9, turns="SRL")
    net.street([(0, -EDGE_Y), a, b, (0, EDGE_Y)], fwd=2, back=2)
    net.street([(-EDGE_X, -2.4), a])
    net.street([(EDGE_X, 0.9), b])
    net.build()
    rk.priority(net, a, "NS")
    rk.lights(net, b, {"N": 0, "S": 0, "E": 1}, green=[10, 6])
    people(net, 3.5, zebras=[(a, "N", 1.4), (a, "S", 1.6)])


def l24(net):
    # Two lit junctions up a street (the upper one with zebras held by its lights), and a railway
    # beside them across both cross streets.
    a = net.junction("A", -0.7, -2.4, turns="SRL")
    b = net.junction("B", -0.7, 1.2, turns="SRL")
    for d in "NS":
        b.gaps[d] = ak.ZEBRA_GAP
    net.street([(-0.7, -EDGE_Y), a, b, (-0.7, EDGE_Y)])
    net.street([(-EDGE_X, -2.4), a, (EDGE_X, -2.4)])
    net.street([(-EDGE_X, 1.2), b, (EDGE_X, 1.2)])
    net.build()
    rk.lights(net, a, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[8, 8])
    rk.lights(net, b, {"E": 0, "W": 0, "N": 1, "S": 1}, green=[9, 9], synced=True)
    ak.railway(net, 1.5, "TOP-DOWN", speed=0.8)
    people(net, 4, lit=b, lit_arms="NS")


L, S, T, P, Z, W, R, TR = ("traffic_light", "stop", "priority", "pedestrian", "speed", "left_turn", "railway",
                           "train")

LEVELS = [
    Level("First crossroads", [], l01, 25, 30, 0, (3.0, 5.5), theme="suburb"),
    Level("Traffic lights", [L], l02, 22, 40, 1, (3.0, 5.6), theme="downtown"),
    Level("Stop signs", [S], l03, 24, 40, 3, (2.9, 5.4), theme="village"),
    Level("Priority road", [T], l04, 28, 40, 5, (2.6, 5.0), theme="old_town"),
    Level("Speed zones", [L, Z], l05, 28, 40, 8, (2.8, 5.2), theme="industrial"),
    Level("Zebra crossings", [P], l06, 30, 40, 10, (2.8, 5.2), theme="campus"),
    Level("Lit crossings", [L, P], l07, 28, 40, 13, (3.0, 5.6), theme="market_town"),
    Level("Railway", [TR, R], l08, 28, 40, 15, (3.2, 6.0), theme="farmland"),
    Level("T-junction", [S], l09, 24, 40, 17, (3.2, 6.0), theme="lakeside"),
    Level("Left turns", [L, W], l10, 26, 40, 19, (3.2, 6.0), theme="city"),
    Level("Bend in the road", [T, W], l11, 34, 40, 21, (2.4, 4.4), theme="parkland"),
    Level("Two junctions", [L, S], l12, 32, 40, 24, (2.4, 4.4), shrink=2.5, theme="suburb"),
    Level("One-way streets", ["one_way"], l13, 30, 40, 27, (2.6, 4.8), theme="old_town"),
    Level("Level crossing", [L, TR, R], l14, 32, 40, 30, (2.6, 4.8), shrink=2.5, theme="industrial"),
    Level("Avenue", [L, "two_lanes"], l15, 34, 40, 33, (2.0, 3.8), shrink=3, theme="city"),
    Level("School crossing", [L, P], l16, 34, 40, 36, (2.2, 4.2), shrink=3, theme="campus"),
    Level("Back streets", [S, P, "one_way"], l17, 40, 35, 39, (1.8, 3.4), shrink=3.5, theme="village"),
    Level("Three junctions", [L, S, T], l18, 40, 35, 42, (1.9, 3.6), shrink=3.5, theme="market_town"),
    Level("Busy crossroads", [L, "two_lanes"], l19, 44, 35, 45, (1.4, 2.8), shrink=4, theme="sports"),
    Level("Rush hour", [L, P, "two_lanes"], l20, 44, 30, 48, (1.5, 3.0), shrink=4, theme="downtown"),
    Level("Country road", [S, Z, TR, R], l21, 44, 30, 51, (1.6, 3.2), shrink=4, theme="farmland"),
    Level("Old town", [L, S, T, P], l22, 50, 30, 54, (1.6, 3.2), shrink=4, theme="old_town"),
    Level("Main road", [L, T, P, "two_lanes"], l23, 50, 30, 57, (2.1, 4.2), shrink=4, theme="seaside"),
    Level("Big city", [L, P, TR, R], l24, 46, 30, 60, (2.0, 4.0), shrink=4, theme="city"),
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
