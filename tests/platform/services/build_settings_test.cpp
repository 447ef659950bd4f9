/*
 * Reads build settings through a lookup function instead of the real environment, so a test
 * decides which variables exist. A value that is absent, empty or unusable has to leave the
 * default in place.
 */
#include "platform/services/BuildSettings.h"

#include <gtest/gtest.h>

#include <map>

namespace ct {
namespace {

// The lookup owns the map, and the pointers it returns point into that map, so they are good only
// while the lookup lives. An unset name gives null, which differs from a variable set to "".
BuildSettings::EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(BuildSettingsTest, EnvironmentOverridesTheDefaults) {
    BuildSettings defaults = BuildSettings::FromEnvironment(Env({}));
    EXPECT_EQ(defaults.ntpHost, "pool.ntp.org");
    EXPECT_EQ(defaults.ntpPort, 123);
    EXPECT_FALSE(defaults.interstitialAdUnit.empty());
    EXPECT_EQ(defaults.privacyPolicyUrl.rfind("https://", 0), 0u);

    BuildSettings set = BuildSettings::FromEnvironment(Env({{"CROSSTOWN_NTP_HOST", "127.0.0.1"},
                                                            {"CROSSTOWN_NTP_PORT", "12345"},
                                                            {"CROSSTOWN_REWARDED_AD_UNIT", "r"},
                                                            {"CROSSTOWN_STORE_URL", ""}}));
    EXPECT_EQ(set.ntpHost, "127.0.0.1");
    EXPECT_EQ(set.ntpPort, 12345);
    EXPECT_EQ(set.rewardedAdUnit, "r");
    EXPECT_EQ(set.storePageUrl, defaults.storePageUrl) << "an empty variable keeps the default";
}

// 0 and 65536 lie just outside the range 1 to 65535, and "12x" must be refused whole, not read as
// 12.
TEST(BuildSettingsTest, BadPortKeepsTheDefault) {
    for (const char* bad : {"0", "65536", "12x", "-1", "port"})
        EXPECT_EQ(BuildSettings::FromEnvironment(Env({{"CROSSTOWN_NTP_PORT", bad}})).ntpPort, 123) << bad;
}

}  // namespace
}  // namespace ct
