#pragma once
// The scene's sound effects, played by name ("tap2", "bad1" ...) on the "AudioManager" object.
// Each name plays the clip of the field of the same name; callers never pick clips themselves,
// so an authored scene can swap a sound without touching the code that plays it.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace ct {

class AudioManager : public Component {
public:
    // Authored clips, by clip name. Every field names the sound it plays by default.
    std::string tap1 = "tap1";
    std::string tap2 = "tap2";
    std::string tap3 = "tap3";
    std::string error = "error";
    std::string success = "success";
    std::string not_allowed = "not_allowed";  // kept for the scenes' data; no name plays it
    std::string wind_opened = "wind_opened";
    std::string wind_closed = "wind_closed";
    std::string bonus = "bonus";
    std::string bad1 = "bad1";
    std::string bad2 = "bad2";
    std::string ticking = "ticking";
    std::string victory = "victory";

    static void Register();

    void Awake() override;

    // One playback on the manager's own source; playbacks overlap, nothing is interrupted.
    void PlayAudio(const std::string& audio);
    void PlayAudio(const std::string& audio, float volume);
    // The same on another source (the exit area plays its bonus on its own source).
    void PlayAudio(const std::string& audio, float volume, AudioSource& target);

private:
    // The clip a sound name plays, or nullptr for a name that plays nothing.
    const std::string* ClipFor(const std::string& audio) const;

    Ref<AudioSource> source;
};

}  // namespace ct
