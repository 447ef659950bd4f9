#pragma once
// One car model as the market sells it, taken from its car template.
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace ct {

struct CarItem {
    std::string id;                 // the car template's name
    Sprite image;                   // the template's "body" sprite
    std::vector<Sprite> variations; // the body's colour variants, in order
    int price = 0;                  // floor(base price * 1.1)
    int value = 0;                  // bonus coins per car of this model leaving the map
};

}  // namespace ct
