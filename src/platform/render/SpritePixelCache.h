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

    // Where the pixels of art with these file bytes, decoded at this size, are kept: named once
    // per decode, for the look-up and for keeping what a miss rasterises. Empty (false) when the
    // cache is off or the size unknown.
    struct Entry {
        std::string path;
        int width = 0, height = 0;
        explicit operator bool() const { return !path.empty(); }
    };
    static Entry EntryFor(const std::string& fileBytes, int width, int height);

    // The pixels kept in the entry, if it holds them whole (a new ARGB8888 surface the caller
    // owns); nullptr otherwise.
    static SDL_Surface* Load(const Entry& entry);
    // Keeps decoded pixels in the entry; a surface of another size than the entry's is not kept.
    static void Store(const Entry& entry, const SDL_Surface* surface);
};

}  // namespace ct
