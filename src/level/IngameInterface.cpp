/*
 * Runs a level's HUD from the first car to the reward panel. AddCarPass and AddPenalty feed the
 * counters: passed cars fill the bar and earn stars, while penalties at the limit start
 * MaxPenalty, which freezes the traffic and then offers a revive or ends the level through the
 * GameManager. ContinueGame undoes the freeze after a revive. OpenRewardPanel shows the result,
 * and the navigation methods leave the level, some of them with the interstitial that LoadAd
 * prepared. The GM reference found in Awake supplies the limits, the revive state and the scene
 * changes.
 */
#include "level/IngameInterface.h"

#include <cmath>
#include <cstdio>

#include "actors/Pedestrian.h"
#include "actors/Train.h"
#include "app/AudioManager.h"
#include "game/GameManager.h"
#include "level/TutorialManager.h"
#include "level/WarningAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/InterstitialAd.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"
#include "traffic/CarController.h"
#include "traffic/SpawnCars.h"

namespace ct {

namespace {

constexpr const char* kAdStampKey = "video_ads_timer";
constexpr float kLoadAdDelay = 5.0f;
constexpr float kReviveOfferDelay = 1.5f;
constexpr float kResumeAfterReviveDelay = 1.0f;

// Does nothing when there is no AudioManager, so a missing sound holder never stops the action
// that wanted the sound.
void PlaySound(const std::string& name, float volume = 1.0f) {
    if (GameObject* holder = Find("AudioManager"))
        if (auto* audio = holder->GetComponent<AudioManager>()) audio->PlayAudio(name, volume);
}

void PlayAnimation(const Ref<GameObject>& object) {
    if (!object) return;
    if (auto* anim = object->GetComponent<Animation>()) anim->Play();
}

// Accepts an empty reference, as PlayAnimation does, so callers can pass panel parts that a layout
// may lack.
void SetActive(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The points so far in red, then the limit; the numbers in the player's style.
constexpr const char* kPenaltyPattern = "<color=red>{0}</color>/{1}";

Text* TextOf(const Ref<GameObject>& object) { return object ? object->GetComponent<Text>() : nullptr; }

// Upgrades that widen the penalty limit; only the highest owned grade counts.
int PenaltyLimitBonus(const GameManager& gm) {
    // Tested from the highest grade down, because the first match returns: a player who owns
    // penalty_1 and penalty_3 gets 20, not 25.
    if (gm.playerHasUpgrade("penalty_3")) return 20;
    if (gm.playerHasUpgrade("penalty_2")) return 10;
    if (gm.playerHasUpgrade("penalty_1")) return 5;
    return 0;
}

// Star marks are single-precision products rounded half to even (std::nearbyint in the
// default rounding mode), so 25 cars give a two-star mark of 16, not 17.
int StarMark(int carsFor3Stars, float share) {
    return static_cast<int>(std::nearbyint(static_cast<float>(carsFor3Stars) * share));
}

// Null when the manager has no map object or the map has no SpawnCars; callers must check the
// result.
SpawnCars* SpawnerOf(const GameManager& gm) {
    return gm.MapObject ? gm.MapObject->GetComponent<SpawnCars>() : nullptr;
}

}  // namespace

void IngameInterface::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<IngameInterface>("IngameInterface")
        .Field("MaxPenaltyPoints", &IngameInterface::MaxPenaltyPoints)
        .Field("CarsNeededFor3Stars", &IngameInterface::CarsNeededFor3Stars)
        .Field("top_panel", &IngameInterface::top_panel)
        .Field("blue_bar", &IngameInterface::blue_bar)
        .Field("cars_pass", &IngameInterface::cars_pass)
        .Field("stars_empty", &IngameInterface::stars_empty)
        .Field("stars_1", &IngameInterface::stars_1)
        .Field("stars_2", &IngameInterface::stars_2)
        .Field("stars_3", &IngameInterface::stars_3)
        .Field("penalty_text", &IngameInterface::penalty_text)
        .Field("penalty_icon", &IngameInterface::penalty_icon)
        .Field("reward_panel", &IngameInterface::reward_panel)
        .Field("reward_endingMessage", &IngameInterface::reward_endingMessage)
        .Method("GoToMenu", &IngameInterface::GoToMenu)
        .Method("RestartLevel", &IngameInterface::RestartLevel)
        .Method("GoToCarsMarket", &IngameInterface::GoToCarsMarket)
        .Method("PlayOrMenu", &IngameInterface::PlayOrMenu)
        .Method("OpenRewardPanel", &IngameInterface::OpenRewardPanel);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void IngameInterface::Awake() {
    GameObject* holder = Find(GameManager::kObjectName);
    GameManager* gm = holder ? holder->GetComponent<GameManager>() : nullptr;
    if (!gm) {
        LogLine("Game is in debugging mode. InGameInterface has been disabled!");
        SetEnabled(false);
    } else {
        GM = Ref<GameManager>(gm);
    }
    // Scheduled with or without a manager. If the player leaves the level before this delay is
    // over, there is no ad yet and ShowAd returns without doing anything.
    Invoke([this] { LoadAd(); }, kLoadAdDelay);
}

void IngameInterface::Start() {
    immuneToPenalty = false;
    if (GameManager* gm = GM.get()) {
        // The manager's base limit replaces the authored one, widened by the upgrade: a base of 20
        // with penalty_2 as the highest grade gives 30. Without a manager the authored values stay
        // in force.
        MaxPenaltyPoints = gm->maxPenaltyPoints + PenaltyLimitBonus(*gm);
        // A negative index turns into a huge unsigned number here, so the one comparison below
        // rejects it together with an index past the end, and the authored count is kept.
        const auto map = static_cast<size_t>(gm->CurrentSelectedMap);
        if (map < gm->carsNeededToPassFor3Stars.size()) CarsNeededFor3Stars = gm->carsNeededToPassFor3Stars[map];
        else LogLine("IngameInterface: no three-star count for level index ", gm->CurrentSelectedMap);
    }
    RefreshPenaltyText();
    if (Text* t = TextOf(cars_pass)) t->SetNumber(0);
    if (auto* bar = blue_bar ? blue_bar->GetComponent<Image>() : nullptr) bar->fillAmount = 0;
    // The start of the level's duration, which OpenRewardPanel works out by subtracting this from
    // the time then.
    StartTime = Time::time();
}

void IngameInterface::OnDestroy() {
    // The ad outlives this HUD when the scene changes while it shows; its handlers must not.
    if (interstitialad) {
        interstitialad->OnAdClosed.Unsubscribe(closedToken_);
        interstitialad->OnAdFailedToLoad.Unsubscribe(failedToken_);
    }
}

// ---------------------------------------------------------------------------------------------
// Counters

void IngameInterface::RefreshPenaltyText() {
    if (penalty_text) penalty_text->SetPattern(kPenaltyPattern, {CurrentPenaltyPoints, MaxPenaltyPoints});
}

void IngameInterface::AddPenalty(int value) {
    // Once MaxPenalty has set this flag, further points are dropped, so they neither raise the
    // total nor start a second loss sequence. ContinueGame clears it again.
    if (immuneToPenalty) return;
    CurrentPenaltyPoints += value;
    RefreshPenaltyText();
    // At or above, since one penalty can jump over the limit: 18 points plus 5 make 23 against a
    // limit of 20. The icon animation is left to penalties that do not end the run.
    if (CurrentPenaltyPoints >= MaxPenaltyPoints) {
        StartRoutine(MaxPenalty());
    } else if (value > 0) {
        PlayAnimation(penalty_icon);
    }
}

// Counts passed cars and awards stars when the total lands exactly on a mark, so cars have to be
// added one at a time. With 10 cars needed, the marks are 3, 7 and 10.
void IngameInterface::AddCarPass(int value) {
    CarsPass += value;
    if (Text* t = TextOf(cars_pass)) t->SetNumber(CarsPass);
    PlayAnimation(cars_pass);
    Image* bar = blue_bar ? blue_bar->GetComponent<Image>() : nullptr;
    // Both counts are converted before dividing, as 5 / 20 in integers would be 0 instead of 0.25.
    // Past the target this is skipped and the bar stays full.
    if (CarsPass < CarsNeededFor3Stars && bar)
        bar->fillAmount = static_cast<float>(CarsPass) / static_cast<float>(CarsNeededFor3Stars);

    // Equalities on purpose: a star comes when the count reaches its mark, never again after.
    if (CarsPass == CarsNeededFor3Stars) {
        // The highest mark is tested first because marks can coincide for small targets: with one
        // car needed, the two-star mark is also 1, and the player should get three stars.
        if (bar) bar->fillAmount = 1;
        ChangeStars(3);
    } else if (CarsPass == StarMark(CarsNeededFor3Stars, 0.66f)) {
        ChangeStars(2);
    } else if (CarsPass == StarMark(CarsNeededFor3Stars, 0.33f)) {
        ChangeStars(1);
    }
}

void IngameInterface::ChangeStars(int stars) {
    LogLine("ChangeStars(", stars, ")");
    // Kept for the reward panel, which reads this value and not the pictures.
    currentStars = stars;
    // The top panel shows one picture at a time: one, two or three stars.
    switch (stars) {
        case 1: SetActive(stars_1, true); break;
        case 2: SetActive(stars_1, false); SetActive(stars_2, true); break;
        // Hides both lower pictures, as the count may reach three stars without having shown two.
        case 3: SetActive(stars_1, false); SetActive(stars_2, false); SetActive(stars_3, true); break;
        default: break;
    }
    PlayAnimation(stars_empty);
    EventLog::Emit("stars", {{"stars", stars}});
}

// ---------------------------------------------------------------------------------------------
// Loss sequence and revive

Routine IngameInterface::MaxPenalty() {
    // Set before the first wait, so that penalties arriving while the sequence runs are ignored by
    // AddPenalty.
    immuneToPenalty = true;
    EventLog::Emit("max_penalty");
    // A lesson's hint must not stand over the revive offer or the reward panel.
    TutorialManager::EndLessonIn(gameObject().world());
    // Whatever is frozen here must be released in ContinueGame: it clears the same flags on cars
    // and pedestrians, while trains are started again through ForceSpeedUp.
    for (CarController* car : FindObjectsOfType<CarController>()) {
        car->isForcedStopped = true;
        car->isAccident = true;
    }
    for (Train* train : FindObjectsOfType<Train>()) train->slow = true;
    for (Pedestrian* walker : FindObjectsOfType<Pedestrian>()) walker->isStayingOnRed = true;

    GameObject* holder = Find(GameManager::kObjectName);
    // Replaces the reference from Awake with a fresh lookup. If that finds nothing, GM is empty
    // from here on, and EndTheGame and ChangeToScene do nothing either.
    GM = Ref<GameManager>(holder ? holder->GetComponent<GameManager>() : nullptr);
    if (!GM) {
        // A level without its manager cannot offer a revive or end; it stays frozen.
        LogLine("IngameInterface.MaxPenalty(): no GameManager; the level stays frozen");
        co_return;
    }
    if (SpawnCars* spawner = SpawnerOf(*GM)) spawner->canSpawnCars = false;

    // With no revive left the level ends at once. If the pop-up flag is already set, this run
    // stops without ending the level, since the answer to that pop-up is still open. Otherwise the
    // revive is offered below.
    if (!GM->canPlayerRevive || GM->isPlayerInRevivePopUp) {
        if (!GM->isPlayerInRevivePopUp) EndTheGame();
        co_return;
    }

    co_await WaitSeconds{kReviveOfferDelay};
    // Other code runs during a wait, so GM is tested again after each one before it is used.
    if (!GM) co_return;
    GameObject* warnings = Find("Canvas/Warnings");
    GameObject* respawn = warnings ? warnings->FindChild("respawn") : nullptr;
    if (auto* popup = respawn ? respawn->GetComponent<WarningAnimation>() : nullptr)
        popup->Open();
    else
        LogLine("IngameInterface.MaxPenalty(): no \"respawn\" pop-up under Canvas/Warnings");
    // Used up by the offer itself, whatever the player answers: the next time the limit is
    // reached, the level ends unless something has set this flag again.
    GM->canPlayerRevive = false;
    GM->isPlayerInRevivePopUp = false;
    // Cleared before the polling starts, so that an answer left over from earlier is not taken as
    // the reply to this offer.
    GM->reviveState = 0;
    EventLog::Emit("revive_offered");

    // The pop-up answers through the manager's reviveState; read it once a frame.
    while (GM) {
        const int answer = GM->reviveState;
        if (answer == 0) {
            co_await NextFrame{};
            continue;
        }
        // 1 is a revive paid with diamonds, 2 a revive that costs none here, and -1 a refusal that
        // ends the level. Each branch resets reviveState, so the answer is used once.
        if (answer == 1) {
            GM->player_diamonds -= kReviveDiamonds;  // saved with the level's end
            GM->reviveState = 0;
            co_await WaitSeconds{kResumeAfterReviveDelay};
            if (GM) ContinueGame();
        } else if (answer == 2) {
            GM->reviveState = 0;
            co_await WaitSeconds{kResumeAfterReviveDelay};
            if (GM) ContinueGame();
        } else if (answer == -1) {
            GM->reviveState = 0;
            EndTheGame();
        }
        co_return;
    }
}

void IngameInterface::ContinueGame() {
    if (GameManager* gm = GM.get())
        if (SpawnCars* spawner = SpawnerOf(*gm)) spawner->canSpawnCars = true;
    for (CarController* car : FindObjectsOfType<CarController>()) {
        car->isForcedStopped = false;
        car->isAccident = false;
    }
    for (Train* train : FindObjectsOfType<Train>()) {
        // Trains get a routine that brings them back up to speed; slow is not cleared here
        // directly.
        train->StartRoutine(train->ForceSpeedUp());
        train->ClearHits();
    }
    for (Pedestrian* walker : FindObjectsOfType<Pedestrian>()) walker->isStayingOnRed = false;
    // Takes off a fixed relief instead of resetting to zero, so the remaining points still count:
    // 22 points with a relief of 10 would go on from 12.
    CurrentPenaltyPoints -= kReviveRelief;
    DestroyAllCars();
    RefreshPenaltyText();
    // Cleared last, so AddPenalty still ignores points while the cars are being removed and the
    // counter is redrawn.
    immuneToPenalty = false;
}

void IngameInterface::DestroyAllCars() {
    const GameManager* gm = GM.get();
    // By component rather than by tag: a crashed car is no longer tagged "Car" but goes too.
    for (CarController* car : FindObjectsOfType<CarController>()) {
        GameObject& object = car->gameObject();
        // A car already on its way out is skipped, so it gets no second heart and keeps the
        // removal reason it had.
        if (object.IsBeingRemoved()) continue;
        if (gm && gm->RevivalHeart) Instantiate(gm->RevivalHeart, object.position(), 0.0f);
        // Set before Destroy, so that code reacting to the removal can already see the reason.
        car->removedBy = "revive";
        Destroy(&object);
    }
}

void IngameInterface::EndTheGame() {
    if (GameManager* gm = GM.get()) gm->EndGame();
}

// ---------------------------------------------------------------------------------------------
// Reward panel

void IngameInterface::GetElements() {
    // Path lookups see active objects only. The panels wake shortly after the level starts, so
    // a level that ends earlier keeps the authored references instead of losing its panel.
    auto find = [](Ref<GameObject>& field, const char* path) {
        if (GameObject* o = Find(path)) field = Ref<GameObject>(o);
    };
    find(top_panel, "Canvas/Top_Panel");
    find(blue_bar, "Canvas/Top_Panel/progress_bar/blue_bar");
    find(cars_pass, "Canvas/Top_Panel/progress_bar/cars_pass");
    find(stars_empty, "Canvas/Top_Panel/stars");
    // The star pictures rest inactive, which a scene-wide lookup cannot see: ask their box.
    auto child = [](Ref<GameObject>& field, const Ref<GameObject>& parent, const char* name) {
        if (GameObject* o = parent ? parent->FindChild(name) : nullptr) field = Ref<GameObject>(o);
    };
    // Must follow the lookup of stars_empty above, because the pictures are searched inside
    // whatever box that field now holds.
    child(stars_1, stars_empty, "stars_1");
    child(stars_2, stars_empty, "stars_2");
    child(stars_3, stars_empty, "stars_3");
    if (GameObject* penalty = Find("Canvas/Top_Panel/penaltybox/penalty"))
        if (Text* t = penalty->GetComponent<Text>()) penalty_text = Ref<Text>(t);
    find(penalty_icon, "Canvas/Top_Panel/penaltybox/penalty_icon");
    find(reward_panel, "Canvas/reward_panel");
}

void IngameInterface::OpenRewardPanel() {
    if (Camera* camera = Camera::Main())
        if (auto* music = camera->gameObject().GetComponent<AudioSource>()) music->Stop();
    PlaySound("victory", 1.0f);

    // Refreshes the references first, since reward_panel and the parts read from it below depend
    // on them.
    GetElements();
    if (!reward_panel) {
        LogLine("IngameInterface.OpenRewardPanel(): no Canvas/reward_panel");
        return;
    }
    // An x of 0 brings the panel into place and y stays as authored; RestartLevel moves it out
    // again to -1000.
    if (auto* rect = reward_panel->GetComponent<RectTransform>())
        rect->SetAnchoredPosition({0, rect->anchoredPosition.y});

    GameObject& panel = *reward_panel;
    // Paths are relative to the panel. A part that is not found gives an empty reference, which
    // the code below skips, so the rest of the panel still fills in.
    auto child = [&panel](const char* path) { return Ref<GameObject>(panel.FindChild(path)); };
    auto text = [&panel](const char* path) {
        GameObject* o = panel.FindChild(path);
        return Ref<Text>(o ? o->GetComponent<Text>() : nullptr);
    };
    reward_star_1 = child("stars/star_1");
    reward_star_2 = child("stars/star_2");
    reward_star_3 = child("stars/star_3");
    reward_title = text("title");
    reward_money = text("reward_slots/money");
    reward_penalty = text("reward_slots/penalty");
    reward_carspass = text("reward_slots/carspass");
    reward_playbutton = child("btn_round_play");

    if (reward_carspass) reward_carspass->SetNumber(CarsPass);
    if (reward_penalty) reward_penalty->SetNumber(CurrentPenaltyPoints);
    // Shown as it stands, so money has to be set before the panel is opened.
    if (reward_money) reward_money->SetNumber(money);
    // The selected map counts from 0 and the title from 1, so index 4 reads as level 5. Without a
    // manager it reads as level 1.
    const int levelNumber = GM ? GM->CurrentSelectedMap + 1 : 1;
    if (Ref<Text> level = text("level")) level->SetKey("level.title", {levelNumber});
    if (Ref<Text> time = text("Time")) time->SetKey("reward.time", {getTimeString(Time::time() - StartTime)});

    SetActive(reward_playbutton, canPlayNextLevel());

    // Unlike the top panel, the reward stars add up.
    if (currentStars >= 0 && currentStars <= 3) {
        SetActive(reward_star_1, currentStars >= 1);
        SetActive(reward_star_2, currentStars >= 2);
        SetActive(reward_star_3, currentStars >= 3);
    }
    PlayAnimation(reward_panel);
}

// Decides whether the reward panel offers its play button. The range checks come before the list
// accesses they protect, and missing data means no.
bool IngameInterface::canPlayNextLevel() const {
    const GameManager* gm = GM.get();
    if (!gm) return false;
    const int level = gm->CurrentSelectedMap;
    // With 10 levels the last index is 9, so 9 and above have no next level.
    if (level >= gm->TotalLevels - 1) return false;
    if (level < 0 || static_cast<size_t>(level) >= gm->levelData.size()) return false;
    // Reads the manager's stored result, not currentStars, so the level's result has to be in
    // levelData before the panel opens.
    if (gm->levelData[static_cast<size_t>(level)].stars == 0) return false;
    const auto next = static_cast<size_t>(level + 1);
    if (next >= gm->starsNeededToPlayLevel.size()) return false;
    // The total over all levels counts here, so a star in this level alone may not be enough to
    // open the next.
    return gm->GetAllPlayerStars() >= gm->starsNeededToPlayLevel[next];
}

std::string IngameInterface::getTimeString(float seconds) {
    // Whole seconds, half to even; minutes are not wrapped into hours.
    const long t = std::lrint(seconds);
    char out[32];
    // 3725 seconds print as 62:05, and 59.7 seconds round up to 60 and print as 01:00.
    std::snprintf(out, sizeof out, "%02ld:%02ld", t / 60, t % 60);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Navigation

bool IngameInterface::NavigationCommon() {
    // Also reached from the pause menu, where the game stands still.
    Time::SetTimeScale(1);
    PlaySound("tap2");
    Preferences& prefs = Preferences::Instance();
    const float now = Time::time();
    const float stamp = prefs.GetFloat(kAdStampKey);
    LogLine("Time.time: ", now, "; video_ads_timer: ", stamp);
    // The result tells the caller whether an ad is due. When it is, the stamp is renewed at once,
    // so the interval starts over even if the caller shows no ad or none is loaded.
    if (now - stamp < kInterstitialInterval) return false;
    prefs.SetFloat(kAdStampKey, now);
    prefs.Save();
    return true;
}

// Without a manager the request is dropped and the level stays on screen.
void IngameInterface::ChangeToScene(const std::string& scene) {
    if (GameManager* gm = GM.get()) gm->ChangeScene(scene);
}

void IngameInterface::GoToMenu() {
    NavigationCommon();  // renews the stamp, but leaving for the menu shows no ad
    ChangeToScene("menu");
}

void IngameInterface::RestartLevel() {
    if (NavigationCommon()) ShowAd();
    if (reward_panel)
        if (auto* rect = reward_panel->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({-1000, rect->anchoredPosition.y});
    // Must be written before ChangeToScene, so that the manager already holds this value when
    // ChangeScene runs. PlayOrMenu does the same.
    if (GM) GM->currentScene = "temp_restart";
    ChangeToScene("main");
}

void IngameInterface::GoToCarsMarket() {
    if (NavigationCommon()) ShowAd();
    // The request travels on the manager, which outlives the scene change; the scene loaded is the
    // same menu that GoToMenu opens.
    if (GM) GM->goToCarsMarket = true;
    ChangeToScene("menu");
}

void IngameInterface::PlayOrMenu() {
    LogLine("PlayOrMenu()");
    if (NavigationCommon()) ShowAd();
    // With 10 levels, index 9 gives 10 >= 10 and goes to the menu, while index 8 moves on to 9.
    if (GM && GM->CurrentSelectedMap + 1 >= GM->TotalLevels) {
        // The last level has no next one: its button is hidden, but a press that still comes
        // (an old layout, a script) must not run past the level tables.
        LogLine("PlayOrMenu(): level ", GM->CurrentSelectedMap + 1, " is the last; back to the menu");
        ChangeToScene("menu");
        return;
    }
    if (GM) {
        // Raised before the scene change, because the next level's HUD reads its targets by this
        // index in Start.
        GM->CurrentSelectedMap += 1;
        GM->currentScene = "temp_restart";
    }
    ChangeToScene("main");
}

// ---------------------------------------------------------------------------------------------
// Interstitial ad

void IngameInterface::LoadAd() {
    // Each HUD creates its own ad. Loading attaches no handlers; ShowAd does that just before the
    // ad is shown.
    interstitialad = InterstitialAd::Create(BuildSettings::Current().interstitialAdUnit);
    interstitialad->Load();
}

void IngameInterface::ShowAd() {
    if (!interstitialad || !interstitialad->IsLoaded()) return;
    // Drops the handlers of an earlier call first, so that showing the same ad object again does
    // not leave two of each attached.
    interstitialad->OnAdClosed.Unsubscribe(closedToken_);
    interstitialad->OnAdFailedToLoad.Unsubscribe(failedToken_);
    closedToken_ = interstitialad->OnAdClosed.Subscribe([this] { OnAdClosed(); });
    failedToken_ = interstitialad->OnAdFailedToLoad.Subscribe(
        [this](const std::string& reason) { OnAdFailedToLoad(reason); });
    // Sound goes off only after both handlers are attached, as they are what turns it back on when
    // the ad closes or fails.
    SetAllAudioSourcesEnabled(false);
    interstitialad->Show();
    LogLine("Showing interstitial ad...");
}

void IngameInterface::OnAdClosed() { SetAllAudioSourcesEnabled(true); }

void IngameInterface::OnAdFailedToLoad(const std::string& reason) {
    (void)reason;
    // A failed ad may never report being closed, so sound has to come back here too.
    SetAllAudioSourcesEnabled(true);
}

// Covers the audio sources found at the moment of the call, music and effects alike.
void IngameInterface::SetAllAudioSourcesEnabled(bool on) {
    for (AudioSource* source : FindObjectsOfType<AudioSource>()) source->SetEnabled(on);
}

}  // namespace ct
