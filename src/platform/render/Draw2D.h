#pragma once
// Immediate-mode drawing for components: sprites and shapes in world units through a camera,
// images and rectangles in game-image pixels for the UI. Consecutive draws that share a texture
// are batched into one geometry call; order on screen is the order of the calls.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Mesh2D.h"

struct SDL_Texture;

namespace ct {

class RenderDevice;
class Sprite;

class Draw2D {
public:
    // The device must outlive this drawer.
    explicit Draw2D(RenderDevice& device);
    ~Draw2D();
    Draw2D(const Draw2D&) = delete;
    Draw2D& operator=(const Draw2D&) = delete;

    void SetCamera(const Camera2D& camera) { camera_ = camera; }
    const Camera2D& Camera() const { return camera_; }

    // ---- World space (units, y up) ----
    // `scale` is the object's world scale; the sprite covers WorldSize() x scale. Rotation is
    // counter-clockwise about z; the spin about y narrows the width by |cos| (mirrored past 90).
    // `pivot` is the point of the sprite placed at worldPos: (0, 0) bottom-left, (1, 1) top-right.
    void DrawSprite(const Sprite& sprite, Vec2 worldPos, float rotationDegZ, Vec2 scale, float spinDegY,
                    Color tint, Vec2 pivot = {0.5f, 0.5f});
    void FillPolygon(std::span<const Vec2> worldPoints, Color color);
    void StrokePolyline(std::span<const Vec2> worldPoints, float worldWidth, Color color, bool closed);
    void StrokeDashed(std::span<const Vec2> worldPoints, float worldWidth, float dash, float gap, Color color,
                      float offset = 0);
    void FillCircle(Vec2 center, float radius, Color color);
    void FillRect(Vec2 center, Vec2 size, Color color, float rotationDeg = 0);

    // ---- Screen space (game-image pixels, origin top-left, y down) ----
    // A sprite (or plain colour for nullptr) stretched over the rectangle. `fillAmount` keeps the
    // left part of the image (0.5 the left half), `rotationDeg` turns it counter-clockwise on
    // screen about the rectangle's centre.
    void DrawImage(const Sprite* sprite, Rect screenRect, Color tint, float fillAmountHorizontal = 1,
                   float rotationDeg = 0);
    void FillRectScreen(Rect screenRect, Color color);

    // Clip rectangles for UI masks: each one is intersected with the ones below it.
    void PushClip(Rect screenRect);
    void PopClip();
    // The clip in force; the whole image when none is pushed.
    Rect CurrentClip() const;
    int ClipDepth() const { return int(clips_.size()); }

    RenderDevice& Device() const { return device_; }

    // Drawing-layer internal (text): a texture over a screen rectangle, tinted.
    void DrawTextureScreen(SDL_Texture* texture, Rect screenRect, Color tint);

    // Sends batched geometry to the renderer (the device also does this before presenting).
    void Flush();

    struct Stats {
        int batches = 0;    // geometry calls sent
        int triangles = 0;
    };
    const Stats& FrameStats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

private:
    struct Batch;
    // Queues `mesh` (screen pixels) with texture coordinates `uv` (may be empty for plain colour).
    void Submit(SDL_Texture* texture, const Vec2* points, const Vec2* uv, int pointCount, const int* indices,
                int indexCount, Color color);
    void SubmitWorldMesh(const Mesh2D& mesh, Color color);
    void ApplyClip();

    RenderDevice& device_;
    int flushHookId_ = 0;
    Camera2D camera_;
    std::unique_ptr<Batch> batch_;
    std::vector<Rect> clips_;
    bool clippedAway_ = false;  // the clip in force is empty: nothing shows
    Mesh2D scratch_;
    std::vector<Vec2> screenScratch_;
    Stats stats_;
};

}  // namespace ct
