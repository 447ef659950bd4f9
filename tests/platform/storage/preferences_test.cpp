/*
 * Checks a key-value store that lives in prefs.json by driving it against a temporary directory
 * and reading the result back through a second store. Reopened() builds that second store, so it
 * knows only what was saved, and the raw file or the captured log is examined where the getters
 * could not tell the difference. Save() hands its write to a storage lane, so a test that needs a
 * write finished, or failed, at a certain point calls FileWriteQueue::Drain() there. Log capture
 * and the simulated crash are switched by static calls, so the test that turns one on also turns
 * it off.
 */
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileWriteQueue.h"
#include "support/ScopedTempDir.h"

namespace ct {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // What the next start of the game would see.
    std::unique_ptr<Preferences> Reopened() {
        auto prefs = std::make_unique<Preferences>(dir.Path());
        // Recorded with EXPECT because ASSERT returns without a value, which does not compile in a
        // function that returns something.
        EXPECT_TRUE(prefs->Load());
        return prefs;
    }
    // GoogleTest builds a new fixture object for each test, so no test finds a prefs.json left by
    // another.
    testing::ScopedTempDir dir;
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndLoadWithTheirTypes) {
    Preferences prefs(dir.Path());
    prefs.SetInt("sound", 1);
    prefs.SetInt("show_final_message", -1);
    prefs.SetFloat("video_ads_timer", 1.0f);  // a whole float stays a float
    prefs.SetFloat("ratio", 0.1f);
    // 3900000000 is above 2147483647, the largest 32-bit signed integer, so it travels as text and
    // must come back digit for digit.
    prefs.SetString("reward_ads_timer", "3900000000");
    prefs.SetString("lang", "");
    ASSERT_TRUE(prefs.Save());

    auto loaded = Reopened();
    EXPECT_EQ(loaded->GetInt("sound"), 1);
    EXPECT_EQ(loaded->GetInt("show_final_message"), -1);
    EXPECT_EQ(loaded->GetFloat("video_ads_timer"), 1.0f);
    EXPECT_EQ(loaded->GetInt("video_ads_timer"), 0) << "a float key must not read as an int";
    // Compared exactly: the file has to carry enough digits to give back the same float, not one
    // close to it.
    EXPECT_EQ(loaded->GetFloat("ratio"), 0.1f);
    EXPECT_EQ(loaded->GetString("reward_ads_timer"), "3900000000");
    // GetString() gives an empty string for a missing key too, so only HasKey() can show that the
    // empty value was stored.
    EXPECT_TRUE(loaded->HasKey("lang"));

    // Looks at the JSON itself: 1 and 1.0 must be written differently, so that the type is kept in
    // the file.
    auto json = nlohmann::json::parse(dir.ReadFile("prefs.json"));
    EXPECT_TRUE(json["sound"].is_number_integer());
    EXPECT_TRUE(json["video_ads_timer"].is_number_float());
}

TEST_F(PreferencesTest, MissingKeysAndOtherTypesReadAsZero) {
    // Built without a directory, as this test works on values in memory and neither loads nor
    // saves.
    Preferences prefs;
    prefs.SetInt("Sound", 1);
    prefs.SetString("count", "5");
    EXPECT_FALSE(prefs.HasKey("sound")) << "keys are case-sensitive";
    EXPECT_EQ(prefs.GetInt("sound"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_EQ(prefs.GetInt("count"), 0);
    EXPECT_EQ(prefs.GetFloat("Sound"), 0.0f);
    EXPECT_EQ(prefs.GetString("Sound"), "");
    // A default passed by the caller takes the place of zero when the key is missing.
    EXPECT_EQ(prefs.GetInt("missing", 5), 5);
    prefs.SetFloat("Sound", 2.5f);  // a Set of another type replaces the value
    EXPECT_EQ(prefs.GetInt("Sound"), 0);
    EXPECT_EQ(prefs.GetFloat("Sound"), 2.5f);
}

TEST_F(PreferencesTest, ChangesReachTheDiskOnlyAtSave) {
    Preferences prefs(dir.Path());
    prefs.SetInt("rate_game", 1);
    EXPECT_FALSE(dir.Exists("prefs.json"));
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("rate_game", 2);
    prefs.SetInt("music", 0);
    // Memory already holds 2 here, but the file still has the 1 of the last save. No Drain() comes
    // between Save() and reopening, so the test relies on a load seeing a write that was queued
    // just before it.
    EXPECT_EQ(Reopened()->GetInt("rate_game"), 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Reopened()->GetInt("rate_game"), 2);

    // The save above wrote "music", so its absence after the next save can only come from
    // DeleteKey().
    prefs.DeleteKey("music");
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(Reopened()->HasKey("music"));
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(Reopened()->HasKey("rate_game"));
}

TEST_F(PreferencesTest, CrashDuringSaveKeepsTheOldValues) {
    Preferences prefs(dir.Path());
    prefs.SetInt("current_day", 3);
    ASSERT_TRUE(prefs.Save());
    FileWriteQueue::Drain();  // on the disk (else the newer save would replace it on the lane)

    prefs.SetInt("current_day", 4);
    // The switch has to be on before the write is queued and stay on until Drain() returns,
    // because the rename is attempted on the lane and not inside Save().
    AtomicFile::SimulateCrashBeforeRename(true);
    EXPECT_TRUE(prefs.Save()) << "on its way to the storage lane";
    FileWriteQueue::Drain();  // the write dies on the lane, before its rename
    AtomicFile::SimulateCrashBeforeRename(false);
    // The leftover temporary file shows that the write got as far as its content and stopped short
    // of replacing prefs.json.
    ASSERT_TRUE(dir.Exists("prefs.json.tmp"));
    EXPECT_TRUE(prefs.IsDirty()) << "the failed write gave the changes back";
    EXPECT_EQ(Reopened()->GetInt("current_day"), 3);

    // A half-written temporary file from a crash is ignored too.
    dir.WriteFile("prefs.json.tmp", "{\"current_day\": 9");
    // Taking the temporary file into account would give 9 or a parse failure; 3 means that
    // prefs.json alone was read.
    EXPECT_EQ(Reopened()->GetInt("current_day"), 3);

    // The failed save left the store dirty, so the next one writes the value after all.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Reopened()->GetInt("current_day"), 4);
}

TEST_F(PreferencesTest, CorruptFilesAreLoggedEachKeptAsideAndTheStoreStartsEmpty) {
    // Two damaged files in a row: the second is kept beside the first, never over it.
    std::vector<std::string> kept;
    // The first text is JSON cut off in the middle; the second is valid JSON but an array, where
    // the store needs an object.
    for (const std::string corrupt : {"{\"sound\": 1, \"music\"", "[1, 2]"}) {
        dir.WriteFile("prefs.json", corrupt);
        Preferences prefs(dir.Path());
        // Set before loading to show that a failed load also clears what was in memory.
        prefs.SetInt("stale", 1);
        Log::StartCapture();
        EXPECT_FALSE(prefs.Load());
        auto lines = Log::StopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("corrupt"), std::string::npos) << lines[0];
        EXPECT_FALSE(prefs.HasKey("sound"));
        EXPECT_FALSE(prefs.HasKey("stale"));
        EXPECT_EQ(prefs.loadProblem(), Preferences::LoadProblem::KeptAside);
        const std::string aside = prefs.keptAsidePath();
        EXPECT_NE(lines[0].find(aside), std::string::npos) << lines[0];
        kept.push_back(aside);

        // After the damaged file is set aside the store can be saved again, unlike one whose file
        // was unreadable.
        prefs.SetInt("sound", 0);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Reopened()->GetInt("sound"), 0);
        EXPECT_EQ(Reopened()->loadProblem(), Preferences::LoadProblem::None);
    }
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0], kept[1]);
    // Read after both rounds, so a second copy written over the first would show up here as "[1,
    // 2]".
    std::ifstream first(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "{\"sound\": 1, \"music\"");
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // A directory in its place reads as "Is a directory" whoever runs the test.
    std::filesystem::create_directory(dir.File("prefs.json"));
    // Gives the test something to find again at the end, should a save have replaced or emptied
    // the directory.
    dir.WriteFile("prefs.json/inside", "kept");
    Preferences prefs(dir.Path());
    Log::StartCapture();
    EXPECT_FALSE(prefs.Load());
    EXPECT_EQ(prefs.loadProblem(), Preferences::LoadProblem::Unreadable);
    prefs.SetInt("sound", 0);
    // Save() refuses as long as the failed read stands, since it cannot know what it would
    // replace. The second call checks that the refusal is not logged again.
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save());
    auto lines = Log::StopCapture();
    ASSERT_EQ(lines.size(), 2u) << "the read failure, then one refusal to save";
    EXPECT_NE(lines[0].find("Is a directory"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("not saved"), std::string::npos) << lines[1];
    // The default of 1 differs from the stored 0, so a lost value would be noticed.
    EXPECT_EQ(prefs.GetInt("sound", 1), 0) << "the game plays on with the values in memory";
    EXPECT_EQ(dir.ReadFile("prefs.json/inside"), "kept");
    EXPECT_FALSE(dir.Exists("prefs.json.tmp"));
}

TEST_F(PreferencesTest, UnusableEntriesAreSkippedAndTheRestLoads) {
    // A float beyond a float's range is no float (and converting it would be undefined); a
    // key with a line break stays on one log line.
    dir.WriteFile("prefs.json",
                  R"({"sound": 1, "big": 4294967296, "flag": true, "list": [1], "lang": "de", "huge": 1e300, "a\nb": null})");
    Preferences prefs(dir.Path());
    Log::StartCapture();
    EXPECT_TRUE(prefs.Load());
    auto lines = Log::StopCapture();
    // One line each for "big", "flag", "list", "huge" and the key with the line break; "sound" and
    // "lang" load. Skipped entries do not make Load() fail.
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("'a\\nb'") != std::string::npos; }))
        << "the key is shown escaped";
    EXPECT_FALSE(prefs.HasKey("huge"));
    EXPECT_EQ(prefs.GetInt("sound"), 1);
    EXPECT_EQ(prefs.GetString("lang"), "de");
    // 4294967296 is 2 to the power of 32 and would wrap to 0 in a 32-bit integer, so the entry is
    // dropped rather than cut down.
    EXPECT_FALSE(prefs.HasKey("big"));
    EXPECT_FALSE(prefs.HasKey("flag"));
}

}  // namespace
}  // namespace ct
