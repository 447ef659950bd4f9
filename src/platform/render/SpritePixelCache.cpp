/*
 * Keeps decoded sprite pixels on disk between runs, so that an unchanged image need not be
 * rasterised again. EntryFor turns a file's bytes and expected size into a path; Load returns the
 * pixels kept there or null, and after a miss the caller decodes and passes the result to Store
 * with the same entry. The folder is the only state shared between threads, and it sits behind a
 * mutex. A failed read or write is not reported: it just leaves a miss.
 */
#include "platform/render/SpritePixelCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace ct {
namespace {

constexpr char kMagic[4] = {'C', 'T', 'S', 'P'};

struct CacheFolder {
    std::mutex mutex;
    std::string path;
};

// Allocated once and never freed, so that a thread still running at exit finds a live mutex.
CacheFolder& TheFolder() {
    static auto* folder = new CacheFolder;
    return *folder;
}

// Passing an earlier result as `hash` continues it over more bytes, which is how EntryName adds
// its salt.
uint64_t Fnv1a(const std::string& bytes, uint64_t hash = 14695981039346656037ull) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Content, size and SDL_image version all feed the name, so an edited sprite or another decoder
// version looks under a new name. Old entries are not removed here.
std::string EntryName(const std::string& fileBytes, int width, int height) {
    const SDL_version* image = IMG_Linked_Version();
    const std::string salt = std::to_string(width) + "x" + std::to_string(height) + "|" +
                             std::to_string(image->major) + "." + std::to_string(image->minor) + "." +
                             std::to_string(image->patch);
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.px", static_cast<unsigned long long>(Fnv1a(salt, Fnv1a(fileBytes))));
    return name;
}

}  // namespace

void SpritePixelCache::SetFolder(std::string folder) {
#ifdef __EMSCRIPTEN__
    // The page's data folder is in memory, read whole from IndexedDB before every start and
    // copied back at every save: kept pixels would weigh on both. The browser rasterises anew.
    folder.clear();
#endif
    std::lock_guard lock(TheFolder().mutex);
    TheFolder().path = std::move(folder);
}

// Returns a copy, which stays valid if another thread sets the folder after the lock is released.
std::string SpritePixelCache::Folder() {
    std::lock_guard lock(TheFolder().mutex);
    return TheFolder().path;
}

SpritePixelCache::Entry SpritePixelCache::EntryFor(const std::string& fileBytes, int width, int height) {
    const std::string folder = Folder();
    if (folder.empty() || width <= 0 || height <= 0) return {};
    return {folder + "/" + EntryName(fileBytes, width, height), width, height};
}

SDL_Surface* SpritePixelCache::Load(const Entry& entry) {
    if (!entry) return nullptr;
    const int width = entry.width, height = entry.height;
    std::FILE* f = std::fopen(entry.path.c_str(), "rb");
    if (!f) return nullptr;
    char magic[4] = {};
    int32_t size[2] = {};
    SDL_Surface* surface = nullptr;
    if (std::fread(magic, 1, 4, f) == 4 && std::equal(magic, magic + 4, kMagic) && std::fread(size, 4, 2, f) == 2 &&
        size[0] == width && size[1] == height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        bool complete = surface != nullptr;
        // Rows are packed in the file but may be padded in the surface, hence one read per row.
        for (int y = 0; complete && y < height; ++y)
            complete = std::fread(static_cast<char*>(surface->pixels) + size_t(y) * size_t(surface->pitch), 4,
                                  size_t(width), f) == size_t(width);
        // A leftover byte rejects the entry too: 40x60 must be exactly 4 + 8 + 9600 = 9612 bytes.
        complete = complete && std::fgetc(f) == EOF;
        if (!complete && surface) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    std::fclose(f);
    return surface;
}

void SpritePixelCache::Store(const Entry& entry, const SDL_Surface* surface) {
    if (!entry || !surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    if (surface->w != entry.width || surface->h != entry.height) return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(entry.path).parent_path(), ignored);
    // Written beside and renamed over, so that a reader never sees half an entry.
    const std::string temporary = entry.path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return;
    const int32_t size[2] = {surface->w, surface->h};
    bool ok = std::fwrite(kMagic, 1, 4, f) == 4 && std::fwrite(size, 4, 2, f) == 2;
    for (int y = 0; ok && y < surface->h; ++y)
        ok = std::fwrite(static_cast<const char*>(surface->pixels) + size_t(y) * size_t(surface->pitch), 4,
                         size_t(surface->w), f) == size_t(surface->w);
    // Closes even after a failed write, and counts its own failure, as buffered bytes may only
    // reach the disk here.
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temporary, entry.path, ignored);
        if (!ignored) return;
    }
    // Reached when a write or the rename failed; an entry already under the final name is left
    // alone.
    std::filesystem::remove(temporary, ignored);
}

}  // namespace ct
