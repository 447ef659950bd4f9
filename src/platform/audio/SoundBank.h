#pragma once
// Every sound of the game by name. The game hands in a recipe per sound effect and per song
// at start-up; clips are synthesised on first request and kept for the life of the process,
// so the pointers handed out never dangle. Safe to call from any thread (a loader thread may
// warm the bank up); recipes are added before anything asks for a clip.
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

    // A sound effect or a song by its name; nullptr for any other name, "" included.
    static const AudioClip* Get(std::string_view name);
    // The sound effects' names, in the order they were added.
    static const std::vector<std::string>& ClipNames();

    // The background songs.
    static int SongCount();
    static const std::vector<std::string>& SongNames();
    // nullptr for an index out of range.
    static const AudioClip* Song(int index);

    // Renders whatever is not made yet (for a loading screen or a worker thread).
    static void RenderAll();
};

}  // namespace ct
