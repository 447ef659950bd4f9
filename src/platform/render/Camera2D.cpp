/*
 * Maps between y-up world units and y-down image pixels with one scale taken from the image
 * height. At 960 px and half-height 5.333 that is about 90 pixels per unit.
 */
#include "platform/render/Camera2D.h"

namespace ct {

float Camera2D::PixelsPerUnit() const {
    if (orthographicSize_ <= 0) return 0;
    return imageSize_.y / (2.0f * orthographicSize_);
}

Vec2 Camera2D::ViewSize() const {
    float ppu = PixelsPerUnit();
    if (ppu <= 0) return {};
    return {imageSize_.x / ppu, imageSize_.y / ppu};
}

Vec2 Camera2D::WorldToScreen(Vec2 world) const {
    float ppu = PixelsPerUnit();
    return {imageSize_.x * 0.5f + (world.x - center_.x) * ppu,
            imageSize_.y * 0.5f - (world.y - center_.y) * ppu};
}

Vec2 Camera2D::ScreenToWorld(Vec2 screen) const {
    float ppu = PixelsPerUnit();
    // Avoids dividing by a zero scale; every pixel then maps to the centre.
    if (ppu <= 0) return center_;
    return {center_.x + (screen.x - imageSize_.x * 0.5f) / ppu,
            center_.y - (screen.y - imageSize_.y * 0.5f) / ppu};
}

}  // namespace ct
