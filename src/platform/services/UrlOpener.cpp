/*
 * Checks a link, then either records it or hands it to the system or the page. The recording
 * switch and list form one process-wide state under a mutex. The check comes first in both modes,
 * so a recorded list holds only links that would have been passed on.
 */
#include "platform/services/UrlOpener.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>

#include "platform/core/Log.h"

namespace ct {
namespace {

struct RecorderState {
    std::mutex mutex;
    bool recording = false;
    std::vector<std::string> recorded;
};
RecorderState& Recorder() {
    static RecorderState state;
    return state;
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char c) {
        return p == std::tolower(static_cast<unsigned char>(c));
    });
}

}  // namespace

bool UrlOpener::IsWebUrl(const std::string& url) {
    size_t hostStart;
    if (StartsWithNoCase(url, "https://")) hostStart = 8;
    else if (StartsWithNoCase(url, "http://")) hostStart = 7;
    else return false;
    // Unsigned, so that bytes from 0x80 up (UTF-8 text) are not taken for negative values and
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = url.size();
    return hostEnd > hostStart;
}

bool UrlOpener::OpenUrl(const std::string& url) {
    if (!IsWebUrl(url)) {
        LogLine("Refusing to open '", url, "': only http and https links are opened");
        return false;
    }
    {
        RecorderState& state = Recorder();
        // The lock ends with this block, so it is not held while the browser is being started.
        std::lock_guard lock(state.mutex);
        if (state.recording) {
            state.recorded.push_back(url);
            return true;
        }
    }
#ifdef __EMSCRIPTEN__
    // A new tab, which gets no hold on the game's page (noopener) and is not told where the
    // player came from. The page can not tell whether a blocker stopped it.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
#else
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogLine("Could not open ", url, ": ", SDL_GetError());
        return false;
    }
#endif
    return true;
}

void UrlOpener::SetRecording(bool on) {
    RecorderState& state = Recorder();
    std::lock_guard lock(state.mutex);
    // Switching off keeps the links already recorded until TakeRecorded collects them.
    state.recording = on;
}

std::vector<std::string> UrlOpener::TakeRecorded() {
    RecorderState& state = Recorder();
    std::lock_guard lock(state.mutex);
    // Hands over the list and leaves an empty one, so each link is returned once.
    return std::exchange(state.recorded, {});
}

}  // namespace ct
