#pragma once
// The orthographic camera of the 2D world. A plain value: the scene's "Main Camera" component
// keeps one and hands it to the drawing layer and to input. World y points up; the game image
// has its origin at the top-left with y down.
#include "platform/core/Math.h"

namespace ct {

class Camera2D {
public:
    // Half the visible world height: 5.333 shows 6 x 10.67 units on a 9:16 image.
    static constexpr float kDefaultOrthographicSize = 5.333f;

    Camera2D() = default;
    Camera2D(Vec2 center, float orthographicSize, Vec2 imageSizePx)
        : center_(center), orthographicSize_(orthographicSize), imageSize_(imageSizePx) {}

    Vec2 Center() const { return center_; }
    void SetCenter(Vec2 c) { center_ = c; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
    Vec2 ImageSize() const { return imageSize_; }
    void SetImageSize(Vec2 px) { imageSize_ = px; }

    // Image pixels per world unit (the same on both axes).
    float PixelsPerUnit() const;
    // World size of the visible area.
    Vec2 ViewSize() const;

    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;

private:
    Vec2 center_{0, 0};
    float orthographicSize_ = kDefaultOrthographicSize;
    Vec2 imageSize_{540, 960};
};

}  // namespace ct
