/*
 * Starts from the struct's default values and lets one environment variable at a time replace a
 * field. Text goes through one helper and the port through a stricter one. The lookup is passed
 * in, so the real environment and a test's table take the same path.
 */
#include "platform/services/BuildSettings.h"

#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"

namespace ct {
namespace {

void Override(const BuildSettings::EnvLookup& env, const char* name, std::string& value) {
    const char* text = env(name);
    if (text && *text) value = text;
}

void OverridePort(const BuildSettings::EnvLookup& env, const char* name, int& port) {
    const char* text = env(name);
    if (!text || !*text) return;
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    // strtol stops at the first character it can't use, so "123x" is refused for its tail, while
    // "0" and "65536" fail the range, as does a number too big for long. The port keeps its
    // earlier value.
    if (*end != '\0' || parsed < 1 || parsed > 65535) {
        LogLine(name, " is not a port number (1-65535): '", text, "'; using ", port);
        return;
    }
    port = static_cast<int>(parsed);
}

}  // namespace

BuildSettings BuildSettings::FromEnvironment(const EnvLookup& env) {
    BuildSettings settings;
    Override(env, "CROSSTOWN_AD_APP_ID", settings.adAppId);
    Override(env, "CROSSTOWN_INTERSTITIAL_AD_UNIT", settings.interstitialAdUnit);
    Override(env, "CROSSTOWN_REWARDED_AD_UNIT", settings.rewardedAdUnit);
    Override(env, "CROSSTOWN_NTP_HOST", settings.ntpHost);
    OverridePort(env, "CROSSTOWN_NTP_PORT", settings.ntpPort);
    Override(env, "CROSSTOWN_STORE_URL", settings.storePageUrl);
    Override(env, "CROSSTOWN_PRIVACY_URL", settings.privacyPolicyUrl);
    return settings;
}

const BuildSettings& BuildSettings::Current() {
    // Built once, on the first call; later changes to the environment are not seen.
    static const BuildSettings settings =
        FromEnvironment([](const char* name) { return std::getenv(name); });
    return settings;
}

}  // namespace ct
