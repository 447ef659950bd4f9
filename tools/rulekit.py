"""The traffic rules of a map, placed on the arms of its junctions (tools/streets.py): traffic
lights with their controller, stop signs, priority and yield markers, speed zones. Each helper
also tells the town where it must leave room (the net's keep_out)."""
from mapkit import STOP_LINE, area, mark, sprite
from streets import DIRS, LANE, OPPOSITE, RIGHT, STOP_GAP, add, r3

LIGHT_SPRITES = [f"sprites/map/traffic_light_{c}.svg" for c in ("green", "yellow", "red")]
# The own cycle of a light that a controller drives: long enough never to run out in a level,
# so the controller alone decides the colour.
LONG = 100000
STOP_AREA = 0.9      # long enough for a car to brake to a stand inside after the player's tap
# Speed zones. Our cars cruise at 0.75 to 1.6 units per second; a zone must make the fastest of
# them at least a quarter faster to be felt (the level checker holds maps to that). A zone cannot
# slow a car down (a car keeps a speed above its new allowance): there are no calm zones.
BOOST_RANGE = (0.45, 0.75)   # a random boost per car
BOOST = 0.5                  # a fixed boost
ZONE_LENGTH = 0.5


def stop_line(net, j, d, dist):
    """The white line where the cars driving in over arm d stop, its junction side `dist` from
    the centre."""
    mark(net.m, "stop_line", net.before(j, d, dist + STOP_LINE / 2), OPPOSITE[d], net.across(j, d) - 0.04,
         STOP_LINE)


def box_along(d, length, across):
    """Width and height of a box that runs `length` along arm d and `across` over it."""
    return (length, across) if d in "EW" else (across, length)


def _keep(net, p, size=0.3):
    net.keep_out.append((p[0], p[1], size, size))


def lights(net, j, groups, green, yellow=2, first=0, synced=False):
    """A light at the stop line of every arm in `groups` (arm -> group), each with its red-light
    area from the stop line to the junction square, and one controller that gives the groups
    green in turn. `synced`: every light's own cycle follows the controller, so the time left of
    its red tells people on a zebra how long they may walk (see actorkit.lit_zebras)."""
    holder = {"name": f"traffic_lights_{j.name}", "children": []}
    names, group_of = [], []
    wait = yellow + 1
    for d, group in groups.items():
        dist = j.distance(d)
        lx, ly = net.kerb(j, d, dist + 0.12)
        # A car that leaves the area on red has crossed the line on red.
        ax, ay = net.before(j, d, dist - STOP_GAP / 2)
        w, h = box_along(d, STOP_GAP, net.across(j, d) - 0.04)
        colour = 0 if group == first else 2
        times = [LONG, 2, LONG]
        if synced:
            other = sum(g for i, g in enumerate(green) if i != group) + wait * (len(green) - 1) - wait
            times = [green[group], wait, other]
        light = {"name": f"light_{d}", "position": list(r3((lx, ly))),
                 "components": [{"type": "SpriteRenderer", "sprite": LIGHT_SPRITES[colour], "sortingOrder": 6},
                                {"type": "TrafficLight", "states": LIGHT_SPRITES, "times": times,
                                 "initialColor": colour, "color": colour}],
                 "children": [area("redlight_area", ax - lx, ay - ly, w, h, [{"type": "RedlightTrigger"}])]}
        holder["children"].append(light)
        stop_line(net, j, d, dist)
        names.append(f"traffic_lights_{j.name}/light_{d}")
        group_of.append(group)
        _keep(net, (lx, ly), 0.35)
    holder["components"] = [{"type": "TrafficLightSystem", "traffic_lights": names, "tlight_group": group_of,
                             "green_time": green, "yellow_time": yellow, "first_green_group": first}]
    net.m.extra.append(holder)
    return holder


def stops(net, j, arms):
    holder = {"name": f"stop_signs_{j.name}", "children": []}
    for d in arms:
        dist = j.distance(d)
        x, y = net.before(j, d, dist + STOP_AREA / 2)
        w, h = box_along(d, STOP_AREA, net.across(j, d) - 0.04)
        holder["children"].append(area(f"stop_area_{d}", x, y, w, h, [{"type": "StopSignTrigger"}]))
        stop_line(net, j, d, dist)
        p = net.kerb(j, d, dist + 0.25)
        net.m.decor.append(sprite(f"stop_sign_{j.name}{d}", p[0], p[1], "sprites/map/stop_sign.svg", 5, scale=0.62))
        _keep(net, p)
    net.m.extra.append(holder)


def priority(net, j, main, marker=1.3):
    """Priority markers on the arms in `main`, yield markers on the others, `marker` beyond the
    stop line (after the entry lock, before the junction), with their signs."""
    holder = {"name": f"priority_markers_{j.name}", "children": []}
    for d, arm in j.arms.items():
        if not arm.inbound:
            continue
        has = d in main
        dist = j.distance(d)
        x, y = net.before(j, d, dist + marker + 0.2)
        w, h = box_along(d, 0.4, net.across(j, d) - 0.04)
        kind = "priority" if has else "yield"
        holder["children"].append(area(f"{kind}_{d}", x, y, w, h, [{"type": "PriorityTrigger", "HasPriority": has}]))
        p = net.kerb(j, d, dist + 0.6)
        net.m.decor.append(sprite(f"{kind}_sign_{j.name}{d}", p[0], p[1], f"sprites/map/{kind}_sign.svg", 5,
                                  scale=0.62))
        _keep(net, p)
    net.m.extra.append(holder)


def zone(net, name, p, d, boost=None, bonus=BOOST):
    """A speed zone at point p of a lane driven in direction d, marked with chevrons: `boost`
    (min, max) draws a random boost per car, else every car gets `bonus`."""
    w, h = box_along(d, ZONE_LENGTH, 0.36)
    comp = ({"type": "RandomSpeedBoost", "minSpeed": boost[0], "maxSpeed": boost[1]} if boost
            else {"type": "CarSpeedBonus", "bonusSpeed": bonus})
    holder = next((e for e in net.m.extra if e.get("name") == "speed_zones"), None)
    if holder is None:
        holder = {"name": "speed_zones", "children": []}
        net.m.extra.append(holder)
    holder["children"].append(area(name, p[0], p[1], w, h, [comp]))
    mark(net.m, "boost", p, d, 0.34, ZONE_LENGTH)


def lane_point(lane, k, dist):
    """The point `dist` along the stretch of `lane` that starts at its k-th waypoint."""
    a, b = lane.points[k][1], lane.points[k + 1][1]
    from streets import heading
    return add(a, heading(a, b), dist)


__all__ = ["lights", "stops", "priority", "zone", "lane_point", "box_along", "LIGHT_SPRITES", "DIRS", "LANE",
           "OPPOSITE", "RIGHT"]
