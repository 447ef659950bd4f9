// What the player's language costs: reading the shipped catalogues at start, one lookup, and
// the menu's texts taking a new language (every text of the real menu scene, shown or hidden).
// A frame without a change pays one comparison per drawn text and one for the whole world.
#include <benchmark/benchmark.h>

#include "app/GameComponents.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/lang/Localization.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace ct;

void LoadCatalogues(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    for (auto _ : state) Localization::Instance().Load();
    state.SetLabel(std::to_string(Localization::Instance().Languages().size()) + " languages");
}
BENCHMARK(LoadCatalogues)->Unit(benchmark::kMillisecond);

void TranslatePlain(benchmark::State& state) {
    Localization& lang = Localization::Instance();
    lang.UseCode("de");
    for (auto _ : state) benchmark::DoNotOptimize(lang.Translate("menu.play"));
}
BENCHMARK(TranslatePlain);

void TranslateWithNumbersAndPlural(benchmark::State& state) {
    Localization& lang = Localization::Instance();
    lang.UseCode("fr");
    const std::vector<TextArg> args{1500LL, 20LL};
    const std::vector<TextArg> stars{12LL};
    for (auto _ : state) {
        benchmark::DoNotOptimize(lang.Translate("exchange.confirm", args));
        benchmark::DoNotOptimize(lang.Translate("card.needs_stars", stars));
    }
}
BENCHMARK(TranslateWithNumbersAndPlural);

// The menu scene as shipped, its texts switched between two languages.
void MenuTakesANewLanguage(benchmark::State& state, bool change) {
    Log::SetEchoToStderr(false);
    RegisterAllComponents();
    World world;
    SceneManager::Of(world).LoadSceneNow("menu");
    world.RunFrame(1.0 / 60);
    Localization& lang = Localization::Instance();
    size_t texts = 0;
    std::vector<GameObject*> stack(world.roots().begin(), world.roots().end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        texts += o->GetComponent<Text>() != nullptr;
        stack.insert(stack.end(), o->children().begin(), o->children().end());
    }
    bool german = false;
    for (auto _ : state) {
        if (change) lang.UseCode((german = !german) ? "de" : "en");
        UiSystem::RefreshTexts(world);
    }
    state.SetLabel(std::to_string(texts) + " texts");
}
BENCHMARK_CAPTURE(MenuTakesANewLanguage, change, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuTakesANewLanguage, no_change, false);

}  // namespace

BENCHMARK_MAIN();
