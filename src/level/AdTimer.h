#pragma once
// Refills the rewarded-ad allowance for revives ("revive_ads", at most 5) as network time
// passes, so that changing the phone's clock earns nothing. The first network time obtained
// becomes the refill stamp ("reward_ads_timer") and grants the full allowance.
#include <cstdint>

#include "menu/TimeInternet.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace ct {

class AdTimer : public Component {
public:
    static constexpr int kMaxReviveAds = 5;
    static constexpr float kRefillAfterMinutes = 30;

    static void Register();

    void Start() override;

    // The endless refill routine, one pass a minute or so.
    Routine AddRevivePoints();
    // Network time, for the routine to wait for: seconds, or -1 when it could not be fetched
    // (WholeSeconds gives the whole seconds the refill counts in).
    NtpAnswer GetInternetTime();
    // One refill judged at network time `now` (whole seconds) against the stored stamp.
    void RefillAt(int64_t now);

private:
    Ref<TimeInternet> net;
};

}  // namespace ct
