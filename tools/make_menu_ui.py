#!/usr/bin/env python3
"""Writes the menu scene's UI (assets/prefabs/menu/Canvas.json): the main panel with the level
carousel, the wallet strip and the buttons to the shops, the five shop panels (instances of their
own prefabs, see tools/make_shop_ui.py) and the small pop-ups: settings, credits, the rating
prompt, the final message and the feature tips. Also writes the feature icon of the level cards
(assets/prefabs/menu/content_icon.json).

The carousel gets one card per level, "level1" ... "levelN". The game manager's TotalLevels must
not be larger than N; spare cards wait off screen.

Run from the project root: python3 tools/make_menu_ui.py [--levels N]   (default: every level of tools/levels.py)
"""
import argparse
import json
import os

import catalogues
from levels import LEVEL_CONTENT as LEVELS_CONTENT, LEVELS
from uikit import call, image, node, number, rect, stretch, text_source, tr  # noqa: F401

ROOT = os.path.join(os.path.dirname(__file__), "..")
OUT = os.path.join(ROOT, "assets", "prefabs", "menu")
UI = "sprites/ui/"
FEATURES = UI + "features/"
NAVIGATOR = "/Main Camera"
INK = (0.16, 0.22, 0.32, 1)
SOFT_INK = (0.36, 0.42, 0.52, 1)

# What each level shows on its card, in display order (the codes of the tip panel): the level
# table's own list (tools/levels.py). Levels without any show "NO RESTRICTIONS!".
LEVEL_CONTENT = LEVELS_CONTENT
# Every feature a card can show (each has its picture in sprites/ui/features and its tip).
FEATURE_CODES = ["train", "speed", "traffic_light", "pedestrian", "stop", "priority", "railway", "left_turn", "one_way",
                 "two_lanes"]


def languages():
    """The language toggles' names: each catalogue's X-Language-Name, the source (English) first,
    then the translations by file name. The game stores the chosen toggle's name."""
    def name(file):
        header, _ = catalogues.read(os.path.join(catalogues.LANG, file))
        found = catalogues.header_field(header, "X-Language-Name")
        if not found:
            raise SystemExit(f"assets/lang/{file}: no X-Language-Name in the header")
        return found
    return [name(os.path.basename(catalogues.TEMPLATE))] + [name(f) for f in catalogues.translations()]


LANGUAGE_COLUMNS, LANGUAGE_ROW = 2, 70  # the language toggles' grid: columns and row spacing

# ---------------------------------------------------------------- helpers


def text(t, size=32, color=(1, 1, 1, 1), bold=False, align="MiddleCenter", wrap=None):
    d = {"type": "Text", **text_source(t), "fontSize": size, "color": list(color), "bold": bold, "alignment": align}
    if wrap is not None:
        d["wrap"] = wrap
    return d


def button(name, pos, size, sprite, calls, label=None, label_size=36, icon=None, icon_size=None, anchor=(0.5, 0.5)):
    children = []
    if icon:
        s = icon_size or size[1] * 0.62
        ipos = (-size[0] / 2 + size[1] / 2 + 6, 4) if label else (0, 4)
        children.append(node("icon", [rect(ipos, (s, s)), image(icon, aspect=True)]))
    if label:
        lpos = (size[1] * 0.3, 4) if icon else (0, 4)
        children.append(node("label", [rect(lpos, (size[0] - 30, size[1] - 10)), text(label, label_size, bold=True)]))
    return node(name, [rect(pos, size, anchor), image(sprite, raycast=True), {"type": "Button", "onClick": calls}],
                children)


def tap_sound(name="tap1"):
    return call(".", "CallAudioManager", "PlayAudio", name)

# ---------------------------------------------------------------- level cards


def level_card(n, x):
    """A card of the carousel: header with the level ribbon, the stars, a picture well with the
    message and the feature icons (or the lock), the record at the bottom."""
    stars = [node(f"star_{k}", [rect(p, (s, s)), image(UI + "star_empty.svg", aspect=True)])
             for k, p, s in ((1, (-100, 108), 84), (2, (0, 122), 104), (3, (100, 108), 84))]
    return node(f"level{n}", [rect((x, 0), (500, 700)), image(UI + "level_card.svg"),
                              {"type": "GameContent", "content": LEVEL_CONTENT.get(n, [])}], [
        node("level_ribbon", [rect((0, 282), (380, 86)), image(UI + "ribbon.svg")], [
            node("level_title", [rect((0, 8), (300, 60)), text(tr("level.title", n), 44, bold=True)])]),
        *stars,
        # A lock message runs to three lines; it keeps above the lock.
        node("message", [rect((0, 35), (420, 110)), text("", 28, INK, bold=True, wrap=True)]),
        node("contents", [rect((0, -78), (420, 110))]),
        node("locked", [rect((0, -104), (100, 100))], [
            node("lock", [stretch(), image(UI + "icon_lock.svg", (0.25, 0.3, 0.38, 1), aspect=True)])],
             active=False),
        node("record", [rect((20, -206), (260, 60)), text(tr("card.record", 0), 36, INK, bold=True)], [
            node("icon", [rect((-150, 0), (56, 56)), image(UI + "car_counter.svg", aspect=True)])]),
    ])


def content_icon():
    """One feature icon of a card: a white disc that opens the feature's tip."""
    return {"comment": None, "name": "content_icon",
            "components": [rect((0, 0), (100, 100)), image(UI + "circle.svg", (1, 1, 1, 1), raycast=True), {"type": "Button"}],
            "children": [node("illustration", [rect((0, 0), (74, 74)), image(None, aspect=True)])]}

# ---------------------------------------------------------------- main panel


def wallet():
    # Room for six digits and their separator on one line: a player's coins run into the
    # hundred thousands.
    def pill(name, y, sprite, calls):
        return node(name + "_pill", [rect((-24, y), (270, 52), (1, 1), pivot=(1, 0.5)), image(UI + "white.svg", (0, 0, 0, 0.35))], [
            node("icon", [rect((-109, 0), (48, 48)), image(sprite, aspect=True)]),
            node(name, [rect((0, 0), (160, 48)), text(number(0), 32, bold=True, align="MiddleRight", wrap=False)]),
            node("add", [rect((-4, 0), (46, 46), (1, 0.5), pivot=(1, 0.5)), image(UI + "round_button.svg", raycast=True),
                         {"type": "Button", "onClick": calls}],
                 [node("label", [rect((0, 3), (40, 44)), text("+", 36, bold=True)])]),
        ])
    to_exchange = [tap_sound(), call(NAVIGATOR, "MenuNavigator", "GoToShopMenu")]
    base = "levels_panel/top_bar/wallet/"
    shown = {"type": "MoneyAreaText", "coinsText": base + "coins_pill/coins", "diamondsText": base + "diamonds_pill/diamonds"}
    return node("wallet", [rect((0, 0), (0, 0), (0, 0), (1, 1)), shown], [
        pill("coins", -44, UI + "coin.svg", to_exchange), pill("diamonds", -104, UI + "diamond.svg", to_exchange)])


def top_bar():
    return node("top_bar", [rect((0, 0), (0, 140), (0, 1), (1, 1), pivot=(0.5, 1)), image(UI + "top_bar.svg")], [
        button("settings_button", (74, -68), (96, 96), UI + "round_button_blue.svg",
               [tap_sound(), call("popups/settings", "WarningAnimation", "Open")], icon=UI + "icon_settings.svg",
               anchor=(0, 1)),
        button("credits_button", (180, -68), (96, 96), UI + "round_button_blue.svg",
               [tap_sound(), call("popups/credits", "WarningAnimation", "Open")], icon=UI + "icon_info.svg",
               anchor=(0, 1)),
        wallet(),
    ])


def shop_button(name, x, sprite, icon, label, method):
    b = button(name, (x, 118), (136, 136), sprite, [tap_sound(), call(NAVIGATOR, "MenuNavigator", method)],
               icon=icon, icon_size=84, anchor=(0.5, 0))
    b["children"].append(node("caption", [rect((0, -92), (220, 44)), text(label, 30, bold=True)]))
    b["children"].append(node("caption_shadow", [rect((2, -95), (220, 44)), text(label, 30, (0, 0, 0, 0.45), bold=True)]))
    # The shadow draws first.
    b["children"][-1], b["children"][-2] = b["children"][-2], b["children"][-1]
    return b


def levels_panel(levels):
    cards = [level_card(n, 0 if n == 1 else 500) for n in range(1, levels + 1)]
    icons = {
        "type": "CreateGameContentIcons", "item": "prefabs/menu/content_icon",
        "ids": FEATURE_CODES,
        "icons": [FEATURES + f"{c}.svg" for c in FEATURE_CODES],
        "tips": "popups",
    }
    selecter = {
        "type": "LevelSelecter",
        "nextButton": "levels_panel/next", "previousButton": "levels_panel/previous", "playButton": "levels_panel/play",
        "stars_0": UI + "stars_0.svg", "stars_1": UI + "stars_1.svg", "stars_2": UI + "stars_2.svg",
        "stars_3": UI + "stars_3.svg", "star_active": UI + "star_full.svg", "star_inactive": UI + "star_empty.svg",
    }
    play_calls = [tap_sound("tap2"), call("levels_panel", "LevelSelecter", "PlayGame")]
    return node("levels_panel", [stretch(), selecter], [
        # Lets the town show through at the top and darkens it a little behind the carousel.
        # The band fades out above and below, clear of the logo and the shop buttons.
        node("shade", [rect((0, -70), (0, 760), (0, 0.5), (1, 0.5)), image(UI + "shade_band.svg", (0.05, 0.1, 0.18, 0.36))]),
        top_bar(),
        node("logo", [rect((0, -144), (300, 180), (0.5, 1), pivot=(0.5, 1)), image(UI + "logo.svg", aspect=True)]),
        node("panel", [rect((0, -40), (500, 700))], [
            node("mask", [stretch(), image(UI + "white.svg", (1, 1, 1, 0.01), raycast=True), {"type": "Mask", "showMaskGraphic": False}], [
                node("levels", [stretch(), icons], cards)])]),
        button("previous", (-300, -40), (100, 100), UI + "round_button_amber.svg",
               [tap_sound(), call("levels_panel", "LevelSelecter", "PreviousButton")], icon=UI + "icon_prev.svg"),
        button("next", (300, -40), (100, 100), UI + "round_button_amber.svg",
               [tap_sound(), call("levels_panel", "LevelSelecter", "NextButton")], icon=UI + "icon_next.svg"),
        button("play", (0, -392), (300, 104), UI + "button_green.svg", play_calls, label=tr("menu.play"), label_size=46,
               icon=UI + "icon_play.svg"),
        shop_button("upgrades_button", -230, UI + "round_button_blue.svg", UI + "icon_upgrade.svg", tr("menu.upgrades"), "GoToUpgradesMenu"),
        shop_button("cars_button", 0, UI + "round_button_red.svg", UI + "icon_car.svg", tr("menu.cars"), "GoToCarMarketMenu"),
        shop_button("money_button", 230, UI + "round_button_amber.svg", UI + "icon_shop.svg", tr("menu.coins"), "GoToShopMenu"),
    ])

# ---------------------------------------------------------------- pop-ups


def popup(name, size, title, children, components=(), close_calls=None):
    """A pop-up: a dark backdrop over everything with a white window; WarningAnimation grows it."""
    window = [node("title", [rect((0, size[1] / 2 - 70), (size[0] - 140, 70)), text(title, 48, INK, bold=True)])]
    if close_calls is not None:
        window.append(button("close", (size[0] / 2 - 40, size[1] / 2 - 40), (90, 90), UI + "round_button_red.svg",
                             close_calls, icon=UI + "icon_close.svg"))
    return node(name, [stretch(), image(UI + "dark_bg.svg", raycast=True), {"type": "WarningAnimation"}, *components], [
        node("window", [rect((0, 0), size), image(UI + "panel.svg", raycast=True)], window + children)], active=False)


def switch(name, pos, settings_sound="tap1"):
    """An on/off toggle: grey disc, green disc with a tick while on."""
    return node(name, [rect(pos, (84, 84)), image(UI + "round_button_grey.svg", raycast=True),
                       {"type": "Toggle", "graphic": f"popups/settings/window/{name}_on" if False else None,
                        "onValueChanged": [call("popups/settings", "Settings", "PlayAudio", settings_sound)]}], [
        node("on", [stretch(), image(UI + "round_button.svg")], [
            node("tick", [rect((0, 3), (54, 54)), image(UI + "icon_check.svg", aspect=True)])])])


def settings_popup():
    base = "popups/settings/window/"

    def row(label, icon, y, toggle_name, toggle_path, caption):
        t = switch(toggle_name, (170, 0))
        t["components"][2]["graphic"] = toggle_path + "/on"
        return [node(label + "_icon", [rect((-200, y), (64, 64)), image(icon, INK, aspect=True)]),
                node(label + "_label", [rect((-20, y), (260, 60)), text(caption, 36, INK, bold=True, align="MiddleLeft")]),
                node(toggle_name + "_row", [rect((0, y), (0, 0))], [t])]

    rows = []
    rows += row("sound", UI + "icon_sound.svg", 230, "sound", base + "sound_row/sound", tr("settings.sound"))
    rows += row("music", UI + "icon_music.svg", 130, "music", base + "music_row/music", tr("settings.music"))
    vib = switch("toggle", (170, 0))
    vib["components"][2]["graphic"] = base + "vibration/toggle/on"
    rows += [
        # The vibration row; devices without vibration control hide it and the language rows move up.
        node("vibrations_txt", [rect((-20, 30), (260, 60)), text(tr("settings.vibration"), 36, INK, bold=True, align="MiddleLeft")], [
            node("icon", [rect((-180, 0), (64, 64)), image(UI + "icon_vibration.svg", INK, aspect=True)])]),
        node("vibration", [rect((0, 30), (0, 0))], [vib]),
        node("language_txt", [rect((0, -80), (460, 50)), text(tr("settings.language"), 32, SOFT_INK, bold=True)]),
    ]
    toggles = []
    names = languages()
    for i, lang in enumerate(names):
        # Two to a row; the first row sits where the group is placed.
        x = (i % LANGUAGE_COLUMNS - (LANGUAGE_COLUMNS - 1) / 2) * 230
        toggles.append(node(lang, [rect((x, -(i // LANGUAGE_COLUMNS) * LANGUAGE_ROW), (220, 60)),
                                   image(UI + "button_grey.svg", raycast=True),
                                   {"type": "Toggle", "group": base + "languages", "graphic": base + f"languages/{lang}/on",
                                    "onValueChanged": [call("popups/settings", "Settings", "PlayAudio", "tap1")]}], [
            node("on", [stretch(), image(UI + "button_blue.svg")]),
            node("label", [rect((0, 3), (200, 50)), text(lang, 28, bold=True)])]))
    # SAVE hangs under the language rows, so it follows them up when the vibration row is hidden.
    last_row = (len(names) - 1) // LANGUAGE_COLUMNS
    toggles.append(button("save", (0, -109 - last_row * LANGUAGE_ROW), (280, 96), UI + "button_green.svg",
                       [call("popups/settings", "Settings", "SaveSettings")], label=tr("settings.save"), label_size=40,
                       icon=UI + "icon_check.svg"))
    rows.append(node("languages", [rect((0, -161), (480, 70)), {"type": "ToggleGroup"}], toggles))
    settings = {"type": "Settings", "sound": base + "sound_row/sound", "music": base + "music_row/music",
                "vibrations": base + "vibration/toggle", "languages": base + "languages",
                "settings_button": "levels_panel/top_bar/settings_button"}
    return popup("settings", (560, 820), tr("settings.title"), rows, [settings],
                 close_calls=[call("popups/settings", "Settings", "SaveSettings")])


def centred_text(name, y, t, size=32, color=SOFT_INK, h=60, bold=False, w=480):
    return node(name, [rect((0, y), (w, h)), text(t, size, color, bold=bold, wrap=True)])


def credits_popup():
    lines = [
        centred_text("game", 180, "CROSSTOWN", 40, INK, bold=True),
        centred_text("made_by", 124, tr("credits.made_by"), 26, w=500),
        centred_text("code", 58, tr("credits.code"), 26, h=80, w=500),
        centred_text("sound", -14, tr("credits.sound"), 26, w=500),
        centred_text("font", -66, tr("credits.font"), 26, w=500),
        button("privacy", (0, -220), (340, 90), UI + "button_blue.svg",
               [tap_sound(), call("popups/credits", "Credits", "ReadPrivacyPolicy")], label=tr("credits.privacy"), label_size=32),
    ]
    return popup("credits", (560, 660), tr("credits.title"), lines,
                 [{"type": "Credits", "credits_button": "levels_panel/top_bar/credits_button"}],
                 close_calls=[tap_sound(), call("popups/credits", "WarningAnimation", "Close")])


def rate_popups():
    rate_1 = popup("rate_1", (560, 560), tr("rate.title"), [
        node("picture", [rect((0, 90), (260, 90)), image(UI + "stars_3.svg", aspect=True)]),
        centred_text("question", -10, tr("rate.question"), 30, h=90),
        button("yes", (-126, -170), (236, 90), UI + "button_green.svg", [tap_sound(), call("popups", "RateGame", "ShowRate2")],
               label=tr("rate.yes"), label_size=36),
        button("no", (126, -170), (236, 90), UI + "button_grey.svg", [tap_sound(), call("popups", "RateGame", "CloseRate1")],
               label=tr("rate.no"), label_size=28),
    ], close_calls=[tap_sound(), call("popups", "RateGame", "CloseRate1")])
    rate_2 = popup("rate_2", (560, 560), tr("rate.us"), [
        node("picture", [rect((0, 90), (260, 90)), image(UI + "stars_3.svg", aspect=True)]),
        centred_text("ask", -10, tr("rate.ask"), 30, h=90),
        button("rate", (-126, -170), (236, 90), UI + "button_green.svg", [tap_sound(), call("popups", "RateGame", "Rate")],
               label=tr("rate.rate"), label_size=36),
        button("later", (126, -170), (236, 90), UI + "button_grey.svg", [tap_sound(), call("popups", "RateGame", "CloseRate2")],
               label=tr("rate.later"), label_size=32),
    ], close_calls=[tap_sound(), call("popups", "RateGame", "CloseRate2")])
    final = popup("finished_message", (560, 600), tr("final.title"), [
        node("picture", [rect((0, 110), (260, 90)), image(UI + "stars_3.svg", aspect=True)]),
        centred_text("message", -10, tr("final.message"), 30, h=130),
        button("ok", (0, -200), (260, 90), UI + "button_green.svg",
               [tap_sound(), call("popups/finished_message", "WarningAnimation", "Close")], label=tr("final.ok"), label_size=38),
    ])
    return [rate_1, rate_2, final]


def info_tip():
    """The feature tip, shared with the level scene's: the texts come from the level canvas so
    that both scenes explain a feature the same way."""
    with open(os.path.join(ROOT, "assets", "prefabs", "level", "Canvas.json")) as f:
        level = json.load(f)
    tips = next(c for c in level["components"] if c["type"] == "InfoTipsMenu")
    panel = next(c for c in level["children"] if c["name"] == "InfoTip")
    tips = dict(tips, InfoTip="popups/InfoTip")
    panel = json.loads(json.dumps(panel))
    for child in panel.get("children", []):
        if child["name"] == "close":
            for comp in child["components"]:
                if comp["type"] == "Button":
                    comp["onClick"] = [call("popups", "InfoTipsMenu", "Close")]
    # The tip grows over a dark backdrop; the picture and texts stay direct children of the
    # tip, where the tip panel looks for them, drawn over the white window.
    window_rect = next(c for c in panel["components"] if c["type"] == "RectTransform")
    window_image = next(c for c in panel["components"] if c["type"] == "Image")
    backdrop = node("InfoTip", [stretch(), image(UI + "dark_bg.svg", raycast=True), {"type": "WarningAnimation"}],
                    [node("window", [window_rect, window_image])] + panel.get("children", []), active=False)
    return tips, backdrop


def back_key():
    """Escape (and a phone's back key) goes back one step: the topmost screen that shows takes it,
    pressing its own way back. The pop-ups draw over the panels, so they come first."""
    steps = [("popups/InfoTip", "popups/InfoTip/close"),
             ("popups/finished_message", "popups/finished_message/window/ok"),
             ("popups/rate_2", "popups/rate_2/window/close"),
             ("popups/rate_1", "popups/rate_1/window/close"),
             ("popups/credits", "popups/credits/window/close"),
             ("popups/settings", "popups/settings/window/close"),
             # The daily rewards hang their confirmation from the canvas when they wake.
             ("daily_rewards/confirmation_box", "daily_rewards/confirmation_box/ok"),
             ("insufficient_funds", "insufficient_funds/close"),
             ("more_money/confirm_popup", "more_money/confirm_popup/no"),
             ("cars_panel/color_variations", "cars_panel/color_variations/close"),
             ("upgrade_panel", "upgrade_panel/header/back"),
             ("cars_panel", "cars_panel/header/back"),
             ("more_money", "more_money/header/back"),
             ("daily_rewards", "daily_rewards/back")]
    return {"type": "BackKey", "steps": [{"when": w, "press": p} for w, p in steps]}


def canvas(levels):
    tips, tip_panel = info_tip()
    popups = node("popups", [stretch(), {"type": "RateGame", "rate_1": "popups/rate_1", "rate_2": "popups/rate_2",
                                         "finished_message": "popups/finished_message"}, tips],
                  [settings_popup(), credits_popup(), *rate_popups(), tip_panel])
    return {
        "comment": "The menu scene's UI: the main panel with the level carousel, the shop panels and the pop-ups. "
                   "Generated by tools/make_menu_ui.py.",
        "name": "Canvas",
        "components": [{"type": "Canvas"}, {"type": "CallAudioManager"}, back_key()],
        "children": [
            levels_panel(levels),
            {"template": "prefabs/menu/upgrade_panel"},
            {"template": "prefabs/menu/cars_panel"},
            {"template": "prefabs/menu/more_money"},
            {"template": "prefabs/menu/daily_rewards"},
            {"template": "prefabs/menu/insufficient_funds"},
            popups,
        ],
    }


def strip_none(o):
    if isinstance(o, dict):
        return {k: strip_none(v) for k, v in o.items() if v is not None}
    if isinstance(o, list):
        return [strip_none(v) for v in o]
    return o


def write(file, data):
    with open(os.path.join(OUT, file), "w") as f:
        json.dump(strip_none(data), f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--levels", type=int, default=len(LEVELS),
                        help=f"number of level cards: the game manager's TotalLevels (default {len(LEVELS)})")
    args = parser.parse_args()
    if args.levels < 1:
        parser.error("--levels must be at least 1")
    icon = content_icon()
    icon["comment"] = "One feature icon of a menu level card. Generated by tools/make_menu_ui.py."
    write("content_icon.json", icon)
    write("Canvas.json", canvas(args.levels))


if __name__ == "__main__":
    main()
