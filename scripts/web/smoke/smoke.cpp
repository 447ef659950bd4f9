// Proves the browser toolchain: every library the game links, used once for real. It reports on
// the console, one "smoke: ..." line per check and "smoke: ok" (or "smoke: FAILED ...") at the end,
// then draws a frame per animation frame and reports each press, so that a browser driver can
// check that a tap at a canvas position arrives there.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <emscripten.h>

#include <sys/stat.h>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
// At this scale the 360 by 640 window shows 9 by 16 metres of the Box2D world.
constexpr float kPixelsPerMetre = 40.0f;

// What the setup functions make and Frame draws. It lives at namespace scope because the main loop
// callback takes no argument and goes on running after main has returned.
struct Smoke {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* badge = nullptr;
    SDL_Texture* caption = nullptr;
    SDL_Rect captionRect{};
    b2World world{b2Vec2(0.0f, -10.0f)};
    b2Body* crate = nullptr;
    // Holds the samples that chunk points into, so it must not grow or go away while the chunk can
    // still play.
    std::vector<Sint16> tone;
    Mix_Chunk* chunk = nullptr;
    int frames = 0;
};

Smoke smoke;

// The exit does not return, so callers carry on below a check as if it had passed. SDL_image,
// SDL_ttf and SDL_mixer report through SDL_GetError too; for the Box2D and JSON checks its text
// says nothing about the cause.
void Fail(const std::string& what) {
    std::printf("smoke: FAILED %s: %s\n", what.c_str(), SDL_GetError());
    emscripten_force_exit(1);
}

void OpenWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) Fail("SDL_Init");
    smoke.window =
        SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    if (!smoke.window) Fail("SDL_CreateWindow");
    smoke.renderer =
        SDL_CreateRenderer(smoke.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!smoke.renderer) Fail("SDL_CreateRenderer");
    SDL_RendererInfo info;
    SDL_GetRendererInfo(smoke.renderer, &info);
    std::printf("smoke: renderer %s\n", info.name);
}

void LoadPicture() {
    // IMG_Init returns the set of formats that are ready, so the PNG bit itself is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Fail("IMG_Init");
    SDL_Surface* surface = IMG_Load("/smoke/badge.svg");
    if (!surface) Fail("IMG_Load of the SVG");
    std::printf("smoke: svg %dx%d\n", surface->w, surface->h);
    // Saving is what the game's screenshots use.
    if (IMG_SavePNG(surface, "/tmp/badge.png") != 0) Fail("IMG_SavePNG");
    SDL_Surface* again = IMG_Load("/tmp/badge.png");
    if (!again || again->w != surface->w) Fail("IMG_Load of the saved PNG");
    struct stat saved {};
    stat("/tmp/badge.png", &saved);
    std::printf("smoke: png saved and read back, %lld bytes\n", static_cast<long long>(saved.st_size));
    SDL_FreeSurface(again);
    // The texture comes from the SVG's surface, not from the PNG read back. It needs the renderer,
    // so OpenWindow has to run first.
    smoke.badge = SDL_CreateTextureFromSurface(smoke.renderer, surface);
    SDL_FreeSurface(surface);
}

void RenderCaption() {
    if (TTF_Init() != 0) Fail("TTF_Init");
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 28);
    if (!font) Fail("TTF_OpenFont");
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Crosstown · wasm", SDL_Color{255, 255, 255, 255});
    if (!text) Fail("TTF_RenderUTF8_Blended");
    std::printf("smoke: text %dx%d\n", text->w, text->h);
    // Centred across the window: a text 200 pixels wide starts at x = (360 - 200) / 2 = 80.
    smoke.captionRect = SDL_Rect{(kWidth - text->w) / 2, 40, text->w, text->h};
    smoke.caption = SDL_CreateTextureFromSurface(smoke.renderer, text);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
}

void PlayTone() {
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) Fail("Mix_OpenAudio");
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with other settings than those asked for, so the tone is built from the
    // rate and channel count it reports.
    Mix_QuerySpec(&frequency, &format, &channels);
    // A quiet 440 Hz beep of a fifth of a second, made here as the game makes its sounds.
    for (int i = 0; i < frequency / 5; ++i) {
        // At 44100 Hz the loop makes 8820 samples per channel. A fifth of a second holds 88 whole
        // waves of 440 Hz, so the beep ends close to zero and does not click.
        auto sample = static_cast<Sint16>(3000.0 * std::sin(2.0 * M_PI * 440.0 * i / frequency));
        // Channels are interleaved: the same sample goes to each channel before the next moment in
        // time.
        for (int c = 0; c < channels; ++c) smoke.tone.push_back(sample);
    }
    // The chunk uses the vector's memory without copying it, so this comes after the last
    // push_back, which could have moved the buffer. The length is in bytes: 17640 stereo samples
    // make 35280.
    smoke.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(smoke.tone.data()),
                                    static_cast<Uint32>(smoke.tone.size() * sizeof(Sint16)));
    int channel = Mix_PlayChannel(-1, smoke.chunk, 0);
    if (channel < 0) Fail("Mix_PlayChannel");
    std::printf("smoke: audio %d Hz, %d channels, playing on channel %d\n", frequency, channels, channel);
}

// Drops a box on a fixed floor and checks where it stops, running the simulation at once instead
// of over drawn frames.
void DropCrate() {
    b2BodyDef groundDef;
    b2Body* ground = smoke.world.CreateBody(&groundDef);
    b2PolygonShape floor;
    // Half sizes around a centre: the floor spans x from 0.5 to 8.5 and y from 0 to 1, so its top
    // is at y = 1.
    floor.SetAsBox(4.0f, 0.5f, b2Vec2(4.5f, 0.5f), 0.0f);
    ground->CreateFixture(&floor, 0.0f);
    b2BodyDef crateDef;
    crateDef.type = b2_dynamicBody;
    crateDef.position.Set(4.5f, 8.0f);
    smoke.crate = smoke.world.CreateBody(&crateDef);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    smoke.crate->CreateFixture(&box, 1.0f);
    // Two simulated seconds. The crate falls 6.5 metres at 10 m/s², which takes about 1.14
    // seconds, and the rest lets it settle.
    for (int i = 0; i < 120; ++i) smoke.world.Step(1.0f / 60.0f, 8, 3);
    float y = smoke.crate->GetPosition().y;
    std::printf("smoke: box2d crate rests at y=%.2f\n", y);
    // The floor's top at 1 plus the crate's half height of 0.5 gives 1.5; the tolerance allows for
    // the small gap or overlap the solver leaves.
    if (std::fabs(y - 1.5f) > 0.05f) Fail("Box2D crate did not land on the floor");
}

void ReadJsonAndThrow() {
    auto level = nlohmann::json::parse(R"({"level": 4, "cars": ["taxi", "bus"]})");
    std::printf("smoke: json level %d with %zu cars\n", level["level"].get<int>(), level["cars"].size());
    try {
        // Unlike operator[], which would add the key with a null value, at() throws when the key
        // is missing. The next line is reached only if it did not.
        level.at("missing");
        Fail("nlohmann::json did not throw");
    } catch (const nlohmann::json::out_of_range& error) {
        std::printf("smoke: caught json error %d\n", error.id);
    }
    try {
        // Caught through its base class, which checks that exception type matching works in the
        // program's own code as well as in the library's.
        throw std::runtime_error("thrown on purpose");
    } catch (const std::exception& error) {
        std::printf("smoke: caught exception \"%s\"\n", error.what());
    }
}

void ReportPress(const SDL_Event& event) {
    if (event.type == SDL_FINGERDOWN) {
        // Finger positions are fractions of the window, so 0.5 across becomes 180; mouse positions
        // are already in pixels.
        std::printf("smoke: finger down at %d,%d\n", static_cast<int>(std::lround(event.tfinger.x * kWidth)),
                    static_cast<int>(std::lround(event.tfinger.y * kHeight)));
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        // SDL can turn a touch into a mouse press as well. The suffix lets a reader of the console
        // tell that press from a real mouse click.
        std::printf("smoke: mouse down at %d,%d%s\n", event.button.x, event.button.y,
                    event.button.which == SDL_TOUCH_MOUSEID ? " (from touch)" : "");
    }
}

void Frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) ReportPress(event);
    // One fixed step per drawn frame, whatever time has really passed, so the simulation's pace
    // follows the display's.
    smoke.world.Step(1.0f / 60.0f, 8, 3);
    SDL_SetRenderDrawColor(smoke.renderer, 0x20, 0x30, 0x40, 255);
    SDL_RenderClear(smoke.renderer);
    SDL_RenderCopy(smoke.renderer, smoke.caption, nullptr, &smoke.captionRect);
    SDL_Rect badgeRect{(kWidth - 128) / 2, 120, 128, 128};
    SDL_RenderCopy(smoke.renderer, smoke.badge, nullptr, &badgeRect);
    // The floor and the crate, y up in metres.
    SDL_SetRenderDrawColor(smoke.renderer, 0x8a, 0x8a, 0x8a, 255);
    // World y = 0 lies 20 pixels above the window's bottom edge, so this rectangle covers the
    // physics floor exactly: x from 20 to 340, y from 580 to 620.
    SDL_Rect floorRect{20, kHeight - 60, kWidth - 40, 40};
    SDL_RenderFillRect(smoke.renderer, &floorRect);
    b2Vec2 p = smoke.crate->GetPosition();
    SDL_SetRenderDrawColor(smoke.renderer, 0xe0, 0x7a, 0x2f, 255);
    // Turns the crate's centre into a top left corner with y flipped. At rest at (4.5, 1.5) it
    // gives (160, 540), and its lower edge at 580 meets the floor. The crate's rotation is not
    // drawn.
    SDL_Rect crateRect{static_cast<int>(p.x * kPixelsPerMetre) - 20,
                       kHeight - 20 - static_cast<int>(p.y * kPixelsPerMetre) - 20, 40, 40};
    SDL_RenderFillRect(smoke.renderer, &crateRect);
    SDL_RenderPresent(smoke.renderer);
    if (++smoke.frames == 30) std::printf("smoke: 30 frames drawn\n");
}

}  // namespace

// The order matters: the textures need the window's renderer, the audio needs SDL_Init, and Frame
// uses the textures and the crate without checking them.
int main() {
    OpenWindow();
    LoadPicture();
    RenderCaption();
    PlayTone();
    DropCrate();
    ReadJsonAndThrow();
    std::printf("smoke: ok\n");
    // A rate of 0 follows the browser's animation frames. The last 0 makes the call return, and
    // the loop keeps running after main ends.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
