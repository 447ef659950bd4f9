#include "level/AdTimer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "menu/TimeCheck.h"
#include "menu/TimeInternet.h"
#include "platform/core/Escape.h"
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
        // A stamp that is no time (or one out of range) counts as none: a fresh one is taken.
        if (!TimeCheck::ParseStored(prefs.GetString(kStampKey))) {
            const int64_t first = WholeSeconds(co_await GetInternetTime());
            if (first > 0) {
                TimeCheck::AgreesWithPrevious(first);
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
    const bool confirmed = TimeCheck::AgreesWithPrevious(now);
    const std::optional<int64_t> stored = TimeCheck::ParseStored(prefs.GetString(kStampKey));
    if (!stored) {
        LogLine("reward_ads_timer is not a time: '", EscapedForLine(prefs.GetString(kStampKey)), "'");
        return;
    }
    const int64_t stamp = *stored;
    if (now < 0 || now > TimeCheck::kLatestStored) return;
    // One reply far ahead would grant the whole allowance and push the stamp further still:
    // such a reading counts only when another reading agrees with it.
    if (TimeCheck::Judge(now, stamp) == TimeCheck::Verdict::Far && !confirmed) {
        LogLine("reward_ads_timer: network time is far after the stamp; waiting for another reading");
        return;
    }
    // The difference first, in whole seconds: network times near 4e9 lose whole minutes in a float.
    const float minutes = static_cast<float>(now - stamp) / 60.0f;
    // A count from the file outside 0 .. 5 was never written by the game.
    const int ads = std::clamp(prefs.GetInt(kAdsKey), 0, kMaxReviveAds);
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
