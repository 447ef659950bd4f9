#pragma once
// Every sound of the game by name. The game hands in a recipe per sound effect and per song
// at start-up; clips are synthesised once, on first request or ahead of it on the sound lane,
// and kept for the life of the process, so the pointers handed out never dangle. Safe to call
// from any thread; recipes are added before anything asks for a clip.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace ct {

class AudioClip;

class SoundBank {
public:
    using Recipe = std::function<SampleBuffer()>;
    // A name added twice keeps its first recipe.
    static void AddSound(std::string name, Recipe recipe);
    static void AddSong(std::string name, Recipe recipe);

    // A sound effect or a song by its name, synthesised here if need be (a song takes a fifth
    // of a second); nullptr for any other name, "" included.
    static const AudioClip* Get(std::string_view name);
    // The clip if it is made already, else nullptr; never waits.
    static const AudioClip* GetIfMade(std::string_view name);
    static bool Knows(std::string_view name);
    // Synthesises the clip on the sound lane (`urgent`: before what waits there already), then
    // tells the listener. Nothing happens for a clip that is made or an unknown name.
    static void MakeInBackground(std::string_view name, bool urgent = false);
    // Every sound effect, then every song, on the sound lane (a window at start-up).
    static void MakeAllInBackground();
    // Called on the sound lane's thread once a clip made in the background is ready.
    static void SetMadeListener(std::function<void(const std::string& name, const AudioClip& clip)> listener);
    // The sound effects' names, in the order they were added.
    static const std::vector<std::string>& ClipNames();

    // The background songs.
    static int SongCount();
    static const std::vector<std::string>& SongNames();
    // nullptr for an index out of range.
    static const AudioClip* Song(int index);

    // Renders whatever is not made yet, here.
    static void RenderAll();
};

}  // namespace ct
