#pragma once
// The still picture under the traffic: the leading drawables of a frame (in drawing order)
// that have not changed for a second, drawn once into a texture the size of the game image and
// put on screen whole every frame (one copy), with only the rest drawn one by one on top. On a
// map that is the road surface, the buildings and the trees. When one of them changes, or the
// camera or the image does, the picture is made again, at once, from those that still stand;
// when more have come to stand, it is made again with them. The frame looks exactly as if
// everything were drawn one by one.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Texture;

namespace ct {

class Camera2D;
class Draw2D;
class RenderDevice;
class WorldDrawable;

class StillLayer {
public:
    // Frames a drawable must keep its stamp before it joins the picture.
    static constexpr int kStillFrames = 60;

    explicit StillLayer(RenderDevice& device) : device_(device) {}
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    // Draws this frame's drawables (in drawing order) onto a frame cleared with `background`.
    void Draw(const std::vector<WorldDrawable*>& drawables, Draw2D& draw, const Camera2D& view, Color background);

    // Of the last frame: how many drawables came from the picture; and how often it was made.
    int stillCount() const { return static_cast<int>(picture_.size()); }
    int pictures() const { return pictures_; }

private:
    struct Kept {
        const WorldDrawable* drawable;
        uint64_t stamp;
    };
    bool MakePicture(const std::vector<WorldDrawable*>& drawables, size_t count, Draw2D& draw, Color background);
    void DropTexture();

    RenderDevice& device_;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    uint64_t textureRenderer_ = 0;
    uint64_t viewStamp_ = 0;  // camera, image size and background of the picture
    std::vector<Kept> picture_;
    int pictures_ = 0;
};

}  // namespace ct
