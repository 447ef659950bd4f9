/*
 * Each frame Draw refreshes every drawable's stamp and counts the unbroken run of still ones at
 * the front. It then checks the kept picture against those stamps and the view, has MakePicture
 * render it again if needed, copies it to the frame and draws the rest over it. The list of kept
 * drawables and the texture belong together: an empty list means that nothing is copied and
 * everything is drawn directly.
 */
#include "platform/render/StillLayer.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/WorldDrawable.h"

namespace ct {

StillLayer::~StillLayer() { DropTexture(); }

void StillLayer::DropTexture() {
    // A texture whose renderer is gone was freed along with it.
    if (texture_ && RenderDevice::IsRendererAlive(textureRenderer_)) SDL_DestroyTexture(texture_);
    // Also clears the list, since its entries describe pixels that no longer exist.
    texture_ = nullptr;
    picture_.clear();
}

void StillLayer::Draw(const std::vector<WorldDrawable*>& drawables, Draw2D& draw, const Camera2D& view,
                      Color background) {
    // Which leading drawables have stood still long enough.
    size_t standing = 0;
    bool leading = true;
    for (WorldDrawable* d : drawables) {
        const uint64_t stamp = d->DrawStamp();
        // A new stamp starts the count at 0: a drawable first seen in frame 1 and unchanged since
        // reaches 60 in frame 61. A stamp of 0 resets the count every frame, so such a drawable
        // stays out of the picture.
        d->sameFor_ = stamp != 0 && stamp == d->seenStamp_ ? d->sameFor_ + 1 : 0;
        d->seenStamp_ = stamp;
        // The run ends at the first drawable that is not still, because a still one further on may
        // have to cover it. The loop carries on regardless, to keep the later counts up to date.
        leading = leading && d->sameFor_ >= kStillFrames;
        if (leading) ++standing;
    }
    const Vec2 size = device_.GameSize();
    const uint64_t viewStamp = StampMixer()
                                   .Add(view.Center().x)
                                   .Add(view.Center().y)
                                   .Add(view.OrthographicSize())
                                   .Add(size.x)
                                   .Add(size.y)
                                   .Add(background.r)
                                   .Add(background.g)
                                   .Add(background.b)
                                   .Add(background.a)
                                   .Done();

    // Is the picture still what those drawables would draw?
    bool good = texture_ && textureRenderer_ == device_.RendererId() && viewStamp == viewStamp_ &&
                picture_.size() <= drawables.size();
    // Kept pointers are only compared, not followed. If the fifth of ten kept drawables changes,
    // the picture is dropped and, as the run now ends there, made again from the first four.
    for (size_t i = 0; good && i < picture_.size(); ++i)
        good = drawables[i] == picture_[i].drawable && drawables[i]->seenStamp_ == picture_[i].stamp;
    if (!good) picture_.clear();
    if ((!good && standing > 0) || (good && standing > picture_.size())) {
        viewStamp_ = viewStamp;
        good = MakePicture(drawables, standing, draw, background);
    }

    size_t first = 0;
    if (good && !picture_.empty()) {
        draw.Flush();
        SDL_RenderCopy(device_.NativeRenderer(), texture_, nullptr, nullptr);
        first = picture_.size();
    }
    for (size_t i = first; i < drawables.size(); ++i) drawables[i]->DrawWorld(draw);
}

bool StillLayer::MakePicture(const std::vector<WorldDrawable*>& drawables, size_t count, Draw2D& draw,
                             Color background) {
    SDL_Renderer* renderer = device_.NativeRenderer();
    const Vec2 size = device_.GameSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // DropTexture needs the id of the renderer that made the old texture, so textureRenderer_ is
    // overwritten only after the new texture exists.
    if (!texture_ || textureW_ != w || textureH_ != h || textureRenderer_ != device_.RendererId()) {
        DropTexture();
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture_) {
            LogLine("Cannot make the still picture of the map: ", SDL_GetError());
            return false;
        }
        // Copied over the cleared frame as it is: its pixels replace the frame's.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureW_ = w;
        textureH_ = h;
        textureRenderer_ = device_.RendererId();
    }
    // What was queued for the frame has to go out before the target changes, and the drawables'
    // own output before it changes back.
    draw.Flush();
    SDL_SetRenderTarget(renderer, texture_);
    SDL_RenderSetClipRect(renderer, nullptr);
    // Cleared exactly as the frame is, so the picture's background is the frame's to the byte.
    device_.SetDrawColor(background);
    SDL_RenderClear(renderer);
    picture_.clear();
    for (size_t i = 0; i < count; ++i) {
        drawables[i]->DrawWorld(draw);
        // Draw has already refreshed seenStamp_ for this frame, so the stamp stored here matches
        // the pixels just drawn.
        picture_.push_back({drawables[i], drawables[i]->seenStamp_});
    }
    draw.Flush();
    device_.DrawToGameImage();
    ++pictures_;
    return true;
}

}  // namespace ct
