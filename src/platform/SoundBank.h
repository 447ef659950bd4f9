#pragma once
// Every sound of the game by name. Clips are synthesised on first request and kept for
// the life of the process, so the pointers handed out never dangle.
// Safe to call from any thread (a loader thread may warm the bank up).
#include <string>
#include <string_view>
#include <vector>

namespace ct {

class AudioClip;

class SoundBank {
public:
    // A sound effect ("tap1" … "victory", and "not_allowed", which exists but the game
    // never plays) or a song by its name; nullptr for any other name, "" included.
    static const AudioClip* Get(std::string_view name);
    // The sound effects' names.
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
