#pragma once
// The level HUD on "Canvas": penalty points and their limit, cars passed and the three-star
// count, stars, the loss sequence at the penalty limit with the revive offer, the reward
// panel, and the navigation buttons (menu, restart, car market, next level) with the
// interstitial rule.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class GameManager;
class Text;
class InterstitialAd;

class IngameInterface : public Component {
public:
    static void Register();

    // Seconds of game clock between two interstitial chances.
    static constexpr float kInterstitialInterval = 90.0f;
    // Penalty room a revive on the penalty route gives back.
    static constexpr int kReviveRelief = 10;
    // Diamonds a paid revive costs (the pop-up checks the balance before it answers).
    static constexpr int kReviveDiamonds = 5;

    int MaxPenaltyPoints = 20;
    int CurrentPenaltyPoints = 0;
    int CarsPass = 0;
    int CarsNeededFor3Stars = 15;
    int currentStars = 0;
    int money = 0;
    int bonus_money_from_cars = 0;
    Ref<GameObject> top_panel;
    Ref<GameObject> blue_bar;
    Ref<GameObject> cars_pass;
    Ref<GameObject> stars_empty;
    Ref<GameObject> stars_1, stars_2, stars_3;
    Ref<Text> penalty_text;
    Ref<GameObject> penalty_icon;
    Ref<GameObject> reward_panel;
    Ref<GameObject> reward_star_1, reward_star_2, reward_star_3;
    Ref<Text> reward_title;
    Ref<Text> reward_money;
    Ref<Text> reward_penalty;
    Ref<Text> reward_carspass;
    Ref<Text> reward_endingMessage;
    Ref<GameObject> reward_playbutton;
    bool immuneToPenalty = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void AddPenalty(int value);
    void AddCarPass(int value);
    void ChangeStars(int stars);
    Routine MaxPenalty();
    void ContinueGame();
    void DestroyAllCars();
    void OpenRewardPanel();
    bool canPlayNextLevel() const;
    static std::string getTimeString(float seconds);
    void GetElements();
    void GoToMenu();
    void RestartLevel();
    void GoToCarsMarket();
    void PlayOrMenu();
    void LoadAd();
    void ShowAd();
    // Ad events: the sound comes back whichever way the ad goes away.
    void OnAdClosed();
    void OnAdFailedToLoad(const std::string& reason);

    // The interstitial ad of this HUD (empty until LoadAd ran); for the ad's owner and tests.
    const std::shared_ptr<InterstitialAd>& interstitial() const { return interstitialad; }

private:
    // The part every navigation button shares: time back to normal, the tap, the log line and
    // the interstitial rule. Returns whether the interstitial chance came up (stamp renewed).
    bool NavigationCommon();
    void RefreshPenaltyText();
    void SetAllAudioSourcesEnabled(bool on);
    void ChangeToScene(const std::string& scene);
    void EndTheGame();

    Ref<GameManager> GM;
    float StartTime = 0;
    std::shared_ptr<InterstitialAd> interstitialad;
    uint64_t closedToken_ = 0;
    uint64_t failedToken_ = 0;
};

}  // namespace ct
