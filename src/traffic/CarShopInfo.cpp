/*
 * Makes a car model's price and value settable as named component fields; nothing else runs here.
 */
#include "traffic/CarShopInfo.h"

#include "platform/scene/ComponentRegistry.h"

namespace ct {

void CarShopInfo::Register() {
    ComponentRegistry::Instance()
        .Add<CarShopInfo>("CarShopInfo")
        .Field("price", &CarShopInfo::price)
        .Field("value", &CarShopInfo::value);
}

}  // namespace ct
