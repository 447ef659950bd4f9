#include "platform/render/SpriteAsset.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpritePixelCache.h"

namespace ct {

namespace {

// The SVG rasteriser is not known to be safe on two threads at once: one decode at a time.
std::mutex gDecodeMutex;

std::string ReadAll(const std::string& filePath) {
    std::string bytes;
    std::FILE* f = std::fopen(filePath.c_str(), "rb");
    if (!f) return bytes;
    char buffer[1 << 14];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// The decoder's reading of a file, as IMG_Load would make it: from the bytes already read when
// there are any, the format hinted by the name's extension as IMG_Load hints it.
SDL_Surface* DecodeImage(const std::string& filePath, const std::string& bytes) {
    if (bytes.empty()) return IMG_Load(filePath.c_str());  // unreadable or empty: the decoder says why
    const char* dot = std::strrchr(filePath.c_str(), '.');
    return IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, dot ? dot + 1 : nullptr);
}

// Decodes a sprite file; with its size known, through the pixel cache, reading the file once.
SDL_Surface* DecodeFile(const std::string& filePath, int width, int height, std::string* error) {
    std::lock_guard lock(gDecodeMutex);
    std::string bytes;
    SpritePixelCache::Entry entry;
    if (!SpritePixelCache::Folder().empty() && width > 0 && height > 0) {
        bytes = ReadAll(filePath);
        entry = SpritePixelCache::EntryFor(bytes, width, height);
        if (SDL_Surface* hit = SpritePixelCache::Load(entry)) return hit;
    }
    SDL_Surface* loaded = DecodeImage(filePath, bytes);
    if (!loaded) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // One pixel layout for every sprite keeps texture creation a plain upload.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted && error) *error = SDL_GetError();
    // Kept only at the size its header gave, which is the size it is looked up at.
    if (converted) SpritePixelCache::Store(entry, converted);
    return converted;
}

std::string ReadStart(const std::string& filePath, size_t bytes) {
    std::string head(bytes, '\0');
    std::FILE* f = std::fopen(filePath.c_str(), "rb");
    if (!f) return {};
    head.resize(std::fread(head.data(), 1, bytes, f));
    std::fclose(f);
    return head;
}

// A length attribute of the root element in pixels ("40", "40px", "12.5"); false for
// anything else (other units, percentages), which the decoder is left to size.
bool SvgLength(std::string_view tag, std::string_view name, int& out) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (!wordStart || p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return false;
        const char quote = tag[p++];
        const size_t end = tag.find(quote, p);
        if (end == std::string_view::npos) return false;
        std::string value(tag.substr(p, end - p));
        char* rest = nullptr;
        const double number = std::strtod(value.c_str(), &rest);
        const std::string_view unit(rest);
        if (rest == value.c_str() || !(unit.empty() || unit == "px") || !(number > 0)) return false;
        out = static_cast<int>(std::ceil(number));
        return true;
    }
    return false;
}

uint32_t BigEndian32(const unsigned char* b) {
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

}  // namespace

SpriteAsset::SpriteAsset(std::string assetPath, SDL_Surface* surface)
    : path_(std::move(assetPath)), name_(StemOf(path_)), decoded_(true), surface_(surface) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

SpriteAsset::SpriteAsset(std::string assetPath, std::string filePath, int width, int height)
    : path_(std::move(assetPath)), name_(StemOf(path_)), filePath_(std::move(filePath)), width_(width),
      height_(height) {}

SpriteAsset::~SpriteAsset() {
    // A texture whose renderer is gone was freed along with it.
    if (ownTexture_ && RenderDevice::IsRendererAlive(textureRendererId_)) SDL_DestroyTexture(ownTexture_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::string SpriteAsset::StemOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

bool SpriteAsset::ReadHeaderSize(const std::string& filePath, int& width, int& height) {
    const std::string head = ReadStart(filePath, 4096);
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (head.size() >= 24 && std::memcmp(head.data(), kPng, 8) == 0 && head.compare(12, 4, "IHDR") == 0) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
        width = static_cast<int>(BigEndian32(bytes + 16));
        height = static_cast<int>(BigEndian32(bytes + 20));
        return width > 0 && height > 0;
    }
    const size_t open = head.find("<svg");
    if (open == std::string::npos) return false;
    const size_t close = head.find('>', open);
    if (close == std::string::npos) return false;
    const std::string_view tag(head.data() + open + 4, close - open - 4);
    return SvgLength(tag, "width", width) && SvgLength(tag, "height", height);
}

std::shared_ptr<SpriteAsset> SpriteAsset::Open(const std::string& filePath, const std::string& assetPath,
                                               std::string* error) {
    int width = 0, height = 0;
    if (ReadHeaderSize(filePath, width, height))
        return std::shared_ptr<SpriteAsset>(new SpriteAsset(assetPath, filePath, width, height));
    // No size in the header (or no file): only decoding can tell.
    SDL_Surface* surface = DecodeFile(filePath, 0, 0, error);
    if (!surface) return nullptr;
    return std::make_shared<SpriteAsset>(assetPath, surface);
}

void SpriteAsset::Decode() const {
    std::lock_guard lock(pixelsMutex_);
    if (decoded_) return;
    decoded_ = true;
    std::string error;
    surface_ = DecodeFile(filePath_, width_, height_, &error);
    if (!surface_) {
        LogLine("Cannot decode sprite ", path_, ": ", error);
    } else if (surface_->w != width_ || surface_->h != height_) {
        LogLine("Sprite ", path_, " decodes at ", surface_->w, "x", surface_->h, ", its header says ", width_, "x",
                height_);
    }
}

bool SpriteAsset::IsDecoded() const {
    std::lock_guard lock(pixelsMutex_);
    return decoded_;
}

SpriteTexture SpriteAsset::PlacedOn(RenderDevice& device) const {
    SDL_Renderer* renderer = device.NativeRenderer();
    if (!renderer) return {};
    if (placed_ && textureRendererId_ == device.RendererId()) return placed_;
    Decode();
    if (ownTexture_ && RenderDevice::IsRendererAlive(textureRendererId_)) SDL_DestroyTexture(ownTexture_);
    ownTexture_ = nullptr;
    placed_ = {};
    textureRendererId_ = device.RendererId();
    if (!surface_) return {};
    if (SpriteAtlas* atlas = device.Atlas()) placed_ = atlas->Add(surface_);
    if (!placed_) {
        ownTexture_ = SDL_CreateTextureFromSurface(renderer, surface_);
        if (!ownTexture_) {
            LogLine("Cannot make a texture for ", path_, ": ", SDL_GetError());
            return {};
        }
        SDL_SetTextureBlendMode(ownTexture_, SDL_BLENDMODE_BLEND);
        placed_ = {ownTexture_, 0, 0, 1, 1};
    }
    return placed_;
}

}  // namespace ct
