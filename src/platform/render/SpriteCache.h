#pragma once
// Loads the game's art (SVG or PNG under the asset root) once and hands out shared sprites.
// Decoding is safe from any thread, so a background scene load may preload; textures are made
// later, on the main thread, when a sprite is first drawn.
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"

namespace ct {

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
    // Decodes sprites ahead of use (any thread).
    static void Preload(std::span<const std::string> paths);
    static bool IsCached(std::string_view path);
    // Drops the cache's references; sprites still held elsewhere stay valid.
    static void Clear();
};

}  // namespace ct
