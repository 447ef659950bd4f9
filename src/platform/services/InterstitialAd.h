#pragma once
// A full-screen ad between two screens. The stand-in shows it for a countdown after which the
// player may close it.
#include <memory>
#include <string>

#include "platform/services/Ad.h"

namespace ct {

class InterstitialAd final : public Ad {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string unitId, AdService& service);
    static std::shared_ptr<InterstitialAd> Create(std::string unitId);  // the process-wide service

private:
    InterstitialAd(std::string unitId, AdService& service);
};

}  // namespace ct
