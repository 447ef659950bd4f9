#pragma once
// A game manager on its own scene object, with the data directory and the preferences store
// pointed at a fresh temporary directory and the log captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/GameManager.h"
#include "game/SaveFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileWriteQueue.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDataFixture.h"
#include "support/TempAssets.h"

namespace ct::test {

class GameManagerFixture : public ScratchDataFixture {
protected:

    // A fresh game manager; its creation step runs here.
    GameManager* MakeManager(const std::string& objectName = "GameManager") {
        return world.CreateObject(objectName)->AddComponent<GameManager>();
    }

    std::string SavePath() const { return (data.path() / SaveFile::kFileName).string(); }
    // The save as the game reads it back: after every write still on the storage lane.
    SaveFile::ReadResult Saved() const { return SaveFile::Read(SavePath()); }
    // Both after the writes still on the storage lane, so a test's own bytes are never
    // overwritten by an older save landing late, and what it reads is the last save made.
    std::string ReadBytes(const std::string& path) const {
        FileWriteQueue::Drain();
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const std::string& path, const std::string& bytes) const {
        FileWriteQueue::Drain();
        std::ofstream(path, std::ios::binary) << bytes;
    }
    int CountLogLines(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : Log::Captured()) n += line.find(fragment) != std::string::npos;
        return n;
    }

    World world;
};

}  // namespace ct::test
