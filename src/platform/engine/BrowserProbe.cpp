/*
 * Answers questions from the page's script about the running engine: a path becomes canvas
 * coordinates in a string, and the game clock is read as a number. Both answers go through one
 * stored engine pointer, so until Attach has run they are "" and 0.
 */
#include "platform/engine/BrowserProbe.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace {

ct::Engine* g_engine = nullptr;

// A point of the game image, in canvas pixels: the image sits in the canvas at its own size.
std::optional<ct::Vec2> Locate(const std::string& path) {
    if (!g_engine || !g_engine->renderer()) return std::nullopt;
    ct::World& world = g_engine->world();
    ct::GameObject* object = world.Find(path);
    if (!object) return std::nullopt;
    // The UI centre is tried first; an object without one falls back to its world position seen
    // through the main camera.
    std::optional<ct::Vec2> point = ct::UiSystem::ScreenCenterOf(*object);
    if (!point) {
        ct::Camera* camera = ct::Camera::MainOf(world);
        if (!camera) return std::nullopt;
        point = camera->WorldToScreenPoint(object->position()).xy();
    }
    const ct::Rect image = g_engine->renderer()->device().GameViewport();
    return ct::Vec2{point->x + image.x, point->y + image.y};
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* crosstown_locate(const char* path) {
    static std::string answer;
    std::optional<ct::Vec2> point = Locate(path ? path : "");
    answer = point ? std::to_string(point->x) + " " + std::to_string(point->y) : std::string();
    // The static string keeps the returned pointer valid after the call, until the next call
    // overwrites it.
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double crosstown_game_time() {
    return g_engine ? g_engine->world().time().time() : 0.0;
}

namespace ct::BrowserProbe {

void Attach(Engine& engine) { g_engine = &engine; }

}  // namespace ct::BrowserProbe
#endif
