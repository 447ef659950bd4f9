#pragma once
// The pages that sprites are drawn from: a few large textures of one renderer with every sprite
// packed into them as it is first drawn, so that consecutive sprites (every car, its shadow, its
// arrows, the markers) share a texture and go out as one batch however many there are. Each
// sprite keeps two pixels of its own edge around it, so that filtering never reaches a
// neighbour. A sprite larger than a page gets a texture of its own.
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace ct {

// Where a sprite's pixels are: a texture and the rectangle of it, in texture coordinates.
struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    explicit operator bool() const { return texture != nullptr; }
};

class SpriteAtlas {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kPadding = 2;

    explicit SpriteAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Copies ARGB8888 pixels into a page (a new one when none has room); an empty result
    // when they are larger than a page or the renderer refuses a texture.
    SpriteTexture Add(const SDL_Surface* pixels);
    // Makes the first page now (a window does this when it opens: a page takes a while to
    // make, which a level's first frame should not wait for).
    void Prepare();
    // Makes the page after the last one ahead, so that the sprite that opens it does not wait
    // 12-18 ms for it (a window does this once the first scene's art is placed).
    void PrepareSpare();
    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;  // the shelf being filled, left to right
    };
    bool NewPage();
    SDL_Texture* MakePageTexture();
    // A place for a w x h block (padding included) on the last page, if it has room.
    bool Reserve(int w, int h, int& x, int& y);

    SDL_Renderer* renderer_;
    std::vector<Page> pages_;
    SDL_Texture* spare_ = nullptr;  // the next page, made ahead
};

}  // namespace ct
