#pragma once
// Opens web links (the store page, the privacy policy) in the player's browser through SDL,
// which starts the system's opener directly, without a shell. Only http and https links are
// opened: a link could come from a setting or a file, and must not be able to start whatever
// other handler the system has registered (file:, custom schemes ...). In the browser a link
// opens in a new tab.
#include <string>
#include <vector>

namespace ct {

class UrlOpener {
public:
    // Opens url when it is a well-formed http(s) link; otherwise logs why not and returns false.
    static bool OpenUrl(const std::string& url);

    // An http:// or https:// link with a host and no spaces or control characters.
    static bool IsWebUrl(const std::string& url);

    // Tests and headless runs: when on, accepted links are recorded instead of opened.
    static void SetRecording(bool on);
    static std::vector<std::string> TakeRecorded();
};

}  // namespace ct
