#include "level/AdTimer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "menu/TimeInternet.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/Preferences.h"

namespace ct {

namespace {
constexpr const char* kAdsKey = "revive_ads";
constexpr const char* kStampKey = "reward_ads_timer";
constexpr int64_t kHalfHourSeconds = 1800;
}  // namespace

void AdTimer::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<AdTimer>("AdTimer");
}

void AdTimer::Start() {
    if (GameObject* manager = Find("GameManager")) net = Ref<TimeInternet>(manager->GetComponent<TimeInternet>());
    if (!net) LogLine("AdTimer: no TimeInternet on GameManager; revive ads are not refilled");
    StartRoutine(AddRevivePoints());
}

NtpAnswer AdTimer::GetInternetTime() { return net ? net->NtpTime() : NtpAnswer(); }

Routine AdTimer::AddRevivePoints() {
    Preferences& prefs = Preferences::Instance();
    for (;;) {
        if (!prefs.HasKey(kStampKey)) {
            const int64_t first = WholeSeconds(co_await GetInternetTime());
            if (first > 0) {
                prefs.SetString(kStampKey, std::to_string(first));
                prefs.SetInt(kAdsKey, kMaxReviveAds);
                prefs.Save();
                co_await WaitSeconds{300};
            } else {
                co_await WaitSeconds{60};
            }
        }
        const int64_t now = WholeSeconds(co_await GetInternetTime());
        if (now == -1) {
            co_await WaitSeconds{60};
        } else {
            RefillAt(now);
        }
        co_await WaitSeconds{60};
    }
}

void AdTimer::RefillAt(int64_t now) {
    Preferences& prefs = Preferences::Instance();
    if (!prefs.HasKey(kStampKey)) return;
    const std::string text = prefs.GetString(kStampKey);
    int64_t stamp = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stamp);
    if (error != std::errc() || end != text.data() + text.size()) {
        LogLine("reward_ads_timer is not a time: '", text, "'");
        return;
    }
    // The difference first, in whole seconds: network times near 4e9 lose whole minutes in a float.
    const float minutes = static_cast<float>(now - stamp) / 60.0f;
    const int ads = prefs.GetInt(kAdsKey);
    if (!(minutes > kRefillAfterMinutes) || ads > kMaxReviveAds - 1) return;

    // One ad per ten minutes, and the stamp moves half an hour per ad: a long absence pushes the
    // stamp well past now, which holds the next refill back for as long.
    const int64_t n = static_cast<int64_t>(std::floor(minutes / 10.0f));
    LogLine("new_ads found: ", n);
    prefs.SetString(kStampKey, std::to_string(stamp + n * kHalfHourSeconds));
    prefs.SetInt(kAdsKey, static_cast<int>(std::min<int64_t>(kMaxReviveAds, ads + n)));
    prefs.Save();
}

}  // namespace ct
