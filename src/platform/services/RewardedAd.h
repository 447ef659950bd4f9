#pragma once
// A video the player chooses to watch for a reward. The reward (OnUserEarnedReward) comes only
// when the countdown has run to its end; closing earlier forfeits it.
#include <memory>
#include <string>

#include "platform/services/Ad.h"

namespace ct {

class RewardedAd final : public Ad {
public:
    static std::shared_ptr<RewardedAd> Create(std::string unitId, AdService& service);
    static std::shared_ptr<RewardedAd> Create(std::string unitId);  // the process-wide service

    AdEvent<int, const std::string&> OnUserEarnedReward;  // amount, type

private:
    RewardedAd(std::string unitId, AdService& service);
};

}  // namespace ct
