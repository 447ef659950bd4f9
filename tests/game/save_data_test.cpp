// The save file: what LoadData makes of a save or of its absence, the stored form, atomic
// rewrites, damaged files kept aside, and the JSON dump.
#include <gtest/gtest.h>

#include <sstream>

#include "game/GameManagerFixture.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileWriteQueue.h"

namespace ct {
namespace {

// Exercises the save at two levels: SaveFile's encoding on bytes in memory, and GameManager's
// LoadData, SaveData and DeleteData on a real file at SavePath(). Fixture tests typically plant a
// file or stale manager fields, make the call, then look at the manager, the captured log and what
// is left on disk. SaveData hands its bytes to a storage lane, so a test that inspects the
// directory itself drains FileWriteQueue first, while SaveFile::Read and LoadData are expected to
// see a new save straight away.
class SaveDataTest : public test::GameManagerFixture {};

// The values are picked for the encoding: a negative number, a level with no cars, an empty string
// and text with multi-byte characters. The dump test repeats these values as literals, so a change
// here has to be made there too.
SaveGameData Sample() {
    SaveGameData d;
    d.player_money = 1234;
    d.player_diamonds = -7;
    d.levelData = std::vector<LevelData>{{3, 4, 25}, {1, 0, 9}, {0, 12, 0}};
    d.player_upgrades = std::vector<std::string>{"penalty_1", "revival", ""};
    d.player_cars = std::vector<std::string>{"car_01", "car_03", "car_10", "vélo ✓"};
    return d;
}

TEST(SaveFileFormat, ReadsBackExactlyWhatItWrote) {
    // The lists are optional. Here they stay unset, while emptyLists holds them present with no
    // elements; the stored form has to bring back both.
    SaveGameData absentLists;
    absentLists.player_money = 5;
    SaveGameData emptyLists;
    emptyLists.levelData.emplace();
    emptyLists.player_upgrades.emplace();
    emptyLists.player_cars.emplace();
    for (const SaveGameData& original : {Sample(), absentLists, emptyLists}) {
        SaveGameData back;
        std::string error;
        ASSERT_TRUE(SaveFile::Decode(SaveFile::Encode(original), back, error)) << error;
        EXPECT_EQ(back, original);
    }
}

TEST(SaveFileFormat, StoresClassAndFieldNamesInOrder) {
    std::string bytes = SaveFile::Encode(Sample());
    EXPECT_EQ(bytes.substr(0, 7), "CTSAVE1");
    // Each search starts at the previous hit, so a name stored too early is not found and the
    // assertion stops there. The search is case-sensitive, which keeps the field "levelData" and
    // the class "LevelData" apart.
    size_t last = 0;
    for (const char* name : {"SaveGameData", "player_money", "player_diamonds", "levelData", "LevelData", "stars",
                             "penalty", "carsPass", "player_upgrades", "player_cars"}) {
        size_t at = bytes.find(name, last);
        ASSERT_NE(at, std::string::npos) << name;
        last = at;
    }
}

TEST(SaveFileFormat, EveryCutOrDamageIsRefusedWhole) {
    const std::string good = SaveFile::Encode(Sample());
    SaveGameData untouched;
    // A marker that differs from the 1234 in the encoded bytes. If Decode filled its output while
    // still reading, a late cut would leave 1234 here and the comparison below would catch it.
    untouched.player_money = 99;
    // Starts at 0 to cover empty input and stops one byte short of the full length, because the
    // whole string is valid.
    for (size_t n = 0; n < good.size(); ++n) {
        SaveGameData out = untouched;
        std::string error;
        EXPECT_FALSE(SaveFile::Decode(std::string_view(good).substr(0, n), out, error)) << "cut at " << n;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, untouched) << "nothing half-read is handed out";
    }
    std::string trailing = good + "x";
    std::string wrongMagic = good;
    // Index 6 is the final character of the "CTSAVE1" mark; the rest of the bytes stay good, so
    // only the mark can cause the refusal.
    wrongMagic[6] = '2';
    std::string hugeCount = good;
    // The level list's count follows its element tag, right after the field name and list tag.
    size_t countAt = good.find("levelData") + 9 + 2;
    // Four bytes replace four, so the length stays right and only the count is wrong. It now
    // promises far more records than the remaining bytes can hold, and Decode has to refuse it
    // instead of trusting it.
    hugeCount.replace(countAt, 4, "\xff\xff\xff\x7f");
    for (const std::string& bad : {trailing, wrongMagic, hugeCount}) {
        SaveGameData out;
        std::string error;
        EXPECT_FALSE(SaveFile::Decode(bad, out, error));
    }
}

TEST_F(SaveDataTest, SaveAndLoadRoundTripThroughTheFile) {
    GameManager* gm = MakeManager();
    gm->TotalLevels = 3;
    gm->starsNeededToPlayLevel = {0, 0, 0};
    gm->player_money = 500;
    gm->player_diamonds = 12;
    gm->levelData = {{3, 0, 20}, {2, 5, 14}, {1, 9, 7}};
    gm->player_upgrades = {"penalty_2", "revival"};
    gm->player_cars = {"car_01", "car_07"};
    ASSERT_TRUE(gm->SaveData());

    // A second manager, so the values checked below can only have come through the file and not
    // from fields left in memory.
    GameManager* fresh = MakeManager("Other");
    fresh->TotalLevels = 3;
    fresh->starsNeededToPlayLevel = {0, 0, 0};
    // A stale value, set so that the reset to 0 is visible after the load.
    fresh->lastLevelToPlay = 2;
    EXPECT_EQ(fresh->LoadData(), 1);
    EXPECT_EQ(fresh->player_money, 500);
    EXPECT_EQ(fresh->player_diamonds, 12);
    EXPECT_EQ(fresh->levelData, gm->levelData);
    EXPECT_EQ(fresh->player_upgrades, gm->player_upgrades);
    EXPECT_EQ(fresh->player_cars, gm->player_cars) << "no starting cars added to a real save";
    EXPECT_EQ(fresh->lastLevelToPlay, 0);
    // Every level has a star and no threshold is above 0, so the open run reaches the last index,
    // 2.
    EXPECT_EQ(fresh->CurrentSelectedMap, 2);
}

TEST_F(SaveDataTest, FirstStartGetsTheStartingCars) {
    GameManager* gm = MakeManager();
    gm->TotalLevels = 4;
    // The fields are filled with leftovers first; on a new manager a reset and a field that was
    // never touched would look the same.
    gm->player_money = 70;
    gm->player_diamonds = 3;
    gm->CurrentSelectedMap = 3;
    gm->player_cars = {"car_99"};
    EXPECT_EQ(gm->LoadData(), -1);
    EXPECT_EQ(gm->player_cars, (std::vector<std::string>{"car_01", "car_03", "car_10"}));
    EXPECT_EQ(gm->CurrentSelectedMap, 0);
    EXPECT_EQ(gm->player_money, 0);
    EXPECT_EQ(gm->player_diamonds, 3) << "diamonds are not reset by a load";
    // One blank record per level, following TotalLevels = 4.
    EXPECT_EQ(gm->levelData, std::vector<LevelData>(4));
    EXPECT_TRUE(gm->player_upgrades.empty());
    EXPECT_TRUE(Log::CapturedContains("Loading data..."));
    EXPECT_TRUE(Log::CapturedContains("No save file found: No such file or directory"));
}

TEST_F(SaveDataTest, LoadSelectsTheLastLevelOfTheOpenRun) {
    // `stars` holds one entry per stored record, `selected` is the zero-based level expected after
    // the load, and `records` is the list length once it is padded to `totalLevels`. The notes
    // beside the rows use the same zero-based numbers. In the first row level 1 has two stars and
    // so opens level 2, which has none, and the run ends there: 2.
    struct Case {
        std::vector<int32_t> stars;
        std::vector<int> thresholds;
        int totalLevels;
        int selected;
        size_t records;
    };
    const Case cases[] = {
        {{3, 2, 0, 0}, {0, 0, 0, 0}, 4, 2, 4},  // level 3 closed: level 2 has no star
        {{3, 3, 3}, {0, 0, 0}, 3, 2, 3},        // all open: the last record
        {{0, 0}, {0, 0}, 2, 0, 2},              // nothing earned yet
        {{3, 3, 0}, {0, 0, 7}, 3, 1, 3},        // level 2 needs 7 stars, the player has 6
        {{1, 1}, {0, 0, 0, 0, 0}, 5, 2, 5},     // a short save is padded; padding never opens a level
    };
    for (const Case& c : cases) {
        SaveGameData d;
        d.levelData.emplace();
        for (int32_t s : c.stars) d.levelData->push_back({s, 0, 10});
        d.player_cars = std::vector<std::string>{"car_01"};
        // Written through SaveFile directly, so the save can hold fewer records than the game has
        // levels, as in the last row.
        ASSERT_TRUE(SaveFile::Write(SavePath(), d));
        GameManager* gm = MakeManager();
        gm->TotalLevels = c.totalLevels;
        gm->starsNeededToPlayLevel = c.thresholds;
        EXPECT_EQ(gm->LoadData(), 1);
        EXPECT_EQ(gm->CurrentSelectedMap, c.selected) << ::testing::PrintToString(c.stars);
        EXPECT_EQ(gm->levelData.size(), c.records);
        // The last record shows whether padding took place. With 2 saved records and 5 levels it
        // must be a blank one; otherwise it is the saved record with its 10 cars.
        EXPECT_EQ(gm->levelData.back(), (c.stars.size() < c.records ? LevelData{} : LevelData{c.stars.back(), 0, 10}));
    }
}

TEST_F(SaveDataTest, AbsentListsKeepTheFreshOnes) {
    SaveGameData d;
    d.player_money = 40;
    ASSERT_TRUE(SaveFile::Write(SavePath(), d));
    GameManager* gm = MakeManager();
    gm->player_upgrades = {"old"};
    EXPECT_EQ(gm->LoadData(), 1);
    EXPECT_EQ(gm->player_money, 40);
    EXPECT_EQ(gm->levelData, std::vector<LevelData>(2));
    EXPECT_TRUE(gm->player_upgrades.empty());
    // The starting cars belong to a start without a save. A save that merely lacks the car list
    // leaves the player with none.
    EXPECT_TRUE(gm->player_cars.empty());
}

TEST_F(SaveDataTest, LoadResetsTheVideoAdTimerWithOrWithoutASave) {
    GameManager* gm = MakeManager();
    // The order matters: the first round needs the file to be absent, and the second creates it
    // with SaveData.
    for (bool withSave : {false, true}) {
        if (withSave) {
            ASSERT_TRUE(gm->SaveData());
        }
        Preferences::Instance().SetFloat("video_ads_timer", 812.5f);
        // Flushes the planted value, so that the dirty flag checked below can only come from the
        // reset in LoadData.
        Preferences::Instance().Save();
        gm->LoadData();
        EXPECT_TRUE(Preferences::Instance().HasKey("video_ads_timer"));
        // The fallback of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(Preferences::Instance().GetFloat("video_ads_timer", -1.0f), 0.0f);
        EXPECT_TRUE(Preferences::Instance().IsDirty()) << "the reset waits for the next flush";
    }
}

TEST_F(SaveDataTest, SavingTwiceLeavesOneFileWithTheLatestValues) {
    GameManager* gm = MakeManager();
    gm->player_money = 10;
    ASSERT_TRUE(gm->SaveData());
    gm->player_money = 20;
    gm->player_cars = {"car_05"};
    ASSERT_TRUE(gm->SaveData());
    // The listing below reads the directory itself, so the queued writes must have finished,
    // including the rename of the temporary file.
    FileWriteQueue::Drain();

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"gamedata.gd"});
    SaveFile::ReadResult read = SaveFile::Read(SavePath());
    ASSERT_EQ(read.status, SaveFile::Status::Loaded);
    EXPECT_EQ(read.data.player_money, 20);
    EXPECT_EQ(read.data.player_cars, std::vector<std::string>{"car_05"});
}

TEST_F(SaveDataTest, ACrashMidWriteKeepsTheOldSave) {
    GameManager* gm = MakeManager();
    gm->player_money = 10;
    ASSERT_TRUE(gm->SaveData());
    FileWriteQueue::Drain();  // on the disk (else the newer save would replace it on the lane)
    gm->player_money = 20;
    // This switch outlives the call, so it is turned off again below. The Drain has to come in
    // between: otherwise the lane might do the write after the switch is off, and the save would
    // succeed.
    AtomicFile::SimulateCrashBeforeRename(true);
    EXPECT_TRUE(gm->SaveData()) << "on its way to the storage lane";
    FileWriteQueue::Drain();  // the write dies on the lane, before its rename
    AtomicFile::SimulateCrashBeforeRename(false);
    EXPECT_EQ(SaveFile::Read(SavePath()).data.player_money, 10);
    gm->player_money = 30;
    ASSERT_TRUE(gm->SaveData());
    EXPECT_EQ(SaveFile::Read(SavePath()).data.player_money, 30) << "the next save lands over the stray temporary file";
}

TEST_F(SaveDataTest, EachDamagedSaveIsKeptAsideUnderItsOwnNameAndTreatedAsNone) {
    const std::string bytes = SaveFile::Encode(Sample());
    // One file breaks off halfway through good data; the other has the right opening mark and
    // nothing usable behind it.
    std::vector<std::string> damaged = {bytes.substr(0, bytes.size() / 2), "CTSAVE1 and then noise"};
    std::vector<std::string> kept;
    for (const std::string& cut : damaged) {
        WriteBytes(SavePath(), cut);
        // Restarts the capture, so the line counts below apply to this round alone.
        Log::StartCapture();
        GameManager* gm = MakeManager();
        EXPECT_EQ(gm->LoadData(), -1);
        EXPECT_EQ(gm->player_cars, (std::vector<std::string>{"car_01", "car_03", "car_10"}));
        EXPECT_EQ(gm->CurrentSelectedMap, 0);
        EXPECT_EQ(gm->levelData, std::vector<LevelData>(2));
        EXPECT_EQ(CountLogLines("is damaged"), 1);
        EXPECT_EQ(CountLogLines("No save file found"), 0);
        EXPECT_EQ(gm->saveProblem, GameManager::SaveProblem::KeptAside);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        // Compared byte for byte: the damaged file is moved, not repaired or rewritten.
        EXPECT_EQ(ReadBytes(gm->keptAsidePath), cut);
        kept.push_back(gm->keptAsidePath);

        ASSERT_TRUE(gm->SaveData()) << "a fresh save goes where the damaged one was";
        EXPECT_EQ(gm->LoadData(), 1);
        EXPECT_EQ(gm->saveProblem, GameManager::SaveProblem::None);
        std::filesystem::remove(SavePath());
    }
    // A fixed name for the file kept aside would let the second damaged save overwrite the first.
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_EQ(ReadBytes(kept[0]), damaged[0]) << "the second damaged save never replaces the first";
}

TEST_F(SaveDataTest, ASaveThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
    // Only "no such file" is a first start. A directory or a symbolic-link loop where the
    // save belongs cannot be read whoever runs the game; a write would replace the link.
    std::filesystem::create_directory(SavePath());
    WriteBytes(SavePath() + "/inside", "kept");
    GameManager* gm = MakeManager();
    EXPECT_EQ(gm->LoadData(), -1);
    EXPECT_EQ(gm->saveProblem, GameManager::SaveProblem::Unreadable);
    EXPECT_EQ(CountLogLines("No save file found"), 0);
    EXPECT_EQ(CountLogLines("could not be read (Is a directory)"), 1);
    EXPECT_EQ(gm->player_cars, (std::vector<std::string>{"car_01", "car_03", "car_10"})) << "plays on as new";
    std::filesystem::remove_all(SavePath());

    // The link's target is its own file name, resolved in its own directory, so following it leads
    // back to the link and opening it fails with something other than "no such file".
    std::filesystem::create_symlink(SaveFile::kFileName, SavePath());
    EXPECT_EQ(gm->LoadData(), -1);
    EXPECT_EQ(gm->saveProblem, GameManager::SaveProblem::Unreadable);
    gm->player_money = 500;
    EXPECT_FALSE(gm->SaveData());
    gm->AddCar("car_07");
    FileWriteQueue::Drain();  // nothing may be on its way either
    EXPECT_EQ(CountLogLines("Progress is not saved"), 1) << "said once, not at every save";
    // is_symlink looks at the link itself; a check that follows links would run into the loop.
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath())) << "the file is still what it was";
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));
}

TEST_F(SaveDataTest, DeleteDataRemovesTheSave) {
    GameManager* gm = MakeManager();
    gm->DeleteData();  // no file: nothing happens
    ASSERT_TRUE(gm->SaveData());
    // Called right after a save without draining. A write still in the queue must not land
    // afterwards and bring the file back.
    gm->DeleteData();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(gm->LoadData(), -1);
}

TEST_F(SaveDataTest, DumpPrintsTheRecordOrSaysWhyNot) {
    ASSERT_TRUE(SaveFile::Write(SavePath(), Sample()));
    std::ostringstream out;
    EXPECT_EQ(DumpSaveFile(SavePath(), out), "");
    // Parsing the output keeps the checks independent of spacing and key order.
    nlohmann::json j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["player_money"], 1234);
    EXPECT_EQ(j["player_diamonds"], -7);
    EXPECT_EQ(j["levelData"][0], (nlohmann::json{{"stars", 3}, {"penalty", 4}, {"carsPass", 25}}));
    EXPECT_EQ(j["player_upgrades"], (nlohmann::json{"penalty_1", "revival", ""}));
    EXPECT_EQ(j["player_cars"][3], "vélo ✓");

    const std::string missing = (data.path() / "nothing.gd").string();
    const std::string damaged = (data.path() / "damaged.gd").string();
    WriteBytes(damaged, "CTSAVE1 and then noise");
    for (const std::string& path : {missing, damaged}) {
        std::ostringstream none;
        // The returned text is the error, empty on success. On failure it names the path and the
        // stream stays empty, so no partial dump can pass for a record.
        std::string error = DumpSaveFile(path, none);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_TRUE(none.str().empty());
    }
    EXPECT_TRUE(std::filesystem::exists(damaged)) << "dumping never moves a file";
}

}  // namespace
}  // namespace ct
