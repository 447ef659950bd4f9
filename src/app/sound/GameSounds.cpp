/*
 * Gives the sound bank a render callback for each effect and song name, once per run.
 */
#include "app/sound/GameSounds.h"

#include "app/sound/SongBook.h"
#include "app/sound/SoundEffects.h"
#include "platform/audio/SoundBank.h"

namespace ct {

void RegisterGameSounds() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const std::string& name : SoundEffects::Names())
        SoundBank::AddSound(name, [name] { return SoundEffects::Render(name); });
    int index = 0;
    for (const std::string& name : SongBook::Names()) {
        // The index is captured by value, so each callback keeps its own song's position in
        // Names() while the loop counts on.
        SoundBank::AddSong(name, [index] { return SongBook::Render(index); });
        ++index;
    }
}

}  // namespace ct
