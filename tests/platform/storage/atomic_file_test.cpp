#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "support/ScopedTempDir.h"

namespace ct {
namespace {

TEST(AtomicFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    testing::ScopedTempDir dir;
    const std::string path = dir.File("gamedata.gd");
    ASSERT_TRUE(AtomicFile::Write(path, std::string("first version, longer than the second")));
    ASSERT_TRUE(AtomicFile::Write(path, std::string("second\0bytes", 12)));
    EXPECT_EQ(dir.ReadFile("gamedata.gd"), std::string("second\0bytes", 12));
    EXPECT_FALSE(dir.Exists("gamedata.gd.tmp"));
    EXPECT_EQ(AtomicFile::Read(path), std::string("second\0bytes", 12));
}

TEST(AtomicFileTest, CrashBeforeRenameLeavesTheOldFileWhole) {
    testing::ScopedTempDir dir;
    const std::string path = dir.File("gamedata.gd");
    ASSERT_TRUE(AtomicFile::Write(path, "old"));
    AtomicFile::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(AtomicFile::Write(path, "new"));
    AtomicFile::SimulateCrashBeforeRename(false);
    EXPECT_EQ(dir.ReadFile("gamedata.gd"), "old");
    // The next write goes over the stray temporary file.
    ASSERT_TRUE(AtomicFile::Write(path, "newer"));
    EXPECT_EQ(dir.ReadFile("gamedata.gd"), "newer");
    EXPECT_FALSE(dir.Exists("gamedata.gd.tmp"));
}

TEST(AtomicFileTest, FailedRenameIsLoggedAndCleansUp) {
    // A directory in the way makes the rename fail, whoever runs the test.
    testing::ScopedTempDir dir;
    std::filesystem::create_directory(dir.File("gamedata.gd"));
    dir.WriteFile("gamedata.gd/keep", "old");
    Log::StartCapture();
    bool written = AtomicFile::Write(dir.File("gamedata.gd"), "new");
    auto lines = Log::StopCapture();
    EXPECT_FALSE(written);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Could not write " + dir.File("gamedata.gd")), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Is a directory"), std::string::npos) << lines[0];
    EXPECT_EQ(dir.ReadFile("gamedata.gd/keep"), "old");
    EXPECT_FALSE(dir.Exists("gamedata.gd.tmp"));
}

TEST(AtomicFileTest, ReadOfAMissingFileSaysWhy) {
    testing::ScopedTempDir dir;
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(dir.File("none"), &error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace ct
