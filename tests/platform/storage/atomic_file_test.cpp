/*
 * Checks how files are replaced, read and set aside, using a temporary directory for each test. A
 * write goes to a neighbouring ".tmp" file that is then renamed over the target, so a reader finds
 * either the old bytes or the new ones. Reads tell a file that does not exist from one that exists
 * but cannot be read. A damaged file is moved to a new name, which leaves the old name free.
 */
#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/Log.h"
#include "platform/storage/DamagedFile.h"
#include "support/ScopedTempDir.h"

namespace ct {
namespace {

TEST(AtomicFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    testing::ScopedTempDir dir;
    const std::string path = dir.File("gamedata.gd");
    ASSERT_TRUE(AtomicFile::Write(path, std::string("first version, longer than the second")));
    // The first text is longer, so any remainder of it would show. The explicit length, 6 + 1 + 5
    // = 12, carries the zero byte into the string, which a plain literal would end at.
    ASSERT_TRUE(AtomicFile::Write(path, std::string("second\0bytes", 12)));
    EXPECT_EQ(dir.ReadFile("gamedata.gd"), std::string("second\0bytes", 12));
    EXPECT_FALSE(dir.Exists("gamedata.gd.tmp"));
    EXPECT_EQ(AtomicFile::Read(path), std::string("second\0bytes", 12));
}

TEST(AtomicFileTest, CrashBeforeRenameLeavesTheOldFileWhole) {
    testing::ScopedTempDir dir;
    const std::string path = dir.File("gamedata.gd");
    ASSERT_TRUE(AtomicFile::Write(path, "old"));
    // The switch is static and would make later writes fail too. The check after it is an EXPECT,
    // which lets the test go on to turn it off again.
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
    // The capture ends before the first ASSERT, so an early return cannot leave it running.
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
    // The result is an empty optional, and the error text is filled in because a pointer was
    // passed. Other callers leave that argument out.
    EXPECT_FALSE(AtomicFile::Read(dir.File("none"), &error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST(AtomicFileTest, OnlyAFileThatIsNotThereIsMissing) {
    // A first start is only "no such file"; everything else may hide the player's data.
    using Outcome = AtomicFile::ReadResult::Outcome;
    testing::ScopedTempDir dir;
    dir.WriteFile("plain", "bytes");
    std::filesystem::create_directory(dir.File("folder"));
    // The link's target is relative and names the link itself, so following it goes round until
    // the system gives up.
    std::filesystem::create_symlink("loop", dir.File("loop"));
    dir.WriteFile("locked", "secret");
    std::filesystem::permissions(dir.File("locked"), std::filesystem::perms::none);
    const bool root = ::geteuid() == 0;  // root reads a file of mode 000 all the same
    struct Case {
        const char* name;
        Outcome outcome;
        const char* error;
    } cases[] = {
        {"plain", Outcome::Read, ""},
        {"none", Outcome::Missing, "No such file or directory"},
        {"folder", Outcome::Unreadable, "Is a directory"},
        {"loop", Outcome::Unreadable, "Too many levels of symbolic links"},
        {"locked", root ? Outcome::Read : Outcome::Unreadable, root ? "" : "Permission denied"},
    };
    for (const Case& c : cases) {
        AtomicFile::ReadResult read = AtomicFile::ReadWhole(dir.File(c.name));
        EXPECT_EQ(read.outcome, c.outcome) << c.name;
        EXPECT_EQ(read.error, c.error) << c.name;
        // Bytes may be present only after a successful read. The check relies on the readable
        // files not being empty.
        EXPECT_EQ(read.bytes.empty(), c.outcome != Outcome::Read) << c.name;
    }
}

TEST(DamagedFileTest, EachFileKeptAsideGetsANameOfItsOwn) {
    testing::ScopedTempDir dir;
    std::vector<std::string> kept;
    // Writing the same name again works because the round before moved that file away.
    for (const char* content : {"first", "second", "third"}) {
        dir.WriteFile("gamedata.gd", content);
        std::string error;
        std::optional<std::string> aside = DamagedFile::KeepAside(dir.File("gamedata.gd"), error);
        ASSERT_TRUE(aside) << error;
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix. What follows it is left open.
        EXPECT_EQ(aside->rfind(dir.File("gamedata.gd.damaged-"), 0), 0u) << *aside;
        EXPECT_FALSE(dir.Exists("gamedata.gd"));
        kept.push_back(*aside);
    }
    // Within one second the names differ by a counter; every file is still there, whole.
    EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).size(), 3u);
    const char* contents[] = {"first", "second", "third"};
    for (size_t i = 0; i < kept.size(); ++i) {
        std::ifstream in(kept[i]);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, contents[i]);
    }
    // With nothing to move there is no new name, and the reason comes back in the error text.
    std::string error;
    EXPECT_FALSE(DamagedFile::KeepAside(dir.File("gone"), error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace ct
