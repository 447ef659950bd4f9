#pragma once
// Authored sprite fields: an asset path ("sprites/cars/car_01_0.svg") read through the sprite
// cache. null or "" leaves the field empty (nothing is drawn).
#include "platform/render/Sprite.h"
#include "platform/scene/FieldReader.h"

namespace ct {

void ReadField(const Json& j, Sprite& out, const FieldReader& r);

}  // namespace ct
