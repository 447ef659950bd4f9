#pragma once
// One image of the game's art. Opening it reads only its size from the file's header (an SVG's
// width and height, a PNG's header), so loading a scene costs no rasterising and a run that
// never draws a sprite never decodes it. The pixels are decoded on first need: ahead of time
// on a loader lane (any thread), or at the first draw. The texture is made on the main thread
// for the renderer that draws it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/SpriteAtlas.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace ct {

class RenderDevice;

class SpriteAsset {
public:
    // Takes ownership of the surface (already decoded art).
    SpriteAsset(std::string assetPath, SDL_Surface* surface);
    ~SpriteAsset();
    SpriteAsset(const SpriteAsset&) = delete;
    SpriteAsset& operator=(const SpriteAsset&) = delete;

    // Opens an SVG or PNG file: its size now, its pixels later. A file whose header gives no
    // size is decoded at once. nullptr (and the reason in `error`) when it cannot be read.
    static std::shared_ptr<SpriteAsset> Open(const std::string& filePath, const std::string& assetPath,
                                             std::string* error = nullptr);
    // The size an SVG or PNG header gives, without decoding; false when it gives none.
    static bool ReadHeaderSize(const std::string& filePath, int& width, int& height);

    const std::string& Path() const { return path_; }
    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Decodes the pixels if not done yet (any thread; a second caller waits for the first).
    void Decode() const;
    bool IsDecoded() const;

    // Main thread only. Where this device draws the sprite from: its place on the device's
    // sprite pages (or a texture of its own when it is too large for one), made the first time
    // it is asked for, decoding first if need be. Empty when the sprite cannot be drawn.
    SpriteTexture PlacedOn(RenderDevice& device) const;

    // "sprites/ui/upgrades/walk.svg" -> "walk".
    static std::string StemOf(const std::string& path);

private:
    SpriteAsset(std::string assetPath, std::string filePath, int width, int height);

    std::string path_;
    std::string name_;
    std::string filePath_;
    int width_ = 0, height_ = 0;
    mutable std::mutex pixelsMutex_;
    mutable bool decoded_ = false;
    mutable SDL_Surface* surface_ = nullptr;
    mutable SpriteTexture placed_;
    mutable SDL_Texture* ownTexture_ = nullptr;  // when it sits on no page
    mutable std::uint64_t textureRendererId_ = 0;
};

}  // namespace ct
