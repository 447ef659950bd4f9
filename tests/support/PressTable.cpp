/*
 * Expands the rows' number ranges into one concrete control path each, then plays the expanded
 * rows of the wanted screens, each in a game of its own: bring the screen up, take a fingerprint,
 * press, and compare fingerprint, scene, load count and showing screens with what the row says.
 * Rows find their screen by name alone, so Run reports a wanted screen without rows as well as a
 * row without a screen.
 */
#include "support/PressTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

namespace ct::test {

namespace {

// Points into the rows given to Expand, so that vector must outlive the result and not grow
// meanwhile.
struct Expanded {
    const PressRow* row;
    std::string control;
    int number;  // -1 without a range
};

// "entry{0..3}" and "entry{0,2,5}" stand for one row per number.
std::vector<Expanded> Expand(const std::vector<PressRow>& rows) {
    // Groups 1 and 2 hold the two ends of a range, group 3 a comma list. Only the first range or
    // list in a path is expanded; a second one would stay in it as text.
    static const std::regex numbers(R"(\{(\d+)\.\.(\d+)\}|\{(\d+(?:,\d+)*)\})");
    std::vector<Expanded> out;
    for (const PressRow& row : rows) {
        std::smatch m;
        if (!std::regex_search(row.control, m, numbers)) {
            out.push_back({&row, row.control, -1});
            continue;
        }
        std::vector<int> list;
        if (m[1].matched)
            for (int n = std::stoi(m[1]); n <= std::stoi(m[2]); ++n) list.push_back(n);
        else
            for (std::istringstream in(m[3]); in;) {
                int n = 0;
                if (in >> n) list.push_back(n);
                // Steps over the comma. After the last number the stream is already at its end, so
                // this call fails and the loop stops: "0,2,5" gives 0, 2 and 5 and nothing after
                // them.
                in.ignore(1);
            }
        for (int n : list) out.push_back({&row, std::string(m.prefix()) + std::to_string(n) + std::string(m.suffix()), n});
    }
    return out;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string out = "{";
    for (const std::string& s : v) out += " " + s;
    return out + " }";
}

// The lines of `after` that `before` lacks: what a press changed.
std::string Changes(const std::string& before, const std::string& after) {
    std::istringstream a(before), b(after);
    // A multiset, so repeated lines count: a line held twice before and once after is reported as
    // lost once. Lines that merely changed places are not reported, though the fingerprints
    // differ.
    std::multiset<std::string> old;
    for (std::string line; std::getline(a, line);) old.insert(line);
    std::string out;
    for (std::string line; std::getline(b, line);)
        if (auto it = old.find(line); it != old.end()) old.erase(it);
        else out += "  + " + line + "\n";
    for (const std::string& line : old) out += "  - " + line + "\n";
    return out;
}

// A failed ASSERT returns from this function only, so the table's other rows still run.
void RunRow(const PressTable& table, const PressScreen& screen, const Expanded& e) {
    const PressRow& row = *e.row;
    SCOPED_TRACE("screen '" + screen.name + "', " + e.control);
    PlayedGame game(screen.start);
    if (screen.reach) screen.reach(game);
    const std::string startScene = game.scene();
    auto showing = [&] { return game.Showing(game.scene() == "main" ? table.levelScreens : table.menuScreens); };
    ASSERT_EQ(Lines(showing()), Lines(screen.shows)) << "the screen did not come up";

    const std::string before = game.Fingerprint();
    // A restart loads "main" from "main", which the scene's name cannot show; the count of loads
    // can.
    const int loads = game.sceneLoads();
    std::optional<std::string> refusal;
    if (e.control.rfind("key:", 0) == 0)
        game.Key(e.control.substr(4));
    else
        refusal = game.Press(e.control);

    if (!row.refused.empty()) {
        EXPECT_FALSE(row.unchanged.empty()) << "a refused press needs its reason";
        EXPECT_EQ(refusal.value_or("pressed"), row.refused);
        const std::string after = game.Fingerprint();
        EXPECT_TRUE(after == before) << "a refused press changed:\n" << Changes(before, after);
        return;
    }
    ASSERT_FALSE(refusal) << "a player cannot press it: " << *refusal;
    const std::string after = game.Fingerprint();
    if (!row.unchanged.empty())
        EXPECT_TRUE(before == after) << "the press was to change nothing (" << row.unchanged << "), but:\n"
                                     << Changes(before, after);
    else
        EXPECT_NE(before, after) << "the press changed nothing";
    if (row.scene.empty()) {
        EXPECT_EQ(game.scene(), startScene);
        EXPECT_EQ(game.sceneLoads(), loads) << "no scene was to load";
    } else {
        EXPECT_EQ(game.scene(), row.scene);
        EXPECT_GT(game.sceneLoads(), loads) << "the scene was to load";
    }
    EXPECT_EQ(Lines(showing()), Lines(row.shows));
    if (row.check) row.check(game, e.number);
}

}  // namespace

void PressTable::Run(const std::vector<std::string>& only) const {
    const std::vector<Expanded> all = Expand(rows);
    for (const std::string& name : only) {
        auto screen = std::find_if(screens.begin(), screens.end(), [&](const PressScreen& s) { return s.name == name; });
        ASSERT_NE(screen, screens.end()) << "no screen '" << name << "'";
        int ran = 0;
        for (const Expanded& e : all) {
            if (e.row->screen != name) continue;
            RunRow(*this, *screen, e);
            ++ran;
        }
        EXPECT_GT(ran, 0) << "no rows for screen '" << name << "'";
    }
    // Looks at all rows, not just those of the wanted screens, so a misspelled screen name is
    // caught whichever part of the table runs.
    for (const PressRow& row : rows)
        EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [&](const PressScreen& s) { return s.name == row.screen; }))
            << "a row names no screen: '" << row.screen << "'";
}

void PressTable::ExpectEveryControlListed(PlayedGame& game) const {
    std::set<std::string> listed;
    for (const Expanded& e : Expand(rows)) listed.insert(e.control);
    for (const std::string& control : game.Controls())
        EXPECT_TRUE(listed.count(control)) << control << " is in the scene but in no row of the table";
}

std::vector<std::string> PressTable::ScreensStartingWith(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> names;
    for (const PressScreen& s : screens)
        for (const std::string& p : prefixes)
            if (s.name.rfind(p, 0) == 0) {
                names.push_back(s.name);
                // A name that matches two prefixes is listed once; otherwise Run would play its
                // rows twice.
                break;
            }
    return names;
}

}  // namespace ct::test
