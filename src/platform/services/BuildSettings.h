#pragma once
// The settings of the build: advertising identifiers, the network-time server and the two links
// the game opens. Each has a default here and can be overridden from the environment, so a
// test run or a store build changes them without touching code. None of them is a secret.
#include <functional>
#include <string>

namespace ct {

struct BuildSettings {
    std::string adAppId = "crosstown-local-app";
    std::string interstitialAdUnit = "crosstown-local-interstitial";
    std::string rewardedAdUnit = "crosstown-local-rewarded";
    std::string ntpHost = "pool.ntp.org";
    int ntpPort = 123;
    std::string storePageUrl = "https://crosstown.example.com/store";
    std::string privacyPolicyUrl = "https://crosstown.example.com/privacy";

    // Reads a variable; returns nullptr when it is not set. Tests pass their own table.
    using EnvLookup = std::function<const char*(const char*)>;

    // The defaults, each replaced by its environment variable when that is set and not empty:
    // CROSSTOWN_AD_APP_ID, CROSSTOWN_INTERSTITIAL_AD_UNIT, CROSSTOWN_REWARDED_AD_UNIT,
    // CROSSTOWN_NTP_HOST, CROSSTOWN_NTP_PORT (1..65535, otherwise logged and ignored),
    // CROSSTOWN_STORE_URL, CROSSTOWN_PRIVACY_URL.
    static BuildSettings FromEnvironment(const EnvLookup& env);

    // The process-wide settings, read from the real environment on first use.
    static const BuildSettings& Current();
};

}  // namespace ct
