#pragma once
// One entry of the upgrade catalogue, authored on the shop: what it sells, for how much, and
// which upgrades must be owned before it can be bought.
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/scene/FieldReader.h"

namespace ct {

struct ShopItem {
    int order_in_list = 0;                 // authored; nothing reads it
    std::string id;                        // upgrade id ("penalty_1" ...)
    std::string title;                     // catalogue entry of its name, for the lock messages
    std::string info;                      // description, may span lines
    Sprite icon;                           // its file name may pick a tint
    int price = 0;
    bool currency = false;                 // false: coins, true: diamonds
    int stars = 0;                         // grade marks shown, 0 to 3
    std::vector<std::string> needed_items; // all must be owned first
};

// {"id": "penalty_2", "price": 300, "currency": false, "stars": 2, "icon": "sprites/...svg",
//  "info": "...", "needed_items": ["penalty_1"]}; missing keys keep the defaults.
void ReadField(const Json& j, ShopItem& out, const FieldReader& r);

}  // namespace ct
