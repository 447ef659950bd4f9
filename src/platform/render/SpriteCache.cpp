#include "platform/render/SpriteCache.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/Assets.h"

#ifndef CROSSTOWN_ASSET_DIR
#define CROSSTOWN_ASSET_DIR "assets"
#endif

namespace ct {

namespace {

struct CacheState {
    std::mutex mutex;  // guards everything below
    std::optional<std::string> rootOverride;
    bool decodeAhead = false;
    // A null entry remembers a missing file so it is reported once, not every frame.
    std::unordered_map<std::string, std::shared_ptr<const SpriteAsset>> sprites;
};

CacheState& State() {
    static CacheState state;
    return state;
}

std::string RootLocked(CacheState& state) {
    if (state.rootOverride) return *state.rootOverride;
    if (const char* env = std::getenv("CROSSTOWN_ASSETS"); env && *env) return env;
    return CROSSTOWN_ASSET_DIR;
}

// Sprite names come from data: one that leaves the sprite folder names no file.
std::string FilePathFor(const std::string& root, const std::string& path) {
    if (!Assets::IsInside(path)) return {};
    if (root.empty()) return path;
    return root.back() == '/' ? root + path : root + "/" + path;
}

std::shared_ptr<const SpriteAsset> Load(std::string_view pathView) {
    CacheState& state = State();
    std::string path(pathView);
    std::string root;
    {
        std::lock_guard lock(state.mutex);
        if (auto it = state.sprites.find(path); it != state.sprites.end()) return it->second;
        root = RootLocked(state);
    }
    std::string error;
    std::shared_ptr<const SpriteAsset> asset = SpriteAsset::Open(FilePathFor(root, path), path, &error);
    std::lock_guard lock(state.mutex);
    // Another thread may have loaded it meanwhile: keep the first so handles compare equal.
    auto [it, inserted] = state.sprites.emplace(path, asset);
    if (inserted && !asset) LogLine("Sprite not found: ", path, " (", error, ")");
    // The job does not hold the sprite: what holds one is what the game uses (PlaceAllOn).
    if (inserted && asset && state.decodeAhead)
        BackgroundJobs::Assets().Post([weak = std::weak_ptr<const SpriteAsset>(asset)] {
            if (auto held = weak.lock()) held->Decode();
        });
    return it->second;
}

}  // namespace

std::string SpriteCache::AssetRoot() {
    std::lock_guard lock(State().mutex);
    return RootLocked(State());
}

void SpriteCache::SetAssetRoot(std::string root) {
    std::lock_guard lock(State().mutex);
    if (root.empty())
        State().rootOverride.reset();
    else
        State().rootOverride = std::move(root);
    State().sprites.clear();
}

Sprite SpriteCache::Get(std::string_view path) { return Sprite(Load(path)); }

void SpriteCache::Preload(std::span<const std::string> paths) {
    for (const auto& p : paths)
        if (std::shared_ptr<const SpriteAsset> asset = Load(p)) asset->Decode();
}

void SpriteCache::DecodeAllAhead(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    // No threads: the whole folder in one job would be one frame of a second or more.
    (void)folder;
    return;
#endif
    const std::string root = AssetRoot();
    BackgroundJobs::Assets().Post([root, folder] {
        const std::filesystem::path base(root);
        std::vector<std::string> paths;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(base / folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            const std::string ext = it->path().extension().string();
            if (ext == ".svg" || ext == ".png") paths.push_back(it->path().lexically_relative(base).generic_string());
        }
        std::sort(paths.begin(), paths.end());
        for (const std::string& path : paths)
            if (std::shared_ptr<const SpriteAsset> asset = Load(path)) asset->Decode();
    });
}

void SpriteCache::SetDecodeAhead(bool on) {
    std::lock_guard lock(State().mutex);
    State().decodeAhead = on;
}

void SpriteCache::PlaceAllOn(RenderDevice& device) {
    std::vector<std::pair<std::string, std::shared_ptr<const SpriteAsset>>> handedOut;
    {
        std::lock_guard lock(State().mutex);
        // Held by something besides the cache: by a component of the world, or of a scene or
        // template being built.
        for (const auto& [path, asset] : State().sprites)
            if (asset && asset.use_count() > 1) handedOut.emplace_back(path, asset);
    }
    // In name order, so that the pages are laid out the same way every start.
    std::sort(handedOut.begin(), handedOut.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [path, asset] : handedOut) asset->PlacedOn(device);
    // The next scene's art may open a page: it is made now, not in that scene's first frame.
    if (SpriteAtlas* atlas = device.Atlas()) atlas->PrepareSpare();
}

bool SpriteCache::IsCached(std::string_view path) {
    std::lock_guard lock(State().mutex);
    return State().sprites.count(std::string(path)) != 0;
}

void SpriteCache::Clear() {
    std::lock_guard lock(State().mutex);
    State().sprites.clear();
}

}  // namespace ct
