// A phone game stops when it goes to the background; so does this one when its window loses
// the focus, is minimised or hidden: a running level opens its pause menu and the sound pauses
// until the player comes back. The window's own events drive it, as SDL reports them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "game/GameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameTime.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "support/PlayedGame.h"

namespace ct {
namespace {

using test::GameStart;
using test::PlayedGame;

const std::string kPause = "Canvas/pause_menu";

GameStart Windowed(std::string scene) {
    return GameStart{.scene = std::move(scene),
                     .level = 2,
                     .save = [](SaveGameData& s) {
                         for (LevelData& l : *s.levelData) l = {3, 0, 20};
                     },
                     .windowed = true};
}

// What the window system tells the game, through SDL's queue.
void Tell(PlayedGame& g, Uint8 windowEvent) {
    SDL_Window* window = SDL_RenderGetWindow(g.engine().renderer()->device().NativeRenderer());
    ASSERT_NE(window, nullptr);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    e.window.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    g.Frames(2);
}

bool Silent() { return AudioDevice::Instance().IsSuspended(); }

TEST(FocusPause, ARunningLevelPausesAndFallsSilentInTheBackground) {
    PlayedGame g(Windowed("main"));
    ASSERT_TRUE(g.Showing({kPause}).empty());
    Tell(g, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(g.Showing({kPause}).size(), 1u) << "the pause menu waits for the player";
    EXPECT_EQ(g.world().time().timeScale(), 0);
    EXPECT_TRUE(Silent());
    const double clock = g.world().time().time();
    g.Frames(20);
    EXPECT_EQ(g.world().time().time(), clock) << "no car moves, no penalty lands";

    Tell(g, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(Silent()) << "the sound is back";
    EXPECT_EQ(g.Showing({kPause}).size(), 1u) << "the player resumes when ready";
    ASSERT_EQ(g.Press(kPause + "/resume"), std::nullopt);
    EXPECT_EQ(g.world().time().timeScale(), 1);

    // Minimised: the same, and back when the window comes back.
    Tell(g, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(g.Showing({kPause}).size(), 1u);
    EXPECT_TRUE(Silent());
    Tell(g, SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(Silent());
}

TEST(FocusPause, TheMenuAndAFinishedLevelOnlyFallSilent) {
    {
        PlayedGame menu(Windowed("menu"));
        Tell(menu, SDL_WINDOWEVENT_HIDDEN);
        EXPECT_TRUE(Silent());
        EXPECT_EQ(menu.world().time().timeScale(), 1) << "nothing in the menu can be lost";
        Tell(menu, SDL_WINDOWEVENT_SHOWN);
        EXPECT_FALSE(Silent());
    }
    PlayedGame level(Windowed("main"));
    level.gm().EndGame();
    level.Frames(3 * 60);
    ASSERT_EQ(level.Showing({"Canvas/reward_panel"}).size(), 1u);
    Tell(level, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(level.Showing({kPause}).empty()) << "no pause menu over the result";
    EXPECT_TRUE(Silent());
    Tell(level, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(Silent());
}

}  // namespace
}  // namespace ct
