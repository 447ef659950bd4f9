#!/usr/bin/env python3
"""Writes the maps that bring in the traffic rules, one new rule per level:

  map_02  traffic lights at the crossroads (two groups that take turns)
  map_03  stop signs on the north-south road
  map_04  a priority road (east-west) with yield markers on the crossing road
  map_05  a long north-south straight with speed zones, traffic lights at its junction

The shared pieces (map record, crossroads, areas) are in tools/mapkit.py. A tutorial prefab for level 2 or 3 is included as a child of its map when
the file exists. Run from the repository root.
"""
import json
import os

from mapkit import APPROACH, EDGE_X, EDGE_Y, L, ROAD_W, Map, area, crossroads, decorate_city, sprite  # noqa: F401

STOP = 0.6       # stop line, from the junction centre (the approach point)

LIGHT_SPRITES = [f"sprites/map/traffic_light_{c}.svg" for c in ("green", "yellow", "red")]
# The own cycle of a light that a controller drives: long enough never to run out in a level,
# so the controller alone decides the colour.
LONG = 100000

# Per heading: unit vector of travel, and the unit vector to the driver's right.
HEADINGS = {"E": ((1, 0), (0, -1)), "W": ((-1, 0), (0, 1)), "N": ((0, 1), (1, 0)), "S": ((0, -1), (-1, 0))}


def lane_point(h, dist, cy=0.0, side=0.0):
    """A point `dist` before the junction centre on heading h's lane, moved `side` to the right."""
    (fx, fy), (rx, ry) = HEADINGS[h]
    x = -fx * dist + rx * (L + side)
    y = cy - fy * dist + ry * (L + side)
    return x, y


def area_box(h, near, far, width=0.36):
    """Width and height of a box along heading h's lane from `near` to `far` before the centre."""
    length = far - near
    return (length, width) if h in "EW" else (width, length)


def kerb_point(h, dist, cy=0.0):
    """Beside the road on the driver's right, `dist` before the junction centre."""
    return lane_point(h, dist, cy, side=L + 0.32)


def traffic_lights(m, groups, green_time, cy=0.0, yellow_time=2, first=0):
    """A light at the stop line of every approach, each with its red-light area, and one
    controller; `groups` maps a heading to its group."""
    lights = {"name": "traffic_lights", "children": []}
    names, group_of = [], []
    for h, group in groups.items():
        lx, ly = kerb_point(h, STOP + 0.12, cy)
        # The area covers the lane from the stop line to the junction's edge: a car that leaves
        # it on red has crossed the line on red.
        ax, ay = lane_point(h, (STOP + ROAD_W / 2) / 2, cy)
        w, hh = area_box(h, ROAD_W / 2, STOP)
        trig = area("redlight_area", ax - lx, ay - ly, w, hh, [{"type": "RedlightTrigger"}])
        light = {"name": f"light_{h}", "position": [round(lx, 3), round(ly, 3)],
                 "components": [{"type": "SpriteRenderer", "sprite": LIGHT_SPRITES[2], "sortingOrder": 6},
                                {"type": "TrafficLight", "states": LIGHT_SPRITES, "times": [LONG, 2, LONG],
                                 "initialColor": 2, "color": 2}],
                 "children": [trig]}
        lights["children"].append(light)
        names.append(f"traffic_lights/light_{h}")
        group_of.append(group)
    lights["components"] = [{"type": "TrafficLightSystem", "traffic_lights": names, "tlight_group": group_of,
                             "green_time": green_time, "yellow_time": yellow_time, "first_green_group": first}]
    m.extra.append(lights)


def sign(m, name, h, dist, what, cy=0.0):
    x, y = kerb_point(h, dist, cy)
    m.decor.append(sprite(name, x, y, f"sprites/map/{what}.svg", 5, scale=0.62))


def tutorial(m, level):
    prefab = f"prefabs/tutorial/TutorialLevel{level}"
    if os.path.exists(f"assets/{prefab}.json"):
        m.extra.append({"name": f"TutorialLevel{level}", "template": prefab})


def map_02():
    # Level 2: the red light, alone. Right turns only, as in level 1.
    m = Map("map_02", "make_rule_maps.py")
    crossroads(m, turns_right=True)
    decorate_city(m, 1)
    traffic_lights(m, {"E": 0, "W": 0, "N": 1, "S": 1}, green_time=[8, 8])
    tutorial(m, 2)
    return m.build({"rateRangeMin": 3.2, "rateRangeMax": 6.0})


def map_03():
    # Level 3: stop signs on the north-south road; the east-west road drives through.
    m = Map("map_03", "make_rule_maps.py")
    crossroads(m, turns_right=True)
    decorate_city(m, 2)
    stops = {"name": "stop_signs", "children": []}
    for h in "NS":
        # Long enough for a car to brake to a stand inside after the player's tap.
        near, far = STOP, STOP + 0.9
        x, y = lane_point(h, (near + far) / 2)
        w, hh = area_box(h, near, far)
        stops["children"].append(area(f"stop_area_{h}", x, y, w, hh, [{"type": "StopSignTrigger"}]))
        sign(m, f"stop_sign_{h}", h, STOP + 0.25, "stop_sign")
    m.extra.append(stops)
    tutorial(m, 3)
    return m.build({"rateRangeMin": 3.0, "rateRangeMax": 5.8})


def map_04():
    # Level 4: priority. East-west is the priority road; north-south cars must give way.
    m = Map("map_04", "make_rule_maps.py")
    crossroads(m, turns_right=True)
    decorate_city(m, 3)
    markers = {"name": "priority_markers", "children": []}
    for h in "ENWS":
        has = h in "EW"
        near, far = 1.9, 2.3   # well before the junction, after the entry lock
        x, y = lane_point(h, (near + far) / 2)
        w, hh = area_box(h, near, far)
        markers["children"].append(area(f"{'priority' if has else 'yield'}_{h}", x, y, w, hh,
                                        [{"type": "PriorityTrigger", "HasPriority": has}]))
        sign(m, f"{'priority' if has else 'yield'}_sign_{h}", h, 1.2, "priority_sign" if has else "yield_sign")
    m.extra.append(markers)
    return m.build({"rateRangeMin": 2.8, "rateRangeMax": 5.4})


def map_05():
    # Level 5: speed zones on a long straight, with traffic lights (level 2) at its junction.
    cy = 2.6
    m = Map("map_05", "make_rule_maps.py")
    crossroads(m, cy=cy, turns_right=True)
    clear = [(0, 0, 0.9, 9), (0, cy, 9, 0.9)]  # keep the roads free of decoration
    decorate_city(m, 0, keep_clear=clear)
    for i, (what, x, y) in enumerate([("tree_1", -1.2, -2.0), ("tree_3", 1.2, -1.2), ("bush", -1.1, -0.4),
                                      ("tree_2", 1.3, 0.6), ("tree_4", 2.4, -0.3),
                                      ("tree_autumn", -2.6, -1.9)]):
        m.decor.append(sprite(f"straight_{what}_{i}", x, y, f"sprites/map/{what}.svg",
                              -2 if what.startswith(("building", "house")) else -1))
    traffic_lights(m, {"E": 0, "W": 0, "N": 1, "S": 1}, green_time=[7, 9], cy=cy)
    zones = {"name": "speed_zones", "children": []}
    # Northbound cars draw a random boost at the bottom of the straight ...
    x, y = lane_point("N", cy - (-4.6), cy)
    zones["children"].append(area("boost_N", x, y, 0.36, 0.3, [{"type": "RandomSpeedBoost"}]))
    # ... southbound cars get a fixed one once they leave the junction ...
    x, y = lane_point("S", -(APPROACH + 0.5), cy)
    zones["children"].append(area("bonus_S", x, y, 0.36, 0.3, [{"type": "CarSpeedBonus", "bonusSpeed": 0.2}]))
    # ... and every car calms down again after the junction or before leaving the straight.
    x, y = lane_point("N", -(APPROACH + 0.5), cy)
    zones["children"].append(area("calm_N", x, y, 0.36, 0.3, [{"type": "CarSpeedBonus", "bonusSpeed": 0}]))
    for h, (x, y) in {"E": lane_point("E", -(APPROACH + 0.5), cy), "W": lane_point("W", -(APPROACH + 0.5), cy)}.items():
        zones["children"].append(area(f"calm_{h}", x, y, 0.3, 0.36, [{"type": "CarSpeedBonus", "bonusSpeed": 0}]))
    m.extra.append(zones)
    return m.build({"rateRangeMin": 2.8, "rateRangeMax": 5.2})


def main():
    os.makedirs("assets/maps", exist_ok=True)
    maps = [map_02(), map_03(), map_04(), map_05()]
    for m in maps:
        with open(f"assets/maps/{m['name']}.json", "w") as f:
            json.dump(m, f, indent=1)
            f.write("\n")
    print(f"{len(maps)} rule maps")


if __name__ == "__main__":
    main()
