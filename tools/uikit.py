"""Shared pieces of the UI scripts: rect transforms, images, nodes and authored calls."""


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch(inset=0):
    return rect((0, 0), (-2 * inset, -2 * inset), (0, 0), (1, 1))


def image(sprite=None, color=None, raycast=False, aspect=False):
    i = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    if color:
        i["color"] = list(color)
    if aspect:
        i["preserveAspect"] = True
    return i


def node(name, components, children=None, active=True):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def call(target, component, method, argument=None):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c
