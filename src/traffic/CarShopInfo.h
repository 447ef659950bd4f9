#pragma once
// A car model's shop data on the car root: what the market asks for it and what one car of
// the model earns when it leaves the map.
#include "platform/core/Component.h"

namespace ct {

class CarShopInfo : public Component {
public:
    int price = 50;  // base price; the market sells the model for floor(price * 1.1)
    int value = 1;   // bonus coins for one car of this model leaving the map

    static void Register();
};

}  // namespace ct
