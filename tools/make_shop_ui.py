#!/usr/bin/env python3
"""Writes the menu's shop panels: upgrade shop, car market, coin exchange, daily rewards and
the not-enough-money pop-up (assets/prefabs/menu/*.json). The upgrade catalogue lives here too.

Run from the project root: python3 tools/make_shop_ui.py
"""
import json
import os

from uikit import call, image, node, number, rect, stretch, text_source, tr  # noqa: F401

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "prefabs", "menu")
UI = "sprites/ui/"
COIN, DIAMOND = UI + "coin.svg", UI + "diamond.svg"
NAVIGATOR = "/Main Camera"
CAR_ENTRIES = 12  # one per car template of NewCars

# ---------------------------------------------------------------- helpers


def text(t, size=32, color=(1, 1, 1, 1), bold=False, align="MiddleCenter"):
    return {"type": "Text", **text_source(t), "fontSize": size, "color": list(color), "bold": bold, "alignment": align}


def button(name, pos, size, sprite, label, calls, anchor=(0.5, 0.5), label_size=34, icon=None):
    children = []
    if icon:
        children.append(node("icon", [rect((-size[0] / 2 + size[1] / 2 + 8, 4), (size[1] * 0.6, size[1] * 0.6)),
                                      image(icon, aspect=True)]))
    if label:
        shift = size[1] * 0.3 if icon else 0  # make room for the icon on the left
        children.append(node("label", [rect((0, 4), (size[0] - 20, size[1] - 10), (0, 0), (1, 1)) | {"anchoredPosition": [shift, 4], "sizeDelta": [-20 - shift, -10]},
                                       text(label, label_size, bold=True)]))
    return node(name, [rect(pos, size, anchor), image(sprite, raycast=True), {"type": "Button", "onClick": calls}],
                children)


def tap_sound():
    # The menu's canvas plays the authored controls' sounds.
    return call("/Canvas", "CallAudioManager", "PlayAudio", "tap1")


def back_to_main(method):
    """The calls of a panel's back button: the tap and the way back to the main panel."""
    return [tap_sound(), call(NAVIGATOR, "MenuNavigator", method)]


def back_button(calls, pos=(80, -70), size=96):
    b = button("back", pos, (size, size), UI + "round_button_red.svg", None, calls, anchor=(0, 1))
    b["children"] = [node("icon", [rect((0, 0), (size * 0.62, size * 0.62)), image(UI + "icon_prev.svg", aspect=True)])]
    return b


def header(title, back_calls):
    """Blue bar across the top: back button, title and the wallet."""
    return node("header", [rect((0, 0), (0, 150), (0, 1), (1, 1), pivot=(0.5, 1)), image(UI + "top_bar.svg")], [
        back_button(back_calls),
        node("title", [rect((-45, -72), (330, 60), (0.5, 1)), text(title, 38, bold=True)]),
        wallet(),
    ])


def wallet():
    def pill(name, y, sprite):
        return node(name + "_pill", [rect((-20, y), (200, 50), (1, 1), pivot=(1, 0.5)), image(UI + "white.svg", (0, 0, 0, 0.35))], [
            node("icon", [rect((-90, 0), (46, 46)), image(sprite, aspect=True)]),
            node(name, [rect((14, 0), (140, 46)), text(number(0), 30, bold=True, align="MiddleRight")]),
        ])
    return node("wallet", [rect((0, 0), (0, 0), (0, 0), (1, 1)),
                           {"type": "MoneyAreaText", "coinsText": "header/wallet/coins_pill/coins", "diamondsText": "header/wallet/diamonds_pill/diamonds"}], [
        pill("coins", -45, COIN), pill("diamonds", -102, DIAMOND)])


def background():
    return node("background", [stretch(), image(UI + "white.svg", (0.13, 0.2, 0.32, 1), raycast=True)])


def scroll_view(entries, content_width):
    return node("panel", [rect((0, -75), (0, -170), (0, 0), (1, 1))], [
        node("Scroll View", [stretch(), {"type": "ScrollRect", "content": "panel/Scroll View/Viewport/Content", "vertical": True, "horizontal": False}], [
            node("Viewport", [stretch(), image(UI + "white.svg", (1, 1, 1, 0.02), raycast=True), {"type": "Mask", "showMaskGraphic": False}], [
                node("Content", [rect((0, 0), (content_width, 0), (0.5, 1), pivot=(0.5, 1))], entries)])])])


def panel_root(name, components, children, active):
    return {"comment": None, "name": name, "active": active,
            "components": [stretch()] + components, "children": children}


def dim(name="dim"):
    return node(name, [stretch(), image(UI + "dark_bg.svg", (1, 1, 1, 1), raycast=True)])


def write(file, data, comment):
    data["comment"] = comment
    with open(os.path.join(OUT, file), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

# ---------------------------------------------------------------- upgrade shop


# What each upgrade does is the catalogue entry "upgrade.<id>", its name "upgrade_title.<id>"
# (assets/lang/crosstown.pot); the name tells a player which upgrade opens a locked one.
FAMILIES = [
    # id stem, icon, prices [(price, diamonds?)] of the three grades
    ("penalty", "whistle", [(150, False), (450, False), (30, True)]),
    ("car_control", "steering-wheel", [(200, False), (600, False), (35, True)]),
    ("auto_brake", "brake", [(250, False), (700, False), (40, True)]),
    ("slower_spawn", "road", [(300, False), (800, False), (45, True)]),
    ("speeding_cars", "speedometer", [(200, False), (550, False), (30, True)]),
    ("double_money", "money-stack", [(400, False), (1000, False), (50, True)]),
]
SINGLES = [
    ("no_stop", "road", (25, True), [], 0),
    ("pedestrian_penalty", "walk", (900, False), ["penalty_1"], 0),
    ("revival", "heart", (60, True), ["auto_brake_1", "car_control_1"], 0),
]


def catalogue():
    items = []
    for stem, icon, prices in FAMILIES:
        for g in range(3):
            price, diamonds = prices[g]
            items.append({"id": f"{stem}_{g + 1}", "title": f"upgrade_title.{stem}_{g + 1}",
                          "info": f"upgrade.{stem}_{g + 1}", "icon": f"{UI}upgrades/{icon}.svg",
                          "price": price, "currency": diamonds, "stars": g + 1,
                          "needed_items": [f"{stem}_{g}"] if g else []})
    for uid, icon, (price, diamonds), needed, stars in SINGLES:
        items.append({"id": uid, "title": f"upgrade_title.{uid}", "info": f"upgrade.{uid}",
                      "icon": f"{UI}upgrades/{icon}.svg", "price": price,
                      "currency": diamonds, "stars": stars, "needed_items": needed})
    for i, item in enumerate(items):
        item["order_in_list"] = i
    return items


UPGRADE_HEIGHT = 230


def upgrade_entry(i):
    h = UPGRADE_HEIGHT
    stars = node("stars", [rect((-28, -32), (140, 44), (1, 1), pivot=(1, 0.5))], [
        node(n, [stretch(), image(f"{UI}stars_{k}.svg", aspect=True)], active=False)
        for k, n in ((1, "1star"), (2, "2stars"), (3, "3stars"))])
    # Above the price row: three lines of a long description end where the price tag begins.
    info = lambda: node("Info", [rect((60, 18), (380, 92), (0.5, 0.5)), text("", 25, (0.15, 0.2, 0.3, 1), align="MiddleLeft")])
    to_buy = node("to_buy", [stretch()], [
        info(),
        # Room for prices in the thousands ("1,000") and for "ACHETER" or "COMPRAR" on the button.
        node("price_tag", [rect((-24, 44), (356, 74), (1, 0), pivot=(1, 0.5)), image(UI + "white.svg", (0.93, 0.95, 0.98, 1))]),
        node("currency", [rect((-332, 44), (46, 46), (1, 0)), image(COIN, aspect=True)]),
        node("price", [rect((-248, 44), (120, 60), (1, 0)), text(number(0), 32, (0.15, 0.2, 0.3, 1), bold=True, align="MiddleLeft")]),
        button("buy_button", (-104, 44), (160, 64), UI + "button_green.svg", tr("shop.buy"), [], anchor=(1, 0), label_size=24),
    ])
    owned = node("owned", [stretch()], [
        info(),
        node("badge", [rect((-110, 44), (180, 60), (1, 0)), image(UI + "button_green.svg")], [
            node("check", [rect((-60, 4), (40, 40)), image(UI + "icon_check.svg", aspect=True)]),
            node("label", [rect((16, 4), (120, 50)), text(tr("shop.owned"), 26, bold=True)])]),
    ], active=False)
    locked = node("locked", [stretch()], [
        node("shade", [stretch(8), image(UI + "white.svg", (0.55, 0.6, 0.68, 0.55))]),
        node("lock", [rect((-220, 0), (110, 110)), image(UI + "icon_lock.svg", (0.3, 0.35, 0.45, 1), aspect=True)]),
        # The shop names the upgrade to buy first.
        node("label", [rect((80, 0), (400, 120)), text(tr("shop.locked", "Penalty room\u00a0II"), 28, (0.2, 0.25, 0.35, 1), bold=True, align="MiddleLeft")]),
    ], active=False)
    return node(f"entry{i}", [rect((0, 0), (640, h), (0.5, 1), pivot=(0.5, 1)), image(UI + "panel.svg")], [
        node("icon_bg", [rect((100, 0), (150, 150), (0, 0.5)), image(UI + "circle.svg", (0.2, 0.3, 0.45, 1))]),
        node("icon", [rect((100, 0), (110, 110), (0, 0.5)), image(None, aspect=True)]),
        stars, to_buy, owned, locked])


def upgrade_panel():
    items = catalogue()
    shop = {"type": "Shop", "shop_items": items, "item_width": UPGRADE_HEIGHT, "game_currency": COIN,
            "diamond_currency": DIAMOND}
    return panel_root("upgrade_panel", [shop], [
        background(),
        scroll_view([upgrade_entry(i) for i in range(len(items))], 660),
        header(tr("shop.title"), back_to_main("UpgradesMenuToMainMenu")),
    ], False)

# ---------------------------------------------------------------- car market


CAR_HEIGHT = 270


def car_entry(i):
    return node(f"car{i}", [rect((0, 0), (230, CAR_HEIGHT), (0.5, 1), pivot=(0.5, 1)), image(UI + "panel.svg")], [
        node("shadow", [rect((6, 14), (80, 160)), image(None, (0, 0, 0, 0.35), aspect=True)]),
        node("car_image", [rect((0, 22), (80, 160)), image(None, aspect=True)]),
        node("value_tag", [rect((0, 34), (190, 50), (0.5, 0))], [
            node("price", [stretch(), image(UI + "button_amber.svg")], [
                node("coin", [rect((-60, 2), (36, 36)), image(COIN, aspect=True)]),
                node("value", [rect((16, 2), (110, 44)), text(number(0), 28, bold=True)])]),
            node("value", [stretch(), image(UI + "button_green.svg")], [
                node("value", [rect((0, 2), (170, 44)), text(tr("cars.value", 1), 24, bold=True)])], active=False)]),
        node("buy_button", [stretch(), image(UI + "white.svg", (1, 1, 1, 0), raycast=True), {"type": "Button"}]),
    ])


def color_window():
    slots = []
    for k, x in enumerate((-195, -65, 65, 195)):
        slots.append(node(f"car{k + 1}_shadow", [rect((x + 6, 26), (100, 200)), image(None, (0, 0, 0, 0.35), aspect=True)]))
        slots.append(node(f"car{k + 1}", [rect((x, 34), (100, 200)), image(None, aspect=True)]))
    return node("color_variations", [stretch(), {"type": "WarningAnimation"}], [
        dim(),
        node("frame", [rect((0, 0), (620, 560)), image(UI + "panel.svg")]),
        node("title", [rect((0, 220), (560, 60)), text(tr("cars.colours_title"), 36, (0.15, 0.2, 0.3, 1), bold=True)]),
    ] + slots + [
        # The market says what the car brings each time it crosses the map.
        node("value", [rect((0, -130), (580, 50)), text(tr("cars.colours_value", 1), 26, (0.2, 0.45, 0.2, 1), bold=True)]),
        button("close", (0, -210), (260, 86), UI + "button_blue.svg", tr("cars.nice"),
               [call(".", "CarsMarket", "CloseCarColorVariations")]),
    ], active=False)


def cars_panel():
    market = {"type": "CarsMarket", "item_width": 230, "item_height": CAR_HEIGHT,
              "ColorVariationsGO": "color_variations", "BackButton": "header/back"}
    return panel_root("cars_panel", [market], [
        background(),
        scroll_view([car_entry(i) for i in range(CAR_ENTRIES)], 520),
        header(tr("cars.title"), back_to_main("CarMarketMenuToMainMenu")),
        color_window(),
    ], False)

# ---------------------------------------------------------------- coin exchange


OFFERS = [(500, 10, "coin.svg"), (1500, 20, "coin_pile.svg"), (5000, 60, "coin_pile.svg")]


def offer_card(i, coins, diamonds, icon):
    y = 270 - i * 270
    return node(f"offer{i}", [rect((0, y), (620, 240)), image(UI + "panel.svg")], [
        node("icon", [rect((92, 0), (120, 120), (0, 0.5)), image(UI + icon, aspect=True)]),
        node("coins", [rect((-12, 28), (266, 64)), text(tr("exchange.coins", coins), 30, (0.15, 0.2, 0.3, 1), bold=True, align="MiddleLeft")]),
        node("rate", [rect((-12, -28), (266, 44)), text(tr("exchange.rate", diamonds), 26, (0.4, 0.45, 0.55, 1), align="MiddleLeft")]),
        button("buy", (-100, 0), (160, 80), UI + "button_blue.svg", number(diamonds),
               [call(".", "MoneyShop", "BuyCoins", i)], anchor=(1, 0.5), icon=DIAMOND),
    ])


def more_money():
    shop = {"type": "MoneyShop", "pop_up": "confirm_popup"}
    popup = node("confirm_popup", [stretch()], [
        dim(),
        node("frame", [rect((0, 0), (600, 440)), image(UI + "panel.svg")]),
        node("icon", [rect((0, 140), (110, 110)), image(UI + "coin_pile.svg", aspect=True)]),
        node("message", [rect((0, 10), (520, 140)), text(tr("exchange.confirm", 500, 10), 32, (0.15, 0.2, 0.3, 1), bold=True)]),
        button("yes", (130, -135), (220, 86), UI + "button_green.svg", tr("exchange.yes"),
               [call(".", "MoneyShop", "ChangeConfirmState", True)]),
        button("no", (-130, -135), (220, 86), UI + "button_red.svg", tr("exchange.no"),
               [call(".", "MoneyShop", "ChangeConfirmState", False)]),
    ], active=False)
    return panel_root("more_money", [shop], [
        background(),
        node("subtitle", [rect((0, 438), (620, 60)), text(tr("exchange.subtitle"), 32, (0.85, 0.9, 1, 1))]),
        offer_card(0, *OFFERS[0]), offer_card(1, *OFFERS[1]), offer_card(2, *OFFERS[2]),
        header(tr("exchange.title"), back_to_main("MoneyMenuToMainMenu")),
        popup,
    ], True)

# ---------------------------------------------------------------- daily rewards


REWARDS = [(5, 30), (5, 40), (10, 40), (10, 100), (15, 110), (15, 120)]


def day_tile(d, diamonds, coins):
    col, row = d % 3, d // 3
    pos = (-210 + col * 210, 90 - row * 250)
    return node(f"day{d + 1}", [rect(pos, (180, 225)), image(UI + "day_tile.svg")], [
        # The day on offer shows gold, under its texts.
        node("today", [stretch(), image(UI + "day_tile_today.svg")], active=False),
        node("label", [rect((0, 82), (160, 40)), text(tr("daily.day", d + 1), 28, (0.15, 0.2, 0.3, 1), bold=True)]),
        node("diamond", [rect((-36, 22), (46, 46)), image(DIAMOND, aspect=True)]),
        node("diamonds", [rect((30, 22), (80, 46)), text(number(diamonds), 30, (0.1, 0.5, 0.7, 1), bold=True, align="MiddleLeft")]),
        node("coin", [rect((-36, -38), (46, 46)), image(COIN, aspect=True)]),
        node("coins", [rect((30, -38), (80, 46)), text(number(coins), 30, (0.7, 0.5, 0.05, 1), bold=True, align="MiddleLeft")]),
        node("check", [stretch(), image(UI + "day_tile_claimed.svg")], [
            node("tick", [rect((0, 0), (100, 100)), image(UI + "icon_check.svg", aspect=True)])], active=False),
    ])


def daily_rewards():
    rewards = {"type": "DailyRewards", "day_text": "panel/day_text", "confirmation_box": "confirmation_box",
               "days": [f"panel/day{d + 1}" for d in range(6)]}
    confirm = node("confirmation_box", [stretch(), {"type": "WarningAnimation"}], [
        dim(),
        node("frame", [rect((0, 0), (560, 460)), image(UI + "panel.svg")]),
        node("title", [rect((0, 160), (500, 60)), text(tr("daily.claimed"), 40, (0.15, 0.2, 0.3, 1), bold=True)]),
        node("coin", [rect((-90, 60), (64, 64)), image(COIN, aspect=True)]),
        node("coins", [rect((30, 60), (160, 64)), text(number(0), 40, (0.7, 0.5, 0.05, 1), bold=True, align="MiddleLeft")]),
        node("diamond", [rect((-90, -20), (64, 64)), image(DIAMOND, aspect=True)]),
        node("money", [rect((30, -20), (160, 64)), text(number(0), 40, (0.1, 0.5, 0.7, 1), bold=True, align="MiddleLeft")]),
        button("ok", (0, -150), (240, 86), UI + "button_green.svg", tr("daily.great"), [call("confirmation_box", "WarningAnimation", "Close")]),
    ], active=False)
    return panel_root("daily_rewards", [rewards], [
        background(),
        node("panel", [stretch()], [
            node("ribbon", [rect((0, 470), (520, 117)), image(UI + "ribbon.svg")], [
                node("title", [rect((0, 6), (440, 60)), text(tr("daily.title"), 40, bold=True)])]),
            node("gift", [rect((0, 350), (120, 120)), image(UI + "icon_gift.svg", aspect=True)]),
            # Between the gift and the tiles, clear of both.
            node("day_text", [rect((0, 250), (400, 60)), text(tr("daily.day", 1), 44, (1, 0.85, 0.3, 1), bold=True)]),
        ] + [day_tile(d, *REWARDS[d]) for d in range(6)] + [
            node("hint", [rect((0, -350), (600, 80)), text(tr("daily.hint"), 24, (0.8, 0.85, 0.95, 1))]),
            button("claim", (0, -470), (340, 110), UI + "button_green.svg", tr("daily.claim"),
                   [call(".", "DailyRewards", "GetDiamonds")], label_size=44),
        ]),
        # Not today: the same day is offered again at the next visit while its window lasts.
        back_button(back_to_main("RewardsMenuToMainMenu"), (70, -64), 90),
        confirm,
    ], True)

# ---------------------------------------------------------------- not enough money


def insufficient_funds():
    return panel_root("insufficient_funds", [{"type": "WarningAnimation"}], [
        dim(),
        node("frame", [rect((0, 0), (580, 480)), image(UI + "panel.svg")]),
        node("icon", [rect((0, 140), (120, 120)), image(UI + "penalty_icon.svg", aspect=True)]),
        node("title", [rect((0, 40), (520, 60)), text(tr("funds.title"), 40, (0.75, 0.15, 0.15, 1), bold=True)]),
        node("message", [rect((0, -40), (500, 90)), text(tr("funds.message"), 28, (0.2, 0.25, 0.35, 1))]),
        button("close", (0, -160), (240, 86), UI + "button_blue.svg", tr("funds.ok"),
               [call(".", "WarningAnimation", "Close")]),
    ], False)


if __name__ == "__main__":
    write("upgrade_panel.json", upgrade_panel(), "The upgrade shop panel of the menu. Generated by tools/make_shop_ui.py.")
    write("cars_panel.json", cars_panel(), "The car market panel of the menu. Generated by tools/make_shop_ui.py.")
    write("more_money.json", more_money(), "The coin exchange panel of the menu. Generated by tools/make_shop_ui.py.")
    write("daily_rewards.json", daily_rewards(), "The daily rewards panel of the menu. Generated by tools/make_shop_ui.py.")
    write("insufficient_funds.json", insufficient_funds(), "The not-enough-money pop-up of the menu. Generated by tools/make_shop_ui.py.")
