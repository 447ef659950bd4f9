/*
 * Forwards a sprite's name, path and size to its shared asset, with defaults when it holds none.
 */
#include "platform/render/Sprite.h"

#include "platform/render/SpriteAsset.h"

namespace ct {

namespace {
// Outlives every call, since the accessors return references.
const std::string kNoName;
}

const std::string& Sprite::Name() const { return asset_ ? asset_->Name() : kNoName; }
const std::string& Sprite::Path() const { return asset_ ? asset_->Path() : kNoName; }

Vec2 Sprite::PixelSize() const {
    return asset_ ? Vec2{float(asset_->Width()), float(asset_->Height())} : Vec2{};
}

}  // namespace ct
