/*
 * Runs a row of level cards, one on screen and the rest waiting off to the sides. Start gathers
 * the cards by name, has LockLevels dress each as locked or open from the game manager's data,
 * then places them around the remembered selection. The arrow methods start LevelChangerAnimation,
 * which moves two cards over several frames and only then updates selectedLevel, the buttons and
 * the manager's CurrentSelectedMap. PlayGame stores the selection, destroys the other menu panels
 * and cards, and asks the manager for the level scene. Once gathered, slot i of levels belongs to
 * the card named level i + 1.
 */
#include "menu/LevelSelecter.h"

#include <string>

#include "game/GameManager.h"
#include "menu/GameContent.h"
#include "menu/MenuNavigator.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteField.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

namespace {
constexpr const char* kCardsPath = "Canvas/levels_panel/panel/mask/levels";
constexpr float kSideX = 500;         // where the cards beside the one on screen wait
constexpr float kSlideSpeed = 2000;   // canvas units per second
constexpr Color kLockedTint{0.5f, 0.5f, 0.5f, 1};

float XOf(const Ref<GameObject>& card) {
    auto* rect = card ? card->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition.x : 0;
}
// A missing card, or one without a RectTransform, is passed over; the height is kept.
void SetX(const Ref<GameObject>& card, float x) {
    if (auto* rect = card ? card->GetComponent<RectTransform>() : nullptr)
        rect->SetAnchoredPosition({x, rect->anchoredPosition.y});
}
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Show(const Ref<GameObject>& o, bool on) { Show(o.get(), on); }
void SetKey(GameObject* card, const char* child, const char* key, std::vector<TextArg> args = {}) {
    if (GameObject* o = card->FindChild(child))
        if (auto* text = o->GetComponent<Text>()) text->SetKey(key, std::move(args));
}

// Scene flow may not offer ChangeScene yet; the menu then stays where it is and says so.
template <class G>
void CallChangeScene(G& gm, const std::string& scene) {
    // The test works only because this is a template: in an ordinary function a missing member
    // would stop the build rather than give false.
    if constexpr (requires { gm.ChangeScene(scene); })
        gm.ChangeScene(scene);
    else
        LogLine("LevelSelecter: GameManager has no ChangeScene(); not going to ", scene);
}
}  // namespace

void LevelSelecter::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<LevelSelecter>("LevelSelecter")
        .Field("levels", &LevelSelecter::levels)
        .Field("selectedLevel", &LevelSelecter::selectedLevel)
        .Field("nextButton", &LevelSelecter::nextButton)
        .Field("previousButton", &LevelSelecter::previousButton)
        .Field("playButton", &LevelSelecter::playButton)
        .Field("stars_0", &LevelSelecter::stars_0)
        .Field("stars_1", &LevelSelecter::stars_1)
        .Field("stars_2", &LevelSelecter::stars_2)
        .Field("stars_3", &LevelSelecter::stars_3)
        .Field("star_active", &LevelSelecter::star_active)
        .Field("star_inactive", &LevelSelecter::star_inactive)
        .Method("NextButton", &LevelSelecter::NextButton)
        .Method("PreviousButton", &LevelSelecter::PreviousButton)
        .Method("PlayGame", &LevelSelecter::PlayGame)
        .Method("LockLevels", &LevelSelecter::LockLevels);
}

void LevelSelecter::Start() {
    World& world = gameObject().world();
    if (GameObject* o = world.Find(GameManager::kObjectName)) GM = o->GetComponent<GameManager>();
    if (!GM) {
        LogLine("LevelSelecter: no GameManager; the level cards stay as authored");
        return;
    }
    // Whatever the scene put in the list is replaced by cards found by name. A missing card still
    // takes its slot, so index and level number stay in step: without level2, levels[1] is empty
    // and levels[2] is still level3.
    levels.clear();
    GameObject* holder = world.Find(kCardsPath);
    if (!holder) holder = gameObject().FindChild("panel/mask/levels");
    for (int n = 1; n <= GM->TotalLevels; ++n) {
        GameObject* card = holder ? holder->FindChild("level" + std::to_string(n)) : nullptr;
        if (!card) LogLine("LevelSelecter: no card level", n, " under ", kCardsPath);
        levels.emplace_back(card);
    }

    isStartingGame = false;
    selectedLevel = GM->CurrentSelectedMap;
    if (!levelsLocked) LockLevels();

    const int count = static_cast<int>(levels.size());
    // With card 2 of 5 selected, cards 0 and 1 go to -500, card 2 to 0, and cards 3 and 4 to 500.
    for (int i = 0; i < count; ++i) SetX(levels[i], i == selectedLevel ? 0 : (i > selectedLevel ? kSideX : -kSideX));
    Show(previousButton, selectedLevel != 0);
    Show(nextButton, selectedLevel != count - 1);
}

void LevelSelecter::NextButton() {
    // Presses during a slide are dropped rather than queued, since a second routine would move the
    // same cards.
    if (isAnimationPlaying) return;
    // The sign is the way the cards travel, -1 for left; the index goes the other way, up by one.
    StartRoutine(LevelChangerAnimation(-1));
}

void LevelSelecter::PreviousButton() {
    if (isAnimationPlaying) return;
    StartRoutine(LevelChangerAnimation(+1));
}

void LevelSelecter::LockLevels() {
    if (!GM) {
        // Looked up here too, because the method is registered by name and can be called before
        // Start has found the manager.
        if (GameObject* o = gameObject().world().Find(GameManager::kObjectName)) GM = o->GetComponent<GameManager>();
        if (!GM) return;
    }
    const GameManager& gm = *GM;
    const int stars = gm.GetAllPlayerStars();
    for (int i = 0; i < gm.TotalLevels; ++i) {
        GameObject* card = i < static_cast<int>(levels.size()) ? levels[i].get() : nullptr;
        if (!card) continue;  // logged when the cards were gathered
        const int n = i + 1;
        // The manager's tables may be shorter than TotalLevels; a missing entry here or in the
        // next two lines reads as 0.
        const int carsPass = i < static_cast<int>(gm.levelData.size()) ? gm.levelData[i].carsPass : 0;
        const int levelStars = i < static_cast<int>(gm.levelData.size()) ? gm.levelData[i].stars : 0;
        const int needed = i < static_cast<int>(gm.starsNeededToPlayLevel.size()) ? gm.starsNeededToPlayLevel[i] : 0;
        // 1 stands in where there is no previous level or no data for it, so that the
        // previous-level rule does not lock the card.
        const int previousStars = i >= 1 && i - 1 < static_cast<int>(gm.levelData.size()) ? gm.levelData[i - 1].stars : 1;
        SetKey(card, "record", "card.record", {carsPass});
        SetKey(card, "level_ribbon/level_title", "level.title", {n});

        // The first rule that applies explains the lock; the star total comes before the
        // previous level, so a player far short of stars is told the bigger goal.
        const char* lockMessage = nullptr;
        long long starsShort = 0;
        if (dev_build_limited_levels >= 0 && n > dev_build_limited_levels) {
            lockMessage = "card.dev_build";
        } else if (needed > stars) {
            lockMessage = "card.needs_stars";  // "You need k more star(s) to open this level!"
            // With 12 stars needed and 9 earned the message gets 3; with exactly 12 earned this
            // rule does not apply.
            starsShort = needed - stars;
        } else if (i >= 1 && previousStars == 0) {
            lockMessage = "card.needs_previous";
        }

        if (lockMessage) {
            if (auto* image = card->GetComponent<Image>()) image->color = kLockedTint;
            Show(card->FindChild("locked"), true);
            Show(card->FindChild("contents"), false);
            SetKey(card, "message", lockMessage, {starsShort});
            for (const char* hidden : {"record", "star_1", "star_2", "star_3"}) Show(card->FindChild(hidden), false);
            continue;
        }
        Show(card->FindChild("locked"), false);
        for (const char* shown : {"contents", "star_1", "star_2", "star_3", "record"}) Show(card->FindChild(shown), true);
        // Two stars light star_1 and star_2 and give star_3 the inactive sprite. A count outside 0
        // to 3 leaves the sprites as they are.
        if (levelStars >= 0 && levelStars <= 3) {
            for (int s = 0; s < 3; ++s)
                if (GameObject* o = card->FindChild("star_" + std::to_string(s + 1)))
                    if (auto* image = o->GetComponent<Image>()) image->sprite = s < levelStars ? star_active : star_inactive;
        }
        auto* game = card->GetComponent<GameContent>();
        SetKey(card, "message", !game || game->content.empty() ? "card.no_restrictions" : "card.contains");
    }
    levelsLocked = true;
    LogLine("LockLevels() done.");
}

void LevelSelecter::DestroyAllExceptThis() {
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (i != selectedLevel && levels[i]) gameObject().world().Destroy(levels[i].get());
}

Routine LevelSelecter::LevelChangerAnimation(int direction) {
    const int count = static_cast<int>(levels.size());
    // There is no card past either end: sliding there would select a card that does not exist.
    // The arrow is hidden at the ends, so this only guards a call made some other way.
    if (selectedLevel < 0 || selectedLevel >= count || (direction < 0 && selectedLevel == count - 1) ||
        (direction > 0 && selectedLevel == 0))
        co_return;
    isAnimationPlaying = true;
    const Ref<GameObject> current = levels[selectedLevel];
    // Clamped so that the index stays in range at either end; a clamped neighbour is not moved,
    // because the guard above refuses that direction.
    const Ref<GameObject> next = levels[selectedLevel + 1 < count ? selectedLevel + 1 : selectedLevel];
    const Ref<GameObject> previous = levels[selectedLevel > 0 ? selectedLevel - 1 : selectedLevel];
    for (;;) {
        // At 60 frames per second d is about 33, so some 15 steps, a quarter of a second, cover
        // the 500 units.
        const float d = kSlideSpeed * Time::deltaTime();
        if (direction < 0) {
            if (XOf(current) > -kSideX) SetX(current, XOf(current) - d);
            if (XOf(next) > 0) SetX(next, XOf(next) - d);
        } else {
            if (XOf(current) < kSideX) SetX(current, XOf(current) + d);
            if (XOf(previous) < 0) SetX(previous, XOf(previous) + d);
        }
        // The outgoing card alone decides the end; its last step may pass the edge, which the
        // exact positions set below correct.
        const float x = XOf(current);
        if (!(x > -kSideX && x < kSideX)) break;
        co_await NextFrame{};
    }
    // From here to the end there is no co_await, so no button press can come between the cleared
    // flag and the new selection.
    isAnimationPlaying = false;

    if (direction < 0) {
        SetX(current, -kSideX);
        SetX(next, 0);
        selectedLevel += 1;
    } else {
        SetX(current, kSideX);
        SetX(previous, 0);
        selectedLevel -= 1;
    }
    // LockLevels left the "locked" child active on a locked card; the play button follows that
    // state instead of working the rules out again.
    GameObject* shown = levels[selectedLevel].get();
    GameObject* locked = shown ? shown->FindChild("locked") : nullptr;
    Show(playButton, !(locked && locked->activeSelf()));
    Show(previousButton, selectedLevel != 0);
    Show(nextButton, selectedLevel != count - 1);
    // Start reads this back, so the carousel reopens on the same card.
    if (GM) GM->CurrentSelectedMap = selectedLevel;
    StopAllRoutines();
}

void LevelSelecter::PlayGame() {
    if (isStartingGame) return;
    // Within this class only Start clears the flag, so a second press cannot repeat the destroying
    // and the scene change.
    isStartingGame = true;
    if (GameObject* camera = gameObject().world().Find("Main Camera")) nav = camera->GetComponent<MenuNavigator>();
    if (GM) GM->CurrentSelectedMap = selectedLevel;
    if (nav) {
        // The level scene needs none of the menu's panels; they go before the change.
        World& world = gameObject().world();
        world.Destroy(nav->ShopMenu.get());
        world.Destroy(nav->UpgradesMenu.get());
        world.Destroy(nav->CarMarketMenu.get());
        world.Destroy(nav->DailyRewardsMenu.get());
    } else {
        LogLine("LevelSelecter.PlayGame: no MenuNavigator on \"Main Camera\"");
    }
    DestroyAllExceptThis();
    if (GM) CallChangeScene(*GM, "main");
}

}  // namespace ct
