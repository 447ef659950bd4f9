#pragma once
// The game as a player meets it, in this process: started the way the program starts a scene
// (the real scenes, prefabs and game manager, a fresh data directory with the save and the
// preferences a case asks for), stepped frame by frame, and pressed where a player presses:
// at a control's place on screen, through the same Input calls as the mouse. Presses that a
// player could not make (a button off screen, covered, switched off) are refused, not made.
//
// The press tables (tests/menu/menu_press_table_test.cpp, tests/level/level_press_table_test.cpp)
// are built on it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/SaveGameData.h"
#include "platform/services/AdMode.h"
#include "support/TempAssets.h"

namespace ct {

class Engine;
class GameManager;
class GameObject;
class Preferences;
struct Rect;
class World;

namespace test {

// The number of levels the game ships (the game manager's TotalLevels in its prefab).
int ShippedLevels();

struct GameStart {
    std::string scene = "menu";  // "menu", or "main" at `level`
    int level = 1;
    // The player's save before the start; none means a first start. It comes with a record for
    // every level the game ships (ShippedLevels), all unplayed.
    std::function<void(SaveGameData&)> save = {};
    // Preferences before the start (on top of the defaults the game manager writes).
    std::function<void(Preferences&)> prefs = {};
    AdMode ads = AdMode::Off;
    // In a window (SDL's dummy video driver in tests) with its events, rather than headless.
    bool windowed = false;
    // Runs once the scene is built, before its first frame (a flag the scene flow would set).
    std::function<void(class PlayedGame&)> beforeFirstFrame = {};
};

class PlayedGame {
public:
    explicit PlayedGame(const GameStart& start);
    ~PlayedGame();
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    World& world();
    Engine& engine() { return *engine_; }
    GameManager& gm();
    const std::string& dataDir() const { return dataPath_; }

    void Frames(int n);
    // Frames until the scene has settled after a press: pop-ups grown or gone, a scene change
    // finished and its panels up.
    void Settle();
    // A scene object by path ("Canvas/levels_panel/play"), under inactive parents too.
    GameObject* Find(const std::string& path);
    // Presses the control at `path` at its centre on screen, as the mouse would, after wheeling
    // its list until it is in view; then settles. Returns why a player could not press it
    // (nothing when the press was made).
    std::optional<std::string> Press(const std::string& path);
    void Key(const std::string& name);

    std::string scene();
    // How many scenes have been activated since the start (a restart loads "main" again).
    int sceneLoads() const;
    // The screens of `candidates` (paths) that a player sees: active, not shrunk to nothing,
    // their centre on screen.
    std::vector<std::string> Showing(const std::vector<std::string>& candidates);
    // Everything a press could change that a player or the next start would notice: the scene,
    // the time scale, what the UI shows (placement, texts, toggles, switched-off controls), the
    // wallet and the save, the preferences, the sound settings, links opened and ads on screen.
    std::string Fingerprint();
    // Every button and toggle under the scene's "Canvas", inactive ones too, by path.
    std::vector<std::string> Controls();
    // The text of a UI text at `path`.
    std::string TextOf(const std::string& path);
    // How many lines it takes in its box, and its height, as the text renderer lays it out
    // (canvas units).
    int TextLines(const std::string& path);
    float TextHeight(const std::string& path);
    // Where an element sits on the canvas (origin bottom-left, y up).
    Rect CanvasRectOf(const std::string& path);
    // Links the game opened since the last call.
    std::vector<std::string> TakeOpenedLinks();

private:
    TempDir data_;
    std::string dataPath_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::string> openedLinks_;
    int sceneLoads_ = 0;
};

}  // namespace test
}  // namespace ct
