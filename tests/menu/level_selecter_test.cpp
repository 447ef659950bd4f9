// The level carousel: which cards are locked and why, the stars and records, the slides and
// the start of a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameManagerFixture.h"
#include "menu/CreateGameContentIcons.h"
#include "menu/GameContent.h"
#include "menu/LevelSelecter.h"
#include "menu/MenuNavigator.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGraphic.h"
#include "support/JsonList.h"

namespace ct::test {
namespace {

// Braces around a single Json can mean that value itself instead of an array holding it.
// Components and children therefore pass through AsList, and callers can write a lone child or
// component in braces.
Json Node(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
    return {{"name", name}, {"components", AsList(components)}, {"children", AsList(children)}};
}
Json TextNode(const std::string& name) { return Node(name, {{{"type", "RectTransform"}}, {{"type", "Text"}}}); }
Json ImageNode(const std::string& name) { return Node(name, {{{"type", "RectTransform"}}, {{"type", "Image"}}}); }

// Makes one level card with the children that the tests look up by name. The x of 123 is none of
// the carousel's places (-500, 0 and 500), so a card found at one of them was really moved there,
// while the y of 40 must survive every move.
Json CardJson(int n, const std::vector<std::string>& content) {
    return Node("level" + std::to_string(n),
                {{{"type", "RectTransform"}, {"anchoredPosition", {123, 40}}}, {{"type", "Image"}},
                 {{"type", "GameContent"}, {"content", content}}},
                {Node("locked"), Node("contents"), TextNode("message"), TextNode("record"), ImageNode("star_1"),
                 ImageNode("star_2"), ImageNode("star_3"), Node("level_ribbon", Json::array(), {TextNode("level_title")})});
}

class LevelSelecterTest : public GameManagerFixture {
protected:
    // The component types are registered before any scene is built from JSON. `levelData` and
    // `starsNeededToPlayLevel` have one element per level and must keep the length of
    // `TotalLevels`, since level n is read at index n - 1. With these limits and no stars, only
    // level 1 is open.
    void SetUp() override {
        GameManagerFixture::SetUp();
        RegisterUiComponents();
        GameContent::Register();
        LevelSelecter::Register();
        MenuNavigator::Register();
        GM = MakeManager();
        GM->TotalLevels = 4;
        GM->levelData.assign(4, LevelData{});
        GM->starsNeededToPlayLevel = {0, 1, 3, 5};
    }

    // Builds "Canvas/levels_panel" with one card per level (the last without contents) and a
    // "Main Camera" with a navigator over four sub-panels. Starts the carousel when asked.
    void Build(bool start = true) {
        Json cards = Json::array();
        for (int n = 1; n <= GM->TotalLevels; ++n)
            cards.push_back(CardJson(n, n == GM->TotalLevels ? std::vector<std::string>{} : std::vector<std::string>{"train"}));
        // The buttons are given as scene paths, which the builder turns into references in
        // Resolve, once the whole canvas has been built.
        Json selecter = {{"type", "LevelSelecter"}, {"nextButton", "/Canvas/levels_panel/next"}, {"previousButton", "/Canvas/levels_panel/previous"},
                         {"playButton", "/Canvas/levels_panel/play"}, {"star_active", "sprites/ui/star_full.svg"},
                         {"star_inactive", "sprites/ui/star_empty.svg"}};
        Json panel = Node("levels_panel", {{{"type", "RectTransform"}}, selecter},
                          {Node("panel", Json::array(), {Node("mask", Json::array(), {Node("levels", Json::array(), cards)})}),
                           Node("next"), Node("previous"), Node("play")});
        Json canvas = Node("Canvas", {{{"type", "Canvas"}}}, {panel});
        for (const char* sub : {"upgrades", "shop", "market", "rewards"})
            canvas["children"].push_back(Node(sub, {{{"type", "RectTransform"}}}));
        SceneBuilder b(world, "level_selecter_test.json");
        b.Build(canvas, "objects[0]");
        b.Resolve();
        b.Commit();
        // The navigator is made by hand after the canvas, so its references to the four sub-panels
        // can be filled from objects that already exist, before the first frame runs.
        nav = world.CreateObject("Main Camera")->AddComponent<MenuNavigator>();
        nav->UpgradesMenu = world.Find("Canvas/upgrades");
        nav->ShopMenu = world.Find("Canvas/shop");
        nav->CarMarketMenu = world.Find("Canvas/market");
        nav->DailyRewardsMenu = world.Find("Canvas/rewards");
        selecter_ = world.Find("Canvas/levels_panel")->GetComponent<LevelSelecter>();
        // The first frame starts the carousel, which locks and places the cards. Passing false
        // leaves that out, for a test that needs only the cards.
        if (start) Frame();
    }
    void Frame() { world.RunFrame(kFrame); }
    // Gives null once a card has been removed, which the test of PlayGame relies on. The helpers
    // below use the result unchecked, so they are for cards that still exist.
    GameObject* Card(int n) { return world.Find("Canvas/levels_panel/panel/mask/levels")->FindChild("level" + std::to_string(n)); }
    std::string Message(int n) { return Card(n)->FindChild("message")->GetComponent<Text>()->text; }
    bool Locked(int n) { return Card(n)->FindChild("locked")->activeSelf(); }
    float X(int n) { return Card(n)->GetComponent<RectTransform>()->anchoredPosition.x; }
    bool Shown(const char* path) { return world.Find("Canvas/levels_panel")->FindChild(path)->activeSelf(); }
    // Sets the stars of the first levels only, as many as the list holds, and the list must not be
    // longer than `levelData`. On a carousel that has already started, the cards show the change
    // after the next LockLevels.
    void SetStars(std::vector<int> stars) {
        for (size_t i = 0; i < stars.size(); ++i) GM->levelData[i].stars = stars[i];
    }
    // Runs a slide to its end (about a quarter of a second).
    void Slide(void (LevelSelecter::*press)()) {
        (selecter_->*press)();
        // Gives up after 60 frames, one second, so a slide that never ends fails the check below
        // instead of hanging the test run.
        for (int i = 0; i < 60 && selecter_->IsAnimationPlaying(); ++i) Frame();
        // A fatal failure leaves only this helper; the calling test goes on.
        ASSERT_FALSE(selecter_->IsAnimationPlaying());
    }

    static constexpr double kFrame = 1.0 / 60;
    GameManager* GM = nullptr;
    MenuNavigator* nav = nullptr;
    LevelSelecter* selecter_ = nullptr;
};

const std::string kPrevious = "You need to receive at least 1 star at the previous level!";
const std::string kDev = "Development build. Not allowed.";

TEST_F(LevelSelecterTest, LockRulesAndTheirMessages) {
    struct Case {
        const char* what;
        std::vector<int> stars;     // per level
        std::vector<int> needed;    // per level
        int devCap;
        std::vector<std::string> messages;  // "" = open
    };
    // The star rule uses the total over all levels. Stars {1, 1, 0, 0} make 2, so a level that
    // needs 3 lacks 1 and one that needs 4 lacks 2. In the third case the total of 6 is enough for
    // every level, yet levels 3 and 4 stay locked because levels 2 and 3 have no star. In the
    // fourth, level 3 breaks both rules and shows the message about the stars.
    const std::vector<Case> cases = {
        {"no stars: only the free level 1 opens", {0, 0, 0, 0}, {0, 1, 3, 5}, -1,
         {"", "You need 1 more star to open this level!", "You need 3 more stars to open this level!",
          "You need 5 more stars to open this level!"}},
        {"one star short reads star, two short stars", {1, 1, 0, 0}, {0, 1, 3, 4}, -1,
         {"", "", "You need 1 more star to open this level!", "You need 2 more stars to open this level!"}},
        {"previous level without a star, even with later stars", {3, 0, 0, 3}, {0, 1, 2, 3}, -1,
         {"", "", kPrevious, kPrevious}},
        {"star rule comes before the previous-level rule", {2, 0, 0, 0}, {0, 0, 3, 0}, -1,
         {"", "", "You need 1 more star to open this level!", kPrevious}},
        {"dev cap 3 locks level 4 whatever the stars", {3, 3, 3, 3}, {0, 0, 0, 0}, 3, {"", "", "", kDev}},
        {"no cap at -1", {3, 3, 3, 3}, {0, 0, 0, 0}, -1, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStars(c.stars);
        GM->starsNeededToPlayLevel = c.needed;
        // The cards are built once, in the first case, and reused. Each later case must therefore
        // also undo the looks of the one before: the last case opens level 4, which the cap had
        // just locked.
        if (!selecter_) Build();
        // The cap has to be set before LockLevels, which applies it. Levels above the cap are
        // locked, and -1 means that there is none.
        selecter_->SetDevBuildLevelLimit(c.devCap);
        selecter_->LockLevels();
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE("level " + std::to_string(n));
            // An empty expected text stands for an open card. Such a card still has a message, the
            // heading of its contents, which is checked below.
            const bool locked = !c.messages[n - 1].empty();
            EXPECT_EQ(Locked(n), locked);
            EXPECT_EQ(Card(n)->FindChild("contents")->activeSelf(), !locked);
            EXPECT_EQ(Card(n)->FindChild("record")->activeSelf(), !locked);
            EXPECT_EQ(Card(n)->FindChild("star_2")->activeSelf(), !locked);
            const Color tint = Card(n)->GetComponent<Image>()->color;
            if (locked) {
                EXPECT_EQ(Message(n), c.messages[n - 1]);
                EXPECT_FLOAT_EQ(tint.r, 0.5f);
            } else {
                // Build gives the last card no contents, so its heading differs from the others.
                EXPECT_EQ(Message(n), n == 4 ? "NO RESTRICTIONS!" : "CONTAINS:");
            }
        }
    }
}

TEST_F(LevelSelecterTest, OpenCardShowsItsStarsRecordAndTitle) {
    // Two stars fill the first two of the three images. They also leave level 3, which needs 3,
    // locked, and its title must be there all the same.
    SetStars({2, 0, 0, 0});
    GM->levelData[0].carsPass = 17;
    Build();
    const Sprite full = SpriteCache::Get("sprites/ui/star_full.svg");
    const Sprite empty = SpriteCache::Get("sprites/ui/star_empty.svg");
    auto star = [&](int k) { return Card(1)->FindChild("star_" + std::to_string(k))->GetComponent<Image>()->sprite; };
    EXPECT_TRUE(star(1) == full);
    EXPECT_TRUE(star(2) == full);
    EXPECT_TRUE(star(3) == empty);
    EXPECT_EQ(Card(1)->FindChild("record")->GetComponent<Text>()->text, "Record: 17");
    EXPECT_EQ(Card(3)->FindChild("level_ribbon/level_title")->GetComponent<Text>()->text, "Level 3");
    EXPECT_TRUE(selecter_->levelsLocked);
    // Starting the carousel applies the locks exactly once.
    EXPECT_EQ(CountLogLines("LockLevels() done."), 1);
}

TEST_F(LevelSelecterTest, StartPlacesCardsAroundTheSelectedOneAndKeepsTheirHeight) {
    // The selection counts from 0, so 1 means the card named level2.
    GM->CurrentSelectedMap = 1;
    Build();
    EXPECT_EQ(selecter_->selectedLevel, 1);
    EXPECT_FLOAT_EQ(X(1), -500);
    EXPECT_FLOAT_EQ(X(2), 0);
    EXPECT_FLOAT_EQ(X(3), 500);
    // A card two places away waits in the same spot as the next one, at 500 and not at 1000. Only
    // the cards beside and at the centre matter for a slide.
    EXPECT_FLOAT_EQ(X(4), 500);
    EXPECT_FLOAT_EQ(Card(2)->GetComponent<RectTransform>()->anchoredPosition.y, 40);
    EXPECT_TRUE(Shown("previous"));
    EXPECT_TRUE(Shown("next"));
}

TEST_F(LevelSelecterTest, ArrowsAtTheFirstAndLastCard) {
    SetStars({3, 3, 3, 0});
    // With no star limits only the previous-level rule is left, and levels 1 to 3 have stars, so
    // every card is open.
    GM->starsNeededToPlayLevel = {0, 0, 0, 0};
    Build();
    EXPECT_FALSE(Shown("previous"));
    EXPECT_TRUE(Shown("next"));
    Slide(&LevelSelecter::NextButton);
    Slide(&LevelSelecter::NextButton);
    EXPECT_TRUE(Shown("play"));
    Slide(&LevelSelecter::NextButton);
    EXPECT_EQ(selecter_->selectedLevel, 3);
    // A slide also stores the new selection in the game manager, where the carousel finds it the
    // next time it starts.
    EXPECT_EQ(GM->CurrentSelectedMap, 3);
    EXPECT_FLOAT_EQ(X(3), -500);
    EXPECT_FLOAT_EQ(X(4), 0);
    EXPECT_FLOAT_EQ(Card(4)->GetComponent<RectTransform>()->anchoredPosition.y, 40);
    EXPECT_TRUE(Shown("previous"));
    EXPECT_FALSE(Shown("next"));
    EXPECT_TRUE(Shown("play"));  // level 4 is open: level 3 has stars

    // Past the last card there is nothing to slide to: the selection stays on a real card.
    selecter_->NextButton();
    // One frame is enough to move a card if a slide had begun, so the position below shows that
    // none did.
    Frame();
    EXPECT_EQ(selecter_->selectedLevel, 3);
    EXPECT_FLOAT_EQ(X(4), 0);
}

TEST_F(LevelSelecterTest, SlideToALockedCardHidesPlayAndPressesDuringASlideAreIgnored) {
    Build();  // no stars: level 2 is locked
    selecter_->NextButton();
    ASSERT_TRUE(selecter_->IsAnimationPlaying());
    // Lets the slide get under way, so the next two presses arrive in the middle of it.
    Frame();
    selecter_->NextButton();      // ignored: would slide on to level 3
    selecter_->PreviousButton();  // ignored too
    // The slide is already running, so this only waits for its end; the Slide helper would press a
    // button again.
    for (int i = 0; i < 60 && selecter_->IsAnimationPlaying(); ++i) Frame();
    EXPECT_EQ(selecter_->selectedLevel, 1);
    EXPECT_FLOAT_EQ(X(1), -500);
    EXPECT_FLOAT_EQ(X(2), 0);
    EXPECT_FLOAT_EQ(X(3), 500);
    // Level 2 needs one star and there are none: the card can be looked at but not played.
    EXPECT_FALSE(Shown("play"));

    Slide(&LevelSelecter::PreviousButton);
    EXPECT_EQ(selecter_->selectedLevel, 0);
    EXPECT_FLOAT_EQ(X(1), 0);
    EXPECT_FLOAT_EQ(X(2), 500);
    EXPECT_TRUE(Shown("play"));
    EXPECT_FALSE(Shown("previous"));
}

TEST_F(LevelSelecterTest, PlayRemovesTheSubPanelsAndOtherCardsAndStartsTheSceneChangeOnce) {
    GM->CurrentSelectedMap = 0;
    Build();
    // Differs from the 0 stored in the game manager, so the check below shows that PlayGame copies
    // the selection there.
    selecter_->selectedLevel = 1;
    // Other routines may already be running, so the test compares against this count instead of a
    // fixed number.
    const int routinesBefore = GM->runningRoutineCount();
    selecter_->PlayGame();
    // The selection changes before the second tap. If that tap were accepted, the stored map would
    // become 2 and a second routine would start.
    selecter_->selectedLevel = 2;
    selecter_->PlayGame();  // a second tap before the scene has changed
    EXPECT_EQ(GM->CurrentSelectedMap, 1);
    EXPECT_EQ(GM->runningRoutineCount(), routinesBefore + 1);
    // Removed objects are really gone only after this call. The navigator's references then test
    // as false and the card lookups give null.
    world.ProcessRemovals();
    EXPECT_FALSE(nav->ShopMenu);
    EXPECT_FALSE(nav->UpgradesMenu);
    EXPECT_FALSE(nav->CarMarketMenu);
    EXPECT_FALSE(nav->DailyRewardsMenu);
    EXPECT_EQ(Card(1), nullptr);
    EXPECT_NE(Card(2), nullptr);
    EXPECT_EQ(Card(3), nullptr);
}

TEST_F(LevelSelecterTest, ContentIconsAreCentredNamedAndTinted) {
    CreateGameContentIcons::Register();
    // The carousel is not started here; the icons need only the cards and their contents.
    Build(false);
    GameObject* holder = world.Find("Canvas/levels_panel/panel/mask/levels");
    auto* icons = holder->AddComponent<CreateGameContentIcons>();
    icons->item = Template::FromJson("icon", Json::parse(R"({"name": "icon", "components": [
        {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Button"}],
        "children": [{"name": "illustration", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})"));
    // The places are 110 apart, 10 more than the width of an icon, and centred on 0: four icons
    // span 330, from -165 to 165. Five are not supported, which gives five zeros and a log line.
    const std::vector<std::vector<float>> expected = {{0}, {-55, 55}, {-110, 0, 110}, {-165, -55, 55, 165}, {0, 0, 0, 0, 0}};
    for (size_t n = 1; n <= expected.size(); ++n) EXPECT_EQ(icons->GetXPositions(static_cast<int>(n)), expected[n - 1]) << n;
    EXPECT_EQ(CountLogLines("GetXPosition(): Only 1, 2, 3 or 4 items can be spawned. Tried for: 5"), 1);

    Card(1)->GetComponent<GameContent>()->content = {"train", "speed", "stop"};
    // `ids` and `icons` are parallel lists: the sprite at a position belongs to the id at the same
    // position. Only "stop" is listed, so the other two contents have no sprite to find.
    icons->ids = {"stop"};
    icons->icons = {SpriteCache::Get("sprites/ui/features/stop.svg")};
    icons->Create();
    GameObject* contents = Card(1)->FindChild("contents");
    // One icon for each content, in the order of the list, including those without a sprite.
    ASSERT_EQ(contents->childCount(), 3);
    EXPECT_EQ(contents->children()[0]->name(), "train");
    // Three icons use the row {-110, 0, 110} from above, so the first one stands at -110.
    EXPECT_FLOAT_EQ(contents->children()[0]->localPosition().x, -110);
    EXPECT_FLOAT_EQ(contents->children()[0]->FindChild("illustration")->GetComponent<Image>()->color.r, 0.33f);
    EXPECT_FLOAT_EQ(contents->children()[1]->FindChild("illustration")->GetComponent<Image>()->color.r, 0.78f);
    EXPECT_TRUE(contents->children()[2]->FindChild("illustration")->GetComponent<Image>()->sprite ==
                SpriteCache::Get("sprites/ui/features/stop.svg"));
    EXPECT_FALSE(contents->children()[0]->FindChild("illustration")->GetComponent<Image>()->sprite);  // no icon listed
    EXPECT_EQ(Card(4)->FindChild("contents")->childCount(), 0);  // an empty list gets no row
}

}  // namespace
}  // namespace ct::test
