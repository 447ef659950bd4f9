"""Shared pieces of the UI scripts: rect transforms, images, texts, nodes and authored calls."""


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


class Tr:
    """A text from the catalogue: the entry `key` of assets/lang/crosstown.pot, shown in the
    player's language, with `args` for its {0}, {1} ... (numbers are written in the language's
    style)."""

    def __init__(self, key, *args):
        self.key, self.args = key, list(args)


def tr(key, *args):
    return Tr(key, *args)


def number(n):
    """A number alone, written in the player's style (1,500 / 1.500)."""
    return Tr(None, n)


def text_source(t):
    """The Text fields that say what it shows: plain text, a catalogue entry or a number."""
    if not isinstance(t, Tr):
        return {"text": t}
    fields = {"key": t.key} if t.key else {"text": "{0}"}
    if t.args:
        fields["args"] = t.args
    return fields
