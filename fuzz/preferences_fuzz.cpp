// The preferences reader takes whatever text is in prefs.json: it loads what it can use and
// skips the rest, and the store it makes can be read and written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ct;
    static const bool quiet = (Log::SetEchoToStderr(false), true);
    (void)quiet;
    Preferences prefs;  // in memory only: nothing reaches the disk
    prefs.LoadFromText(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* key : {"sound", "music", "video_ads_timer", "lang", "daily_rewards_check"}) {
        (void)prefs.GetInt(key);
        (void)prefs.GetFloat(key);
        (void)prefs.GetString(key);
    }
    prefs.SetInt("sound", 1);
    if (!prefs.Save()) std::abort();
    return 0;
}
