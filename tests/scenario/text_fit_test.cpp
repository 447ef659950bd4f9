// Every text of the game's scenes, in every language, fits the box it is drawn in, measured
// with the game's own text renderer at the sizes it draws. The scenes are the shipped ones,
// built as the program builds them; the game's components fill in what they write at run
// time (the level cards in each of their states, the shops, the tips, the pop-ups' messages,
// the HUD and the reward panel with wide figures), and every text element found in the scene
// trees, shown or hidden, is one row of the table, measured in each language.
//
// CROSSTOWN_TEXT_FIT_TABLE=FILE writes the whole table (tab-separated) for translators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "app/Program.h"
#include "game/GameManager.h"
#include "level/InfoTipsMenu.h"
#include "level/IngameInterface.h"
#include "menu/CarsMarket.h"
#include "menu/DailyRewards.h"
#include "menu/LevelSelecter.h"
#include "menu/MenuNavigator.h"
#include "menu/MoneyShop.h"
#include "platform/core/World.h"
#include "platform/engine/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/lang/Localization.h"
#include "platform/scene/Template.h"
#include "platform/storage/Preferences.h"
#include "platform/text/TextRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UiSystem.h"
#include "support/ScratchDataFixture.h"

namespace ct::test {
namespace {

// Canvas scales the game is drawn at: the headless 540 x 960 image, the reference 720 x 1280
// and a 1080 x 1920 phone. Glyph sizes round to whole pixels, so each is measured.
constexpr float kScales[] = {0.75f, 1.0f, 1.5f};

// One text as it stands in a scene, in one language.
struct Sample {
    std::string text;
    int fontSize = 0;
    bool bold = false, wrap = true;
    TextAlign alignment = TextAlign::MiddleCenter;
    Rect box;                  // canvas units, y up
    std::optional<Rect> icon;  // a sibling "icon" the text must stay clear of
};

struct Row {
    std::map<std::string, std::vector<Sample>> byLanguage;  // every text it showed
};

// A scene object by path, hidden ones too (the shop panels wait switched off).
GameObject* Find(World& world, const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* o = world.Find(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->FindChild(path.substr(slash + 1));
    EXPECT_NE(o, nullptr) << path;
    return o;
}
template <class T>
T* ComponentAt(World& world, const std::string& path) {
    GameObject* o = Find(world, path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("no such component at " + path);
    return c;
}

std::string PathOf(const GameObject* o) {
    std::string path = o->name();
    for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

class TextFitTest : public ScratchDataFixture {
protected:
    void SetUp() override {
        ScratchDataFixture::SetUp();
        Localization::Instance().Load();
        for (const auto& lang : Localization::Instance().Languages()) languages.push_back(lang.code);
    }
    void TearDown() override {
        Localization::Instance().UseCode("en");
        ScratchDataFixture::TearDown();
    }

    // Opens a scene as the program does (with the game manager for menu and levels).
    std::unique_ptr<Engine> Open(const std::string& scene, int level = 0,
                                 const std::function<void(GameManager&)>& beforeStart = {}) {
        EngineOptions options;
        options.render = false;
        options.audio = false;
        auto engine = std::make_unique<Engine>(options);
        Options start;
        start.startScene = scene;
        start.startLevel = level;
        start.ads = AdMode::Off;
        if (auto problem = StartScene(*engine, start)) ADD_FAILURE() << *problem;
        if (beforeStart)
            if (GameObject* gm = engine->world().Find(GameManager::kObjectName))
                beforeStart(*gm->GetComponent<GameManager>());
        Frames(*engine, 3);
        return engine;
    }
    static void Frames(Engine& engine, int n) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }

    // Every text of the world in every language, as the scene stands now.
    void Collect(const std::string& scene, World& world) {
        for (const std::string& code : languages) {
            Localization::Instance().UseCode(code);
            UiSystem::RefreshTexts(world);
            std::vector<GameObject*> stack(world.roots().begin(), world.roots().end());
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                stack.insert(stack.end(), o->children().begin(), o->children().end());
                Text* text = o->GetComponent<Text>();
                if (!text || !o->GetComponent<RectTransform>()) continue;
                text->Refresh();  // one never shown yet has not read its entry
                if (text->text.empty()) continue;
                // Boxes as authored: a pop-up growing in or closed away does not shrink them.
                const UiFrame frame = RectTransform::FrameOf(*o);
                Sample s{text->text,      text->fontSize,
                         text->bold,      text->wrap,
                         text->alignment, {frame.offset.x, frame.offset.y, frame.size.x, frame.size.y},
                         std::nullopt};
                if (const GameObject* parent = o->parent())
                    for (const GameObject* sibling : parent->children())
                        if (sibling != o && sibling->name() == "icon" && sibling->activeSelf() &&
                            sibling->GetComponent<RectTransform>() && frame.scale.x != 0 &&
                            frame.scale.y != 0) {
                            const UiFrame icon = RectTransform::FrameOf(*sibling);
                            s.icon = Rect{frame.offset.x + (icon.offset.x - frame.offset.x) / frame.scale.x,
                                          frame.offset.y + (icon.offset.y - frame.offset.y) / frame.scale.y,
                                          icon.size.x, icon.size.y};
                        }
                std::vector<Sample>& seen = table[scene + "\t" + PathOf(o)].byLanguage[code];
                bool known = false;
                for (const Sample& k : seen) known = known || k.text == s.text;
                if (!known) seen.push_back(s);
            }
        }
        Localization::Instance().UseCode("en");
        UiSystem::RefreshTexts(world);
    }

    // Why the sample does not fit at this scale, or "".
    std::string Misfit(const Sample& s, float scale) {
        const int px = int(std::lround(float(s.fontSize) * scale));
        const float w = s.box.w * scale, h = s.box.h * scale;
        const Vec2 need = measure.MeasureText(s.text, px, s.bold, s.wrap ? std::max(1.0f, w) : 0);
        std::ostringstream why;
        auto box = [&] {
            return " in a box of " + std::to_string(int(w)) + " x " + std::to_string(int(h)) + " px (font " +
                   std::to_string(px) + (s.bold ? " bold" : "") + ", scale " +
                   std::to_string(scale).substr(0, 4) + ")";
        };
        if (need.y > h) return "needs " + std::to_string(int(std::ceil(need.y))) + " px of height" + box();
        if (!s.wrap && need.x > w)
            return "needs " + std::to_string(int(std::ceil(need.x))) + " px of width" + box();
        if (s.wrap) {
            // A word wider than the line would be cut in two.
            std::string word;
            for (size_t i = 0; i <= s.text.size(); ++i) {
                if (i < s.text.size() && s.text[i] != ' ' && s.text[i] != '\n') {
                    word += s.text[i];
                    continue;
                }
                if (!word.empty() && measure.MeasureText(word, px, s.bold).x > w)
                    return "the word \"" + word + "\" is wider than the line" + box();
                word.clear();
            }
        }
        if (s.icon) {
            // Where the text is drawn (its widest line, aligned in the box) against the icon.
            const int a = static_cast<int>(s.alignment);
            const float left = a % 3 == 0 ? 0 : a % 3 == 1 ? (w - need.x) / 2 : w - need.x;
            const Rect drawn{s.box.x * scale + left, s.box.y * scale + (h - need.y) / 2, need.x, need.y};
            const Rect icon{s.icon->x * scale, s.icon->y * scale, s.icon->w * scale, s.icon->h * scale};
            const Rect overlap = Rect::Intersect(drawn, icon);
            if (overlap.w > 1 && overlap.h > 1)
                return "runs " + std::to_string(int(overlap.w)) + " px into its icon" + box();
        }
        return "";
    }

    void CheckAndReport() {
        std::ostringstream failures, sheet;
        sheet << "scene\telement";
        for (const std::string& code : languages) sheet << "\t" << code;
        sheet << "\n";
        int rows = 0, problems = 0;
        for (const auto& [where, row] : table) {
            ++rows;
            sheet << where;
            for (const std::string& code : languages) {
                sheet << "\t";
                auto it = row.byLanguage.find(code);
                if (it == row.byLanguage.end()) continue;
                for (const Sample& s : it->second) {
                    std::string why;
                    for (float scale : kScales)
                        if (why.empty()) why = Misfit(s, scale);
                    sheet << "[" << s.text << "]" << (why.empty() ? " " : " DOES NOT FIT ");
                    if (why.empty()) continue;
                    ++problems;
                    failures << where << "\t" << code << "\t\"" << s.text << "\"\t" << why << "\n";
                }
            }
            sheet << "\n";
        }
        if (const char* file = std::getenv("CROSSTOWN_TEXT_FIT_TABLE")) std::ofstream(file) << sheet.str();
        EXPECT_GT(rows, 100) << "the scenes' texts were found";
        EXPECT_EQ(problems, 0) << problems << " texts do not fit (scene, element, language, text, why):\n"
                               << failures.str();
        EXPECT_TRUE(Localization::Instance().MissingKeys().empty())
            << "texts name entries that no catalogue has, first: "
            << *Localization::Instance().MissingKeys().begin();
    }

    std::vector<std::string> languages;
    std::map<std::string, Row> table;  // "scene\telement path" -> its texts
    TextRenderer measure{nullptr};
};

TEST_F(TextFitTest, EveryTextOfEveryScreenFitsInEveryLanguage) {
    ASSERT_TRUE(measure.IsReady());
    ASSERT_GE(languages.size(), 4u);

    for (const char* scene : {"splash", "gameload"}) {
        auto engine = Open(scene);
        Collect(scene, engine->world());
    }

    {
        // The menu of a player with wide figures: a million coins, cars and records in the
        // thousands, and every state a level card can be in.
        auto engine = Open("menu", 0, [](GameManager& gm) {
            gm.player_money = 999999;
            gm.player_diamonds = 99999;
        });
        World& world = engine->world();
        Frames(*engine, 40);  // the wallets refresh every half second
        GameManager& gm = *ComponentAt<GameManager>(world, GameManager::kObjectName);
        // Each shop fills its entries the first time it opens.
        auto* navigator = ComponentAt<MenuNavigator>(world, "Main Camera");
        for (auto go : {&MenuNavigator::GoToUpgradesMenu, &MenuNavigator::GoToCarMarketMenu,
                        &MenuNavigator::GoToShopMenu, &MenuNavigator::GoToRewardsMenu}) {
            (navigator->*go)();
            Frames(*engine, 40);
        }
        auto* cards = ComponentAt<LevelSelecter>(world, "Canvas/levels_panel");
        Collect("menu", world);  // a new player: stars still missing
        const auto cardsIn = [&](int needed, int stars, int record, int devLimit) {
            for (int i = 0; i < gm.TotalLevels; ++i) {
                gm.starsNeededToPlayLevel[i] = i == 0 ? 0 : needed;
                gm.levelData[i].stars = stars;
                gm.levelData[i].carsPass = record;
            }
            cards->SetDevBuildLevelLimit(devLimit);
            cards->LockLevels();
            Collect("menu", world);
        };
        cardsIn(0, 3, 999, -1);  // every card open, with records
        cardsIn(0, 0, 0, -1);    // waiting for a star at the level before
        cardsIn(1, 0, 0, -1);    // one star short
        cardsIn(99, 0, 0, -1);   // many stars short
        cardsIn(0, 3, 0, 0);     // a development build

        auto* market = ComponentAt<CarsMarket>(world, "Canvas/cars_panel");
        for (const CarItem& car : market->car_items) {
            market->ShowCarColorVariations(car);
            Collect("menu", world);
        }
        auto* exchange = ComponentAt<MoneyShop>(world, "Canvas/more_money");
        for (auto [coins, diamonds] : {std::pair{500, 10}, {1500, 20}, {5000, 60}}) {
            exchange->ShowPopUp(coins, diamonds);
            Collect("menu", world);
        }
        auto* rewards = ComponentAt<DailyRewards>(world, "Canvas/daily_rewards");
        for (int day = 0; day < 6; ++day) {
            Preferences::Instance().SetInt("current_day", day);
            rewards->Advance();
            rewards->GetDiamonds();
            Collect("menu", world);
        }
        auto* tips = ComponentAt<InfoTipsMenu>(world, "Canvas/popups");
        for (const std::string& code : tips->codes) {
            tips->ShowTip(code);
            Collect("menu", world);
        }
    }

    {
        // The last level, with the HUD and the reward panel at wide figures.
        int levels = 0;
        auto engine = Open("main", 1, [&levels](GameManager& gm) { levels = gm.TotalLevels; });
        engine = Open("main", levels);
        World& world = engine->world();
        auto* hud = ComponentAt<IngameInterface>(world, "Canvas");
        hud->MaxPenaltyPoints = 99;
        hud->AddPenalty(98);
        hud->AddCarPass(999);
        Collect("main", world);
        hud->money = 99999;
        hud->OpenRewardPanel();
        Collect("main", world);
        auto* tips = ComponentAt<InfoTipsMenu>(world, "Canvas");
        for (const std::string& code : tips->codes) {
            tips->ShowTip(code);
            Collect("main", world);
        }
        // The coins a car brings, floating over it: the most any model is worth.
        GameManager& gm = *ComponentAt<GameManager>(world, GameManager::kObjectName);
        int value = 0;
        for (const TemplateRef& car : Template::LoadAll("NewCars"))
            for (const Json& c : car->data().value("components", Json::array()))
                if (c.value("type", "") == "CarShopInfo") value = std::max(value, c.value("value", 1));
        GameObject* label = Instantiate(gm.bonus_money_prefab, Find(world, "Canvas"));
        label->FindChild("text")->GetComponent<Text>()->SetArgs({value});
        Collect("main", world);
    }

    CheckAndReport();
}

}  // namespace
}  // namespace ct::test
