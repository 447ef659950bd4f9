#!/usr/bin/env python3
"""Writes the first map (assets/maps/map_01.json) and the menu's decorative map; the maps
that bring traffic rules come from tools/make_rule_maps.py, the ones with people and trains from
tools/make_actor_maps.py.

A map is one object tree: the road surface drawn from its road list, decoration sprites,
"Waypoints" (entry, approach, leave and exit points of every lane), "Edges" (named corner
points; unused by the steering, kept for authoring), trigger areas (entry locks, turn-signal
switches, removal areas) and its Traffic and SpawnCars. Lanes keep to the right: a road along
x carries eastbound traffic at y = -L and westbound at y = +L. Run from the repository root.
"""
import json
import os

from mapkit import Map, crossroads, decorate_city


def level_maps():
    maps = []
    m = Map("map_01", "make_maps.py")
    crossroads(m, turns_left=False, turns_right=True)
    decorate_city(m, 0)
    level = m.build({"rateRangeMin": 3.5, "rateRangeMax": 6.5})
    # The first lesson: two scripted cars about to crash.
    level["children"].append({"template": "prefabs/tutorial/TutorialLevel1"})
    maps.append(level)

    return maps


def menu_map():
    m = Map("menu_map", "make_maps.py")
    # Decorative traffic is never counted: no finish areas.
    crossroads(m, turns_left=True, turns_right=True, finish=False)
    decorate_city(m, 3)
    return m.build({"mapFromTheMenu": True, "rateRangeMin": 1.5, "rateRangeMax": 3}, background="#5aa844")


def main():
    os.makedirs("assets/maps", exist_ok=True)
    levels = level_maps()
    for m in levels + [menu_map()]:
        with open(f"assets/maps/{m['name']}.json", "w") as f:
            json.dump(m, f, indent=1)
            f.write("\n")
    print("map_01 and the menu map")


if __name__ == "__main__":
    main()
