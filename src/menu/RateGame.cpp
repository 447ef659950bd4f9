/*
 * Shows the rating prompt and the end-of-game message according to two stored preferences, and
 * records the player's answer. Start opens whatever is due, ShowRate2 swaps the first step for the
 * second, and the two close methods and Rate write rate_game, of which only the value 1 makes
 * Start ask.
 */
#include "menu/RateGame.h"

#include "level/WarningAnimation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Preferences.h"

namespace ct {

namespace {
void Open(const Ref<GameObject>& popUp) {
    if (!popUp) return;
    popUp->SetActive(true);
    if (auto* anim = popUp->GetComponent<WarningAnimation>()) anim->Open();
}
void Close(const Ref<GameObject>& popUp) {
    if (!popUp) return;
    if (auto* anim = popUp->GetComponent<WarningAnimation>()) anim->Close();
    else popUp->SetActive(false);
}
}  // namespace

void RateGame::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<RateGame>("RateGame")
        .Field("rate_1", &RateGame::rate_1)
        .Field("rate_2", &RateGame::rate_2)
        .Field("finished_message", &RateGame::finished_message)
        .Method("ShowRate2", &RateGame::ShowRate2)
        .Method("CloseRate1", &RateGame::CloseRate1)
        .Method("CloseRate2", &RateGame::CloseRate2)
        .Method("Rate", &RateGame::Rate);
}

void RateGame::Start() {
    Preferences& prefs = Preferences::Instance();
    if (prefs.GetInt("rate_game") == 1) Open(rate_1);
    // Tested apart from the rating, so both pop-ups can open on one visit.
    if (prefs.GetInt("show_final_message") == 1) {
        // Shown once: marked before it opens, so a crash now does not show it again and again.
        prefs.SetInt("show_final_message", -1);
        Open(finished_message);
        prefs.Save();
    }
}

// Writes nothing: rate_game stays 1 until the second step is answered, so leaving the menu here
// brings the prompt back on the next Start.
void RateGame::ShowRate2() {
    Close(rate_1);
    Open(rate_2);
}

void RateGame::CloseRate1() {
    Close(rate_1);
    Preferences::Instance().SetInt("rate_game", 0);
    Preferences::Instance().Save();
}

void RateGame::CloseRate2() {
    Close(rate_2);
    Preferences::Instance().SetInt("rate_game", 0);
    Preferences::Instance().Save();
}

void RateGame::Rate() {
    UrlOpener::OpenUrl(BuildSettings::Current().storePageUrl);
    // 2 keeps a visit to the store distinct from the 0 of a dismissal; Start asks on neither.
    Preferences::Instance().SetInt("rate_game", 2);
    Preferences::Instance().Save();
    Close(rate_2);
}

}  // namespace ct
