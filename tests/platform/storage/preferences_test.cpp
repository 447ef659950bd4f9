#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/ScopedTempDir.h"

namespace ct {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // What the next start of the game would see.
    std::unique_ptr<Preferences> Reopened() {
        auto prefs = std::make_unique<Preferences>(dir.Path());
        EXPECT_TRUE(prefs->Load());
        return prefs;
    }
    testing::ScopedTempDir dir;
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndLoadWithTheirTypes) {
    Preferences prefs(dir.Path());
    prefs.SetInt("sound", 1);
    prefs.SetInt("show_final_message", -1);
    prefs.SetFloat("video_ads_timer", 1.0f);  // a whole float stays a float
    prefs.SetFloat("ratio", 0.1f);
    prefs.SetString("reward_ads_timer", "3900000000");
    prefs.SetString("lang", "");
    ASSERT_TRUE(prefs.Save());

    auto loaded = Reopened();
    EXPECT_EQ(loaded->GetInt("sound"), 1);
    EXPECT_EQ(loaded->GetInt("show_final_message"), -1);
    EXPECT_EQ(loaded->GetFloat("video_ads_timer"), 1.0f);
    EXPECT_EQ(loaded->GetInt("video_ads_timer"), 0) << "a float key must not read as an int";
    EXPECT_EQ(loaded->GetFloat("ratio"), 0.1f);
    EXPECT_EQ(loaded->GetString("reward_ads_timer"), "3900000000");
    EXPECT_TRUE(loaded->HasKey("lang"));

    auto json = nlohmann::json::parse(dir.ReadFile("prefs.json"));
    EXPECT_TRUE(json["sound"].is_number_integer());
    EXPECT_TRUE(json["video_ads_timer"].is_number_float());
}

TEST_F(PreferencesTest, MissingKeysAndOtherTypesReadAsZero) {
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
    EXPECT_EQ(Reopened()->GetInt("rate_game"), 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Reopened()->GetInt("rate_game"), 2);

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

    prefs.SetInt("current_day", 4);
    AtomicFile::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(prefs.Save());
    AtomicFile::SimulateCrashBeforeRename(false);
    ASSERT_TRUE(dir.Exists("prefs.json.tmp"));
    EXPECT_EQ(Reopened()->GetInt("current_day"), 3);

    // A half-written temporary file from a crash is ignored too.
    dir.WriteFile("prefs.json.tmp", "{\"current_day\": 9");
    EXPECT_EQ(Reopened()->GetInt("current_day"), 3);

    // The failed save left the store dirty, so the next one writes the value after all.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Reopened()->GetInt("current_day"), 4);
}

TEST_F(PreferencesTest, CorruptFileIsLoggedKeptAsideAndTheStoreStartsEmpty) {
    const std::string corrupt = "{\"sound\": 1, \"music\"";
    dir.WriteFile("prefs.json", corrupt);
    Preferences prefs(dir.Path());
    prefs.SetInt("stale", 1);
    Log::StartCapture();
    EXPECT_FALSE(prefs.Load());
    auto lines = Log::StopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("corrupt"), std::string::npos) << lines[0];
    EXPECT_FALSE(prefs.HasKey("sound"));
    EXPECT_FALSE(prefs.HasKey("stale"));
    EXPECT_EQ(dir.ReadFile("prefs.json.bad"), corrupt);

    prefs.SetInt("sound", 0);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Reopened()->GetInt("sound"), 0);
    EXPECT_EQ(dir.ReadFile("prefs.json.bad"), corrupt);
}

TEST_F(PreferencesTest, UnusableEntriesAreSkippedAndTheRestLoads) {
    dir.WriteFile("prefs.json", R"({"sound": 1, "big": 4294967296, "flag": true, "list": [1], "lang": "de"})");
    Preferences prefs(dir.Path());
    Log::StartCapture();
    EXPECT_TRUE(prefs.Load());
    EXPECT_EQ(Log::StopCapture().size(), 3u);
    EXPECT_EQ(prefs.GetInt("sound"), 1);
    EXPECT_EQ(prefs.GetString("lang"), "de");
    EXPECT_FALSE(prefs.HasKey("big"));
    EXPECT_FALSE(prefs.HasKey("flag"));
}

}  // namespace
}  // namespace ct
