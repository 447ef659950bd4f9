#include "platform/render/SpriteAtlas.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace ct {

SpriteAtlas::~SpriteAtlas() {
    // The renderer frees its textures with it; the device drops the atlas before that.
    for (Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    if (spare_) SDL_DestroyTexture(spare_);
}

SDL_Texture* SpriteAtlas::MakePageTexture() {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!texture) {
        LogLine("Cannot make a sprite page: ", SDL_GetError());
        return nullptr;
    }
    // Left as the renderer made it: nothing outside a sprite's block is ever sampled, as its
    // padding is wider than filtering reaches.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A first upload makes the texture's storage, which costs as much as the making: now, not
    // with the first sprite (the block that lands here covers the pixel).
    const uint32_t clear = 0;
    const SDL_Rect corner{0, 0, 1, 1};
    SDL_UpdateTexture(texture, &corner, &clear, 4);
    return texture;
}

bool SpriteAtlas::NewPage() {
    SDL_Texture* texture = spare_ ? spare_ : MakePageTexture();
    spare_ = nullptr;
    if (!texture) return false;
    pages_.push_back({texture, 0, 0, 0});
    return true;
}

void SpriteAtlas::Prepare() {
    if (pages_.empty()) NewPage();
}

void SpriteAtlas::PrepareSpare() {
    if (!spare_) spare_ = MakePageTexture();
}

bool SpriteAtlas::Reserve(int w, int h, int& x, int& y) {
    if (pages_.empty()) return false;
    Page& p = pages_.back();
    if (p.cursorX + w > kPageSize) {  // the shelf is full: a new one below it
        p.shelfY += p.shelfHeight;
        p.shelfHeight = 0;
        p.cursorX = 0;
    }
    if (p.shelfY + h > kPageSize) return false;
    x = p.cursorX;
    y = p.shelfY;
    p.cursorX += w;
    p.shelfHeight = std::max(p.shelfHeight, h);
    return true;
}

SpriteTexture SpriteAtlas::Add(const SDL_Surface* pixels) {
    if (!pixels || pixels->format->format != SDL_PIXELFORMAT_ARGB8888 || pixels->w <= 0 || pixels->h <= 0) return {};
    const int w = pixels->w + 2 * kPadding, h = pixels->h + 2 * kPadding;
    if (w > kPageSize || h > kPageSize) return {};
    int x = 0, y = 0;
    if (!Reserve(w, h, x, y) && !(NewPage() && Reserve(w, h, x, y))) return {};

    // The sprite with its edge pixels repeated into the padding.
    std::vector<uint32_t> block(size_t(w) * size_t(h));
    for (int by = 0; by < h; ++by) {
        const int sy = std::clamp(by - kPadding, 0, pixels->h - 1);
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) +
                                                            size_t(sy) * size_t(pixels->pitch));
        for (int bx = 0; bx < w; ++bx) block[size_t(by) * size_t(w) + size_t(bx)] = row[std::clamp(bx - kPadding, 0, pixels->w - 1)];
    }
    SDL_Texture* page = pages_.back().texture;
    const SDL_Rect at{x, y, w, h};
    if (SDL_UpdateTexture(page, &at, block.data(), w * 4) != 0) {
        LogLine("Cannot fill a sprite page: ", SDL_GetError());
        return {};
    }
    constexpr float kSize = kPageSize;
    return {page, float(x + kPadding) / kSize, float(y + kPadding) / kSize, float(x + kPadding + pixels->w) / kSize,
            float(y + kPadding + pixels->h) / kSize};
}

}  // namespace ct
