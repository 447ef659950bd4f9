#pragma once
// A table of (screen, control, what the press leads to) for one scene, run through PlayedGame:
// every row starts the game afresh, brings its screen up the way a player would, presses the
// control at its place on screen and checks which screens show, which scene is loaded and,
// with the row's own check, what the save and the preferences hold. A press that changes
// nothing fails unless the row says why; a control a player cannot press on that screen is
// a row too, with the refusal and the reason for it.
//
// Control paths may hold one range or list of numbers, "entry{0..20}" or "entry{0,3,6}", which
// stands for one row per number.
// "key:Escape" presses a key instead of a control.
#include <functional>
#include <string>
#include <vector>

#include "support/PlayedGame.h"

namespace ct::test {

struct PressScreen {
    std::string name;
    GameStart start;
    std::function<void(PlayedGame&)> reach;  // the presses (and waits) that bring it up
    std::vector<std::string> shows;          // what a player sees there
};

struct PressRow {
    std::string screen;
    std::string control;
    std::vector<std::string> shows;  // the screens showing afterwards, exactly
    std::string scene = {};          // the scene loaded by the press ("" = none)
    std::function<void(PlayedGame&, int number)> check = {};  // number: of the range, else -1
    std::string unchanged = {};      // why the press changes nothing (or why it cannot be made)
    std::string refused = {};        // the refusal a player meets here ("inactive", "covered by ...")
};

struct PressTable {
    std::vector<PressScreen> screens;
    // The screens of each scene that Showing() looks at.
    std::vector<std::string> menuScreens;
    std::vector<std::string> levelScreens;
    std::vector<PressRow> rows;

    // Runs the rows of these screens (each must have some).
    void Run(const std::vector<std::string>& screens) const;
    // Every button and toggle of `game`'s scene appears in a row.
    void ExpectEveryControlListed(PlayedGame& game) const;
    // The screens whose names start with one of `prefixes`, for a test of one part of a scene.
    std::vector<std::string> ScreensStartingWith(const std::vector<std::string>& prefixes) const;
};

}  // namespace ct::test
