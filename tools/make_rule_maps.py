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

from mapkit import (APPROACH, BOOST, BOOST_RANGE, EDGE_X, EDGE_Y, L, LIGHT_SPRITES, LONG, ROAD_W,  # noqa: F401
                    STOP, Map, area, area_box, crossroads, decorate_city, kerb_point, lane_point, sign,
                    speed_zone, sprite, stop_signs, traffic_lights)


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
    stop_signs(m, "NS")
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
    # Northbound cars draw a random boost at the bottom of the straight ...
    speed_zone(m, "boost_N", "N", cy + 4.4, cy, boost=BOOST_RANGE)
    # ... and southbound cars get a fixed one once they leave the junction. A boost lasts until
    # the car leaves the map.
    speed_zone(m, "bonus_S", "S", -(APPROACH + 0.6), cy, bonus=BOOST)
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
