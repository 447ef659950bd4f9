#pragma once
// Loads the game's art (SVG or PNG under the asset root) once and hands out shared sprites.
// Handing out a sprite reads only its size; the pixels are decoded at its first draw, or ahead
// of it on the assets lane when decoding ahead is on (a window: what is loaded is soon drawn).
// Decoding is safe from any thread; textures are made on the main thread at first draw.
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"

namespace ct {

class RenderDevice;

class SpriteCache {
public:
    // The folder that asset paths are relative to: $CROSSTOWN_ASSETS if set, else the build's
    // asset folder.
    static std::string AssetRoot();
    // Tools and tests point the cache elsewhere ("" goes back to the default); this also
    // forgets every cached sprite.
    static void SetAssetRoot(std::string root);

    // The sprite at an asset-relative path (an absolute path is used as it is). A missing or
    // unreadable file logs one line, once, and gives an empty sprite.
    static Sprite Get(std::string_view path);
    // Decodes sprites ahead of use, here (any thread).
    static void Preload(std::span<const std::string> paths);
    // Every sprite handed out from now on is decoded on the assets lane (off by default: a
    // headless run draws only the frames it saves).
    static void SetDecodeAhead(bool on);
    // Every SVG and PNG file below `folder` of the asset root, opened and decoded on the assets
    // lane after what waits there already (a window at start-up: its later scenes find their
    // art ready, or in the pixel cache for the next start).
    static void DecodeAllAhead(const std::string& folder);
    // Puts every sprite that something holds (the components of the world: the scene's art) on
    // the device's sprite pages, decoding what is not decoded yet (main thread). A window does
    // this before its first frame, so that the frame does not wait for the art of the scene it
    // starts in.
    static void PlaceAllOn(RenderDevice& device);
    static bool IsCached(std::string_view path);
    // Drops the cache's references; sprites still held elsewhere stay valid.
    static void Clear();
};

}  // namespace ct
