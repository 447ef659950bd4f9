#pragma once
// A sprite as game code holds it: a cheap shared handle to decoded art. An empty sprite (a file
// that was missing) draws nothing and reads as false.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace ct {

class SpriteAsset;

class Sprite {
public:
    // The team's art scale: 256 pixels of art make one world unit.
    static constexpr float kPixelsPerUnit = 256.0f;

    Sprite() = default;
    explicit Sprite(std::shared_ptr<const SpriteAsset> asset) : asset_(std::move(asset)) {}

    // File stem: "walk" for "sprites/ui/upgrades/walk.svg". Empty for an empty sprite.
    const std::string& Name() const;
    // Asset-relative path, as asked for: "sprites/cars/car_01_0.svg".
    const std::string& Path() const;
    Vec2 PixelSize() const;
    Vec2 WorldSize() const { return PixelSize() / kPixelsPerUnit; }

    explicit operator bool() const { return asset_ != nullptr; }
    bool operator==(const Sprite& other) const { return asset_ == other.asset_; }

    const SpriteAsset* Asset() const { return asset_.get(); }

private:
    std::shared_ptr<const SpriteAsset> asset_;
};

}  // namespace ct
