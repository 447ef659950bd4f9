/*
 * Creates rewarded ads, handing them out only as shared pointers and tagging the base class with
 * their kind.
 */
#include "platform/services/RewardedAd.h"

#include "platform/services/AdService.h"

namespace ct {

RewardedAd::RewardedAd(std::string unitId, AdService& service)
    : Ad(Kind::Rewarded, std::move(unitId), service) {}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string unitId, AdService& service) {
    // Plain new, because std::make_shared could not reach the private constructor.
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId), service));
}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string unitId) {
    return Create(std::move(unitId), AdService::Instance());
}

}  // namespace ct
