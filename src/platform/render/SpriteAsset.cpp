#include "platform/render/SpriteAsset.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace ct {

SpriteAsset::SpriteAsset(std::string assetPath, SDL_Surface* surface)
    : path_(std::move(assetPath)), name_(StemOf(path_)), surface_(surface) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

SpriteAsset::~SpriteAsset() {
    // A texture whose renderer is gone was freed along with it.
    if (texture_ && RenderDevice::IsRendererAlive(textureRendererId_)) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::string SpriteAsset::StemOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

std::shared_ptr<SpriteAsset> SpriteAsset::Decode(const std::string& filePath, const std::string& assetPath,
                                                 std::string* error) {
    SDL_Surface* loaded = IMG_Load(filePath.c_str());
    if (!loaded) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // One pixel layout for every sprite keeps texture creation a plain upload.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return std::make_shared<SpriteAsset>(assetPath, converted);
}

SDL_Texture* SpriteAsset::TextureFor(SDL_Renderer* renderer, std::uint64_t rendererId) const {
    if (!surface_ || !renderer) return nullptr;
    if (texture_ && textureRendererId_ == rendererId) return texture_;
    if (texture_ && RenderDevice::IsRendererAlive(textureRendererId_)) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    textureRendererId_ = rendererId;
    if (!texture_) {
        LogLine("Cannot make a texture for ", path_, ": ", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_;
}

}  // namespace ct
