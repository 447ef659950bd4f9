// Every control of the menu scene, pressed where a player presses it, on every screen where a
// player meets it: the main panel with its level cards, the shops, the daily rewards and every
// pop-up, with the Escape key beside them. One row a press; the table must name every button
// and toggle that the scene holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/GameManager.h"
#include "menu/CarsMarket.h"
#include "menu/DailyRewards.h"
#include "menu/MenuNavigator.h"
#include "menu/Shop.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/services/BuildSettings.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "support/PressTable.h"

namespace ct {
namespace {

using test::GameStart;
using test::PlayedGame;
using test::PressRow;
using test::PressScreen;

// Builds one table of screens and presses for the menu scene and runs it in parts. A screen is a
// start state with the presses that lead on from it and the panels then expected; a row takes a
// screen by its name, presses one control or key there and states the panels that follow, often
// with a check of the save, the preferences or the sound. Four tests run the screens by the
// beginning of their names, a fifth makes sure that no screen falls between them, and the last
// holds the rows against the controls of the live scene.
constexpr int64_t kHour = 3600;
// The value is above 2,147,483,647, the most a 32-bit int holds, hence the 64-bit type. A double,
// which the calendar's clock returns, still holds it exactly.
constexpr int64_t kNetworkTime = 3'900'000'000;  // a network time in 2023, seconds since 1900
const std::string kMain = "Canvas/levels_panel";
// The path stops before the number: "2/contents/stop" is added for the card of level 2. Cards are
// counted from 1, while the shops' entries are counted from 0.
const std::string kCard = kMain + "/panel/mask/levels/level";
const std::string kUpgrades = "Canvas/upgrade_panel", kCars = "Canvas/cars_panel", kCoins = "Canvas/more_money";
const std::string kDaily = "Canvas/daily_rewards", kNotEnough = "Canvas/insufficient_funds";
const std::string kSettings = "Canvas/popups/settings", kCredits = "Canvas/popups/credits";
const std::string kRate1 = "Canvas/popups/rate_1", kRate2 = "Canvas/popups/rate_2";
const std::string kFinished = "Canvas/popups/finished_message", kTip = "Canvas/popups/InfoTip";
const std::string kConfirm = kCoins + "/confirm_popup", kColours = kCars + "/color_variations";
const std::string kClaimed = "Canvas/confirmation_box";  // the calendar hangs it from the canvas
// The shops name their entries by number when they first open.
const std::string kEntries = kUpgrades + "/panel/Scroll View/Viewport/Content/";
const std::string kCarEntries = kCars + "/panel/Scroll View/Viewport/Content/";

// A player with every level at three stars and money to spend.
void Veteran(SaveGameData& save) {
    for (LevelData& level : *save.levelData) level = {3, 0, 20};
    // Later rows count on these two balances, as in 100000 + 1500 and 1000 - 20, so a change here
    // has to be carried into their sums.
    save.player_money = 100000;
    save.player_diamonds = 1000;
}
// Leaves the starting save as it is: level 2 is still locked, and the first upgrade, the last car
// and the first coin offer all cost more than the player has.
void Newcomer(SaveGameData&) {}
void Wallet(SaveGameData& save) {
    // One amount is above a thousand and one below, so the wallet's row sees a text with a
    // grouping comma and a text without one.
    save.player_money = 12345;
    save.player_diamonds = 678;
}

// The menu as a player meets it coming back from level 1: its card on screen.
GameStart Menu(std::function<void(SaveGameData&)> save = Veteran, std::function<void(Preferences&)> prefs = {}) {
    // The selected map is counted from 0, so 0 is level 1. Calling this with no arguments gives
    // the veteran with no preferences of their own; most screens then move on by presses.
    return GameStart{.scene = "menu", .save = std::move(save), .prefs = std::move(prefs),
                     .beforeFirstFrame = [](PlayedGame& g) { g.gm().CurrentSelectedMap = 0; }};
}
// The menu coming back from level `level` (counted from 1): that level's card on screen.
GameStart MenuFrom(int level) {
    GameStart start = Menu();
    // This replaces the hook that Menu() has set and doesn't add to it, so it must choose the card
    // itself. MenuFrom(9) selects map 8. The level is captured by value because the hook runs
    // after this function has returned.
    start.beforeFirstFrame = [level](PlayedGame& g) { g.gm().CurrentSelectedMap = level - 1; };
    return start;
}

// The last card is reached by kLevels - 1 = 23 presses of "next" from level 1, and one press of
// "previous" there must give map 22. A new level changes this number and needs its icons listed
// below.
constexpr int kLevels = 24;
// What the cards after the first eight show (their feature icons, each opening its tip): the
// cards of levels 2 to 8 are pressed one by one in the table, reached through the carousel.
const std::vector<std::pair<int, std::vector<std::string>>> kLaterCards = {
    {9, {"stop"}},
    {10, {"traffic_light", "left_turn"}},
    {11, {"priority", "left_turn"}},
    {12, {"traffic_light", "stop"}},
    {13, {"one_way"}},
    {14, {"traffic_light", "train", "railway"}},
    {15, {"traffic_light", "two_lanes"}},
    {16, {"traffic_light", "pedestrian"}},
    {17, {"stop", "pedestrian", "one_way"}},
    {18, {"traffic_light", "stop", "priority"}},
    {19, {"traffic_light", "two_lanes"}},
    {20, {"traffic_light", "pedestrian", "two_lanes"}},
    {21, {"stop", "speed", "train", "railway"}},
    {22, {"traffic_light", "stop", "priority", "pedestrian"}},
    {23, {"traffic_light", "priority", "pedestrian", "two_lanes"}},
    {24, {"traffic_light", "pedestrian", "train", "railway"}},
};

void Press(PlayedGame& game, const std::string& path) {
    // Press gives back a reason when the control could not be pressed, and nothing when the press
    // went through. The fatal check leaves just this helper, so a caller with several presses goes
    // on to the next one after a failure; the first message is the one to read.
    std::optional<std::string> refusal = game.Press(path);
    ASSERT_FALSE(refusal) << path << ": " << *refusal;
}
auto Presses(std::vector<std::string> paths) {
    // The step is kept in the table and run much later, so it holds its own copy of the paths.
    // They are pressed in the order given, since a later control may appear only after an earlier
    // press.
    return [paths](PlayedGame& game) {
        for (const std::string& p : paths) Press(game, p);
    };
}
auto NextCards(int n) {
    // From level 1, n presses show the card of level n + 1: NextCards(7) ends on level 8.
    return [n](PlayedGame& game) {
        for (int i = 0; i < n; ++i) Press(game, kMain + "/next");
    };
}

int Pref(const char* key) { return Preferences::Instance().GetInt(key); }
std::vector<std::string> SavedUpgrades(PlayedGame& g) {
    // What the next start reads: the save file, not the manager's memory.
    GameManager& gm = g.gm();
    // LoadData puts the saved list over the one in memory, so the list is set aside first and put
    // back afterwards. Without that, a purchase that was never saved would also vanish from the
    // manager that the test goes on using. Only this list is put back; whatever else LoadData
    // reads keeps its loaded value.
    std::vector<std::string> memory = gm.player_upgrades;
    gm.LoadData();
    std::vector<std::string> saved = gm.player_upgrades;
    gm.player_upgrades = memory;
    return saved;
}
float MusicVolume(PlayedGame& g) {
    // The menu's song is taken from the audio source on the main camera. A missing camera or
    // source gives -1, which can't be mistaken for the 0 of a song that has been silenced.
    Camera* camera = Camera::MainOf(g.world());
    auto* music = camera ? camera->gameObject().GetComponent<AudioSource>() : nullptr;
    return music ? music->volume : -1;
}
const ShopItem& UpgradeAt(PlayedGame& g, int n) {
    // The number is the one in the entry's path. An index past the list throws instead of reading
    // outside it. The reference points into the shop's own list, so it must not be kept longer
    // than the game it came from.
    return g.Find(kUpgrades)->GetComponent<Shop>()->shop_items.at(static_cast<size_t>(n));
}
const CarItem& CarAt(PlayedGame& g, int n) {
    // As with the upgrades, a number outside the market's list throws, and the item belongs to the
    // market.
    return g.Find(kCars)->GetComponent<CarsMarket>()->car_items.at(static_cast<size_t>(n));
}

// An upgrade bought in the shop is the player's, in the save too.
void Bought(PlayedGame& g, int n) {
    // The row hands over the number it has just pressed. The manager's memory is asked first and
    // the save second, because a purchase may reach the one and not the other.
    const ShopItem& item = UpgradeAt(g, n);
    EXPECT_TRUE(g.gm().playerHasUpgrade(item.id)) << item.id;
    const std::vector<std::string> saved = SavedUpgrades(g);
    EXPECT_NE(std::find(saved.begin(), saved.end(), item.id), saved.end()) << item.id << " is saved";
}

// A veteran who owns the first grades (or the first two) of every family.
void OwnsGrades(SaveGameData& save, int grades) {
    // The veteran's money comes first, so that what the owned grades unlock can also be paid for.
    Veteran(save);
    // With two grades this adds penalty_1, penalty_2, car_control_1 and so on, twelve in all.
    // Owning one grade of a family opens the next: entry 1 can be bought after one grade, entry 2
    // after two.
    for (const char* family : {"penalty", "car_control", "auto_brake", "slower_spawn", "speeding_cars", "double_money"})
        for (int g = 1; g <= grades; ++g) save.player_upgrades->push_back(std::string(family) + "_" + std::to_string(g));
}

// A visit 25 hours after the second day's claim: day 3 is on offer. The calendar reads the
// network clock when the menu starts.
GameStart DailyOffer() {
    GameStart start = Menu(Veteran, [](Preferences& p) {
        // The key holds the last day claimed, not the day on offer, so 2 leads to day 3. The check
        // time is 3,900,000,000 - 25 * 3600 = 3,899,910,000, stored as text.
        p.SetInt(DailyRewards::kCurrentDayKey, 2);
        p.SetString(DailyRewards::kLastCheckKey, std::to_string(kNetworkTime - 25 * kHour));
    });
    // This takes the place of the hook from Menu(), so the selected map has to be set here again.
    // The clock is swapped before the first frame because the calendar asks for the time as the
    // menu starts; later would be too late.
    start.beforeFirstFrame = [](PlayedGame& g) {
        g.gm().CurrentSelectedMap = 0;
        g.Find(kDaily)->GetComponent<DailyRewards>()->timeSource = [] { return double(kNetworkTime); };
    };
    return start;
}

// The pop-ups close over the main panel: what a player then sees.
const std::vector<std::string> kMainOnly = {kMain};

test::PressTable MenuTable() {
    test::PressTable t;
    // Every panel that a screen or a row expects is in this list, apart from the level's top
    // panel, which is in the next one. A new window has to be added here as well as to its rows.
    t.menuScreens = {kMain,     kUpgrades, kCars,  kCoins, kDaily,    kNotEnough, kSettings, kCredits, kRate1,
                     kRate2,    kFinished, kTip,   kConfirm, kColours, kClaimed};
    t.levelScreens = {"Canvas/Top_Panel", "Canvas/reward_panel", "Canvas/pause_menu"};
    // Each entry gives a name, a start, the steps from there and the panels then showing. Empty
    // steps mean that the screen is up from the start, as the rating window is when rate_game is
    // 1. The beginning of the name decides which test runs the screen, so a new name has to start
    // like one of those listed at the end.
    t.screens = {
        {"main", Menu(), {}, kMainOnly},
        {"main, wallet", Menu(Wallet), {}, kMainOnly},
        {"main, last level", Menu(), NextCards(kLevels - 1), kMainOnly},
        {"main, level 2", Menu(), NextCards(1), kMainOnly},
        {"main, level 3", Menu(), NextCards(2), kMainOnly},
        {"main, level 4", Menu(), NextCards(3), kMainOnly},
        {"main, level 5", Menu(), NextCards(4), kMainOnly},
        {"main, level 6", Menu(), NextCards(5), kMainOnly},
        {"main, level 7", Menu(), NextCards(6), kMainOnly},
        {"main, level 8", Menu(), NextCards(7), kMainOnly},
        {"main, locked level", Menu(Newcomer), NextCards(1), kMainOnly},
        {"settings", Menu(), Presses({kMain + "/top_bar/settings_button"}), {kMain, kSettings}},
        {"settings, music off", Menu(), Presses({kMain + "/top_bar/settings_button", kSettings + "/window/music_row/music"}),
         {kMain, kSettings}},
        {"settings, sound off", Menu(), Presses({kMain + "/top_bar/settings_button", kSettings + "/window/sound_row/sound"}),
         {kMain, kSettings}},
        {"credits", Menu(), Presses({kMain + "/top_bar/credits_button"}), {kMain, kCredits}},
        {"rating", Menu(Veteran, [](Preferences& p) { p.SetInt("rate_game", 1); }), {}, {kMain, kRate1}},
        {"rating, liked", Menu(Veteran, [](Preferences& p) { p.SetInt("rate_game", 1); }), Presses({kRate1 + "/window/yes"}),
         {kMain, kRate2}},
        {"last level finished", Menu(Veteran, [](Preferences& p) { p.SetInt("show_final_message", 1); }), {},
         {kMain, kFinished}},
        {"tip", Menu(), [](PlayedGame& g) { NextCards(1)(g); Press(g, kCard + "2/contents/traffic_light"); }, {kMain, kTip}},
        {"upgrades", Menu(), Presses({kMain + "/upgrades_button"}), {kUpgrades}},
        {"upgrades, no money", Menu(Newcomer), Presses({kMain + "/upgrades_button"}), {kUpgrades}},
        {"upgrades, first grades owned", Menu([](SaveGameData& s) { OwnsGrades(s, 1); }),
         Presses({kMain + "/upgrades_button"}), {kUpgrades}},
        {"upgrades, two grades owned", Menu([](SaveGameData& s) { OwnsGrades(s, 2); }),
         Presses({kMain + "/upgrades_button"}), {kUpgrades}},
        {"not enough money", Menu(Newcomer), Presses({kMain + "/upgrades_button", kEntries + "0/to_buy/buy_button"}),
         {kUpgrades, kNotEnough}},
        {"cars", Menu(), Presses({kMain + "/cars_button"}), {kCars}},
        {"cars, no money", Menu(Newcomer), Presses({kMain + "/cars_button"}), {kCars}},
        {"car colours", Menu(),
         [](PlayedGame& g) {
             // The market must open first, since its entries have no numbered names before that.
             // Pressing an entry's button then brings up the colour window.
             Press(g, kMain + "/cars_button");
             Press(g, kCarEntries + "0/buy_button");
         },
         {kCars, kColours}},
        {"cars, from a level", GameStart{.scene = "menu", .save = Veteran, .beforeFirstFrame = [](PlayedGame& g) {
                                             g.gm().CurrentSelectedMap = 0;
                                             // With this flag set the menu starts on the market
                                             // without a press, so the steps stay empty and the
                                             // main panel is first seen through the back button.
                                             g.gm().goToCarsMarket = true;
                                         }},
         {}, {kCars}},
        {"coins", Menu(), Presses({kMain + "/money_button"}), {kCoins}},
        {"coins, no diamonds", Menu(Newcomer), Presses({kMain + "/money_button"}), {kCoins}},
        {"coins, confirm", Menu(), Presses({kMain + "/money_button", kCoins + "/offer1/buy"}), {kCoins, kConfirm}},
        {"daily reward", DailyOffer(), {}, {kDaily}},
        {"daily reward, claimed", DailyOffer(), Presses({kDaily + "/panel/claim"}), {kMain, kClaimed}},
    };

    const std::string P = kMain + "/";
    auto coinsShop = std::vector<std::string>{kCoins};
    auto backToMain = [](PlayedGame& g, int) { EXPECT_EQ(g.Showing({kMain}).size(), 1u); };
    // A row gives the screen, the control or key, the panels after the press, and then optional
    // parts: a scene, a check, a reason and the refusal expected. A reason with a refusal such as
    // "inactive" is for a control that can't be pressed; a reason alone is for a press that goes
    // through and changes nothing. Braces in a path stand for one press per number, a list as in
    // {0,3,6} or a range as in {0..11}, and the number pressed goes to the check.
    t.rows = {
        // The main panel.
        {"main", P + "top_bar/settings_button", {kMain, kSettings}},
        {"main", P + "top_bar/credits_button", {kMain, kCredits}},
        {"main", P + "top_bar/wallet/coins_pill/add", coinsShop},
        {"main", P + "top_bar/wallet/diamonds_pill/add", coinsShop},
        {"main", P + "previous", {}, {}, {}, "the first level has no level before it", "inactive"},
        {"main", P + "next", kMainOnly, {}, [](PlayedGame& g, int) { EXPECT_EQ(g.gm().CurrentSelectedMap, 1); }},
        {"main", P + "play", {"Canvas/Top_Panel"}, "main", [](PlayedGame& g, int) { EXPECT_EQ(g.gm().CurrentSelectedMap, 0); }},
        {"main", P + "upgrades_button", {kUpgrades}},
        {"main", P + "cars_button", {kCars}},
        {"main", P + "money_button", coinsShop},
        {"main", "key:Escape", kMainOnly, {}, {}, "the main panel is the first screen: there is no step back"},
        {"main, wallet", P + "top_bar/settings_button", {kMain, kSettings},
         {},
         [](PlayedGame& g, int) {
             // The wallet shows the save's coins and diamonds, whatever their number.
             EXPECT_EQ(g.TextOf(kMain + "/top_bar/wallet/coins_pill/coins"), "12,345");
             EXPECT_EQ(g.TextOf(kMain + "/top_bar/wallet/diamonds_pill/diamonds"), "678");
         }},
        {"main, last level", P + "next", {}, {}, {}, "the last level has no level after it", "inactive"},
        {"main, last level", P + "previous", kMainOnly, {}, [](PlayedGame& g, int) { EXPECT_EQ(g.gm().CurrentSelectedMap, kLevels - 2); }},
        {"main, locked level", P + "play", {}, {}, {}, "a locked level cannot be played", "inactive"},
        {"main, level 2", P + "panel/mask/levels/level2/contents/traffic_light", {kMain, kTip}},
        {"main, level 3", P + "panel/mask/levels/level3/contents/stop", {kMain, kTip}},
        {"main, level 4", P + "panel/mask/levels/level4/contents/priority", {kMain, kTip}},
        {"main, level 5", P + "panel/mask/levels/level5/contents/traffic_light", {kMain, kTip}},
        {"main, level 5", P + "panel/mask/levels/level5/contents/speed", {kMain, kTip}},
        {"main, level 6", P + "panel/mask/levels/level6/contents/pedestrian", {kMain, kTip}},
        {"main, level 7", P + "panel/mask/levels/level7/contents/traffic_light", {kMain, kTip}},
        {"main, level 7", P + "panel/mask/levels/level7/contents/pedestrian", {kMain, kTip}},
        {"main, level 8", P + "panel/mask/levels/level8/contents/train", {kMain, kTip}},
        {"main, level 8", P + "panel/mask/levels/level8/contents/railway", {kMain, kTip}},

        // Settings, credits, rating and the final message.
        {"settings", kSettings + "/window/close", kMainOnly},
        {"settings", kSettings + "/window/languages/save", kMainOnly},
        {"settings", kSettings + "/window/sound_row/sound", {kMain, kSettings}, {},
         [](PlayedGame&, int) { EXPECT_EQ(Pref("sound"), 1) << "stored only on save"; }},
        {"settings", kSettings + "/window/music_row/music", {kMain, kSettings}},
        {"settings", kSettings + "/window/vibration/toggle", {}, {}, {},
         "this machine has no vibration control, so its row is hidden", "inactive"},
        {"settings", kSettings + "/window/languages/English", {kMain, kSettings}, {}, {},
         "English is the language in use, already lit, and the group keeps one language on"},
        {"settings", kSettings + "/window/languages/Deutsch", {kMain, kSettings}, {},
         [](PlayedGame& g, int) {
             // The check goes on from the open window: it presses save itself and then reads the
             // language that was stored.
             Press(g, kSettings + "/window/languages/save");
             EXPECT_EQ(Preferences::Instance().GetString("lang"), "Deutsch");
         }},
        {"settings", kSettings + "/window/languages/Español", {kMain, kSettings}},
        {"settings", kSettings + "/window/languages/Français", {kMain, kSettings}, {},
         [](PlayedGame& g, int) {
             Press(g, kSettings + "/window/languages/save");
             // The label belongs to the panel behind the settings, which was already showing in
             // English, so saving has to reach texts that exist and not only those made later.
             EXPECT_EQ(g.TextOf(kMain + "/play/label"), "JOUER") << "the menu speaks French at once";
         }},
        {"settings", "key:Escape", kMainOnly},
        {"settings, music off", kSettings + "/window/languages/save", kMainOnly, {},
         [](PlayedGame& g, int) {
             // The music was switched off on the way to this screen, so the press on save is what
             // is tested here.
             EXPECT_EQ(Pref("music"), 0);
             EXPECT_EQ(MusicVolume(g), 0.0f) << "the menu's song falls silent at once";
         }},
        {"settings, sound off", kSettings + "/window/close", kMainOnly, {},
         [](PlayedGame&, int) {
             // Closing the window keeps the choice just as save does: the sound, switched off on
             // the way here, reads 0 afterwards. While the window is still open the stored value
             // stays 1, as the plain settings row shows.
             EXPECT_EQ(Pref("sound"), 0);
             EXPECT_EQ(AudioListener::Volume(), 0.0f);
         }},
        {"credits", kCredits + "/window/close", kMainOnly},
        {"credits", kCredits + "/window/privacy", {kMain, kCredits}, {},
         [](PlayedGame& g, int) {
             // The whole list is compared, so a second link opened by the same press would fail
             // too.
             EXPECT_EQ(g.TakeOpenedLinks(), std::vector<std::string>{BuildSettings::Current().privacyPolicyUrl});
         }},
        {"credits", "key:Escape", kMainOnly},
        {"rating", kRate1 + "/window/close", kMainOnly, {}, [](PlayedGame&, int) { EXPECT_EQ(Pref("rate_game"), 0); }},
        {"rating", kRate1 + "/window/no", kMainOnly, {}, [](PlayedGame&, int) { EXPECT_EQ(Pref("rate_game"), 0); }},
        {"rating", kRate1 + "/window/yes", {kMain, kRate2}},
        {"rating", "key:Escape", kMainOnly, {}, [](PlayedGame&, int) { EXPECT_EQ(Pref("rate_game"), 0); }},
        {"rating, liked", kRate2 + "/window/close", kMainOnly, {}, [](PlayedGame&, int) { EXPECT_EQ(Pref("rate_game"), 0); }},
        {"rating, liked", kRate2 + "/window/later", kMainOnly, {}, [](PlayedGame&, int) { EXPECT_EQ(Pref("rate_game"), 0); }},
        {"rating, liked", kRate2 + "/window/rate", kMainOnly, {},
         [](PlayedGame& g, int) {
             // The preference is 1 while the question is due, becomes 0 when the player says no,
             // puts it off or closes the window, and 2 only when they go on to the store page.
             EXPECT_EQ(Pref("rate_game"), 2);
             EXPECT_EQ(g.TakeOpenedLinks(), std::vector<std::string>{BuildSettings::Current().storePageUrl});
         }},
        {"rating, liked", "key:Escape", kMainOnly},
        {"last level finished", kFinished + "/window/ok", kMainOnly, {},
         [](PlayedGame&, int) { EXPECT_EQ(Pref("show_final_message"), -1); }},
        {"last level finished", "key:Escape", kMainOnly},
        {"tip", kTip + "/close", kMainOnly},
        {"tip", "key:Escape", kMainOnly},

        // The upgrade shop: every entry that is not locked can be bought.
        {"upgrades", kUpgrades + "/header/back", kMainOnly},
        {"upgrades", "key:Escape", kMainOnly},
        {"upgrades", kEntries + "{0,3,6,9,12,15,18}/to_buy/buy_button", {kUpgrades}, {}, Bought},
        {"upgrades", kEntries + "{1,2,4,5,7,8,10,11,13,14,16,17,19,20}/to_buy/buy_button", {}, {}, {},
         "locked until the upgrades it needs are bought", "inactive"},
        {"upgrades, first grades owned", kEntries + "{1,4,7,10,13,16,19,20}/to_buy/buy_button", {kUpgrades}, {}, Bought},
        {"upgrades, two grades owned", kEntries + "{2,5,8,11,14,17}/to_buy/buy_button", {kUpgrades}, {}, Bought},
        {"upgrades, no money", kEntries + "0/to_buy/buy_button", {kUpgrades, kNotEnough}},
        {"not enough money", kNotEnough + "/close", {kUpgrades}},
        {"not enough money", "key:Escape", {kUpgrades}},

        // The car market.
        {"cars", kCars + "/header/back", kMainOnly},
        {"cars", "key:Escape", kMainOnly},
        {"cars", kCarEntries + "{0..11}/buy_button", {kCars, kColours}, {},
         [](PlayedGame& g, int n) { EXPECT_TRUE(g.gm().playerHasCar(CarAt(g, n).id)) << "owned or bought"; }},
        {"cars, no money", kCarEntries + "11/buy_button", {kCars, kNotEnough}},
        {"car colours", kColours + "/close", {kCars}},
        {"car colours", "key:Escape", {kCars}},
        {"car colours", kCars + "/header/back", {}, {}, {}, "the colour window covers the market's header",
         "covered by Canvas/cars_panel/color_variations/dim"},
        {"cars, from a level", kCars + "/header/back", kMainOnly, {}, backToMain},

        // The coin exchange.
        {"coins", kCoins + "/header/back", kMainOnly},
        {"coins", "key:Escape", kMainOnly},
        {"coins", kCoins + "/offer{0..2}/buy", {kCoins, kConfirm}},
        {"coins, no diamonds", kCoins + "/offer0/buy", {kCoins, kNotEnough}},
        {"coins, confirm", kConfirm + "/yes", {kCoins}, {},
         [](PlayedGame& g, int) {
             // The screen was reached through offer1, which gives 1500 coins for 20 diamonds:
             // 100000 becomes 101500 and 1000 becomes 980. Both are checked so that neither half
             // of the exchange can be lost.
             EXPECT_EQ(g.gm().player_money, 100000 + 1500);
             EXPECT_EQ(g.gm().player_diamonds, 1000 - 20);
         }},
        {"coins, confirm", kConfirm + "/no", {kCoins}, {}, [](PlayedGame& g, int) { EXPECT_EQ(g.gm().player_diamonds, 1000); }},
        {"coins, confirm", "key:Escape", {kCoins}, {}, [](PlayedGame& g, int) { EXPECT_EQ(g.gm().player_diamonds, 1000); }},

        // The daily rewards: day 3 is on offer.
        {"daily reward", kDaily + "/panel/claim", {kMain, kClaimed}, {},
         [](PlayedGame& g, int) {
             // Day 3 brings 10 diamonds and 40 coins, so the veteran ends with 1010 and 100040.
             // The stored day moves from 2 to 3 with the claim.
             EXPECT_EQ(g.gm().player_diamonds, 1000 + 10);
             EXPECT_EQ(g.gm().player_money, 100000 + 40);
             EXPECT_EQ(Pref(DailyRewards::kCurrentDayKey), 3);
         }},
        {"daily reward", kDaily + "/back", kMainOnly, {},
         [](PlayedGame& g, int) {
             EXPECT_EQ(g.gm().player_diamonds, 1000) << "nothing claimed: the day waits for the next visit";
             EXPECT_EQ(Pref(DailyRewards::kCurrentDayKey), 2);
         }},
        {"daily reward", "key:Escape", kMainOnly},
        {"daily reward, claimed", kClaimed + "/ok", kMainOnly},
        {"daily reward, claimed", "key:Escape", kMainOnly},
    };
    // Each later card gets one screen and one row for each of its icons: level 14 adds "main,
    // level 14" and three rows, all expecting the tip over the main panel. These start on their
    // card through MenuFrom, which spares up to 23 presses of "next". Their names begin with
    // "main", so the first test picks them up.
    for (const auto& [level, features] : kLaterCards) {
        const std::string screen = "main, level " + std::to_string(level);
        t.screens.push_back({screen, MenuFrom(level), {}, kMainOnly});
        for (const std::string& feature : features)
            t.rows.push_back({screen, kCard + std::to_string(level) + "/contents/" + feature, {kMain, kTip}});
    }
    return t;
}

const test::PressTable& Table() {
    // The first call builds the table and later calls in the same process share it. It is handed
    // out as const, so one test can't change the rows that another will run.
    static const test::PressTable table = MenuTable();
    return table;
}

// One test a part of the menu, so that the parts run side by side.
TEST(MenuPressTable, MainPanelAndLevelCards) { Table().Run(Table().ScreensStartingWith({"main"})); }
// The beginning of a name takes in its variants: "settings" also covers "settings, music off", and
// "rating" covers "rating, liked".
TEST(MenuPressTable, PopUps) {
    Table().Run(Table().ScreensStartingWith({"settings", "credits", "rating", "last level", "tip"}));
}
// The window for too little money is run here because its screen is reached from the upgrade shop.
TEST(MenuPressTable, UpgradeShop) { Table().Run(Table().ScreensStartingWith({"upgrades", "not enough"})); }
TEST(MenuPressTable, CarMarketCoinsAndDailyRewards) {
    // "cars" doesn't match "car colours", so the colour window needs an entry of its own.
    Table().Run(Table().ScreensStartingWith({"cars", "car colours", "coins", "daily"}));
}

TEST(MenuPressTable, EveryScreenIsInAPart) {
    // This list repeats the beginnings used by the four tests above and has to change together
    // with them. A screen with a new beginning makes the counts differ and fails here; a beginning
    // added only to this list would hide that no part runs it.
    const std::vector<std::string> parts =
        Table().ScreensStartingWith({"main", "settings", "credits", "rating", "last level", "tip", "upgrades",
                                     "not enough", "cars", "car colours", "coins", "daily"});
    EXPECT_EQ(parts.size(), Table().screens.size());
}

TEST(MenuPressTableCoverage, EveryButtonAndToggleOfTheMenuIsInTheTable) {
    // With every level open, so that every card has its feature icons, and every shop woken
    // once, so that its entries carry the names a player's presses meet.
    PlayedGame game(Menu());
    // The moves are called directly, as the aim is to open the shops once and not to test the way
    // to them. Only the last one stays on screen, but the entries of the others keep their names.
    auto* navigator = game.Find("Main Camera")->GetComponent<MenuNavigator>();
    navigator->GoToUpgradesMenu();
    navigator->GoToCarMarketMenu();
    navigator->GoToShopMenu();
    // The shops just opened get two frames to run before their controls are compared with the
    // rows.
    game.Frames(2);
    // A control added to the scene needs a row even when a press on it does nothing, which is why
    // the table also holds hidden and locked buttons.
    Table().ExpectEveryControlListed(game);
}

}  // namespace
}  // namespace ct
