// The writer of tools/kill_during_write.sh. It first checks the save file and the preferences
// left in DIR by the writer before it (killed at a random moment), with the readers the game
// uses at start-up, and appends "ok" or "broken: why" to DIR/tally.txt; then it rewrites both
// files for ever, each time with one counter in every value, so that a file mixing two writes
// shows as well as a cut one. It saves as the game's frames do: the bytes go to the storage lane
// (FileWriteQueue), a new round every couple of milliseconds, so a kill may land while a write is
// waiting, while one is being written, or while a newer one replaces an older.
//   storage_writer DIR [--check-only]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/SaveFile.h"
#include "platform/core/Log.h"
#include "platform/storage/FileWriteQueue.h"
#include "platform/storage/Preferences.h"

namespace {

using namespace ct;

constexpr int kPreferenceKeys = 24;

std::string Key(int k) { return "key_" + std::to_string(k); }

SaveGameData Record(int counter) {
    SaveGameData d;
    d.player_money = counter;
    d.player_diamonds = counter;
    d.levelData = std::vector<LevelData>(static_cast<size_t>(8 + counter % 17), LevelData{counter % 4, counter, counter});
    d.player_upgrades = std::vector<std::string>(static_cast<size_t>(counter % 9), "upgrade_" + std::to_string(counter));
    d.player_cars = std::vector<std::string>{"car_" + std::to_string(counter)};
    return d;
}

// Why the files are not what one whole write made, or "".
std::string Check(const std::string& dir) {
    SaveFile::ReadResult save = SaveFile::Read(dir + "/" + SaveFile::kFileName);
    if (save.status == SaveFile::Status::Damaged || save.status == SaveFile::Status::Unreadable)
        return "save: " + save.error;
    if (save.status == SaveFile::Status::Loaded && !(save.data == Record(save.data.player_money)))
        return "save: values of two writes";
    Preferences prefs(dir);
    if (!prefs.Load()) return "preferences: not loadable";
    if (prefs.HasKey(Key(0))) {
        const int counter = prefs.GetInt(Key(0));
        for (int k = 0; k < kPreferenceKeys; ++k)
            if (prefs.GetInt(Key(k), -1) != counter) return "preferences: values of two writes";
        if (prefs.GetString("text") != std::string(static_cast<size_t>(counter % 300), 'x'))
            return "preferences: values of two writes";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: storage_writer DIR [--check-only]\n");
        return 2;
    }
    const std::string dir = argv[1];
    Log::SetEchoToStderr(false);
    const std::string problem = Check(dir);
    std::ofstream(dir + "/tally.txt", std::ios::app) << (problem.empty() ? "ok" : "broken: " + problem) << "\n";
    if (argc > 2) return problem.empty() ? 0 : 1;

    Preferences prefs(dir);
    prefs.Load();
    for (int counter = 1;; ++counter) {
        FileWriteQueue::Post(dir + "/" + SaveFile::kFileName, SaveFile::Encode(Record(counter)));
        for (int k = 0; k < kPreferenceKeys; ++k) prefs.SetInt(Key(k), counter);
        prefs.SetString("text", std::string(static_cast<size_t>(counter % 300), 'x'));
        prefs.Save();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
