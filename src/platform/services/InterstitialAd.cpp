/*
 * Creates interstitial ads, handing them out only as shared pointers and tagging the base class
 * with their kind.
 */
#include "platform/services/InterstitialAd.h"

#include "platform/services/AdService.h"

namespace ct {

InterstitialAd::InterstitialAd(std::string unitId, AdService& service)
    : Ad(Kind::Interstitial, std::move(unitId), service) {}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId, AdService& service) {
    // The constructor is private, which std::make_shared could not call, hence the plain new.
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId), service));
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId) {
    return Create(std::move(unitId), AdService::Instance());
}

}  // namespace ct
