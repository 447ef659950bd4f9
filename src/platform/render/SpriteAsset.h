#pragma once
// One decoded image of the game's art. The pixels are decoded without a renderer (so tests and
// headless tools know sizes, and a worker thread may decode); the texture is made on first draw,
// on the main thread, for the renderer that draws it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace ct {

class SpriteAsset {
public:
    // Takes ownership of the surface.
    SpriteAsset(std::string assetPath, SDL_Surface* surface);
    ~SpriteAsset();
    SpriteAsset(const SpriteAsset&) = delete;
    SpriteAsset& operator=(const SpriteAsset&) = delete;

    // Decodes an SVG or PNG file; nullptr (and the SDL error in `error`) when it cannot.
    static std::shared_ptr<SpriteAsset> Decode(const std::string& filePath, const std::string& assetPath,
                                               std::string* error = nullptr);

    const std::string& Path() const { return path_; }
    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Main thread only. The texture for this renderer, made the first time it is asked for.
    SDL_Texture* TextureFor(SDL_Renderer* renderer, std::uint64_t rendererId) const;

    // "sprites/ui/upgrades/walk.svg" -> "walk".
    static std::string StemOf(const std::string& path);

private:
    std::string path_;
    std::string name_;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    mutable SDL_Texture* texture_ = nullptr;
    mutable std::uint64_t textureRendererId_ = 0;
};

}  // namespace ct
