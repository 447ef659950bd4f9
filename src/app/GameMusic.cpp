/*
 * Picks one clip in Start, from the authored list or else the sound bank, and sets it looping. A
 * missing source or an empty choice is logged and leaves the scene without music.
 */
#include "app/GameMusic.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/Preferences.h"

namespace ct {

void GameMusic::Register() {
    ComponentRegistry::Instance().Add<GameMusic>("GameMusic").Field("songs", &GameMusic::songs);
}

void GameMusic::Start() {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        LogLine("GameMusic on ", gameObject().Path(), ": no sound source to play on");
        return;
    }
    const std::vector<std::string>& choices = songs.empty() ? SoundBank::SongNames() : songs;
    if (choices.empty()) {
        LogLine("GameMusic on ", gameObject().Path(), ": no songs to play");
        return;
    }
    // Relies on Range leaving out its upper bound: with three songs the index must be 0, 1 or 2.
    source->clip = choices[static_cast<size_t>(Random::Range(0, static_cast<int>(choices.size())))];
    source->loop = true;
    // Silenced before it starts, so not even the first moment of the song is heard.
    if (Preferences::Instance().GetInt("music") == 0) source->SetVolume(0);
    source->Play();
}

}  // namespace ct
