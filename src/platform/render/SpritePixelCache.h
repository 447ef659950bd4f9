#pragma once
// Decoded sprite pixels kept on disk from one run to the next, so that only new or changed art
// is rasterised again. An entry is named after a hash of the file's bytes, the size it decodes
// to and the decoder's version, and holds the raw pixels; an entry of the wrong length (a write
// cut short) is ignored and written again. Off until a folder is set.
#include <string>

struct SDL_Surface;

namespace ct {

class SpritePixelCache {
public:
    // "" switches the cache off. The folder is made when the first entry is written.
    static void SetFolder(std::string folder);
    static std::string Folder();

    // The pixels of art with these file bytes, at this size, if the cache has them (a new
    // ARGB8888 surface the caller owns); nullptr otherwise.
    static SDL_Surface* Load(const std::string& fileBytes, int width, int height);
    // Keeps the decoded pixels of art with these file bytes.
    static void Store(const std::string& fileBytes, const SDL_Surface* surface);
};

}  // namespace ct
