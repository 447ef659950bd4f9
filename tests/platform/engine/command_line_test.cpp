/*
 * Feeds argument lists to CommandLine::Parse and checks the Options or the error text that comes
 * back. The tests go through a local Parse helper, which also checks the error string of a
 * successful parse. Accepted input comes first, from no arguments at all to one long list, then a
 * table pairs bad argument lists with the exact message expected for them. The last test searches
 * the usage text for option names and clock prefixes.
 */
#include "platform/engine/CommandLine.h"

#include <gtest/gtest.h>

namespace ct {
namespace {

// The error starts as "untouched", so the check for an empty string proves that a successful parse
// clears it instead of leaving it alone. Callers that want the message pass errorOut; with null it
// is dropped.
std::optional<Options> Parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
    std::string error = "untouched";
    auto options = CommandLine::Parse(args, error);
    if (options) {
        EXPECT_EQ(error, "");
    }
    if (errorOut) *errorOut = error;
    return options;
}

TEST(CommandLineTest, NoArgumentsGiveTheDefaults) {
    auto options = Parse({});
    // ASSERT stops the test here, because the lines below would otherwise dereference an empty
    // optional.
    ASSERT_TRUE(options);
    EXPECT_EQ(options->startScene, "splash");
    EXPECT_EQ(options->startLevel, 0);
    EXPECT_EQ(options->ads, AdMode::Simulated);
    EXPECT_FALSE(options->seed);
    EXPECT_FALSE(options->runFor);
    EXPECT_FALSE(options->headless);
    EXPECT_TRUE(options->dataDir.empty());
}

TEST(CommandLineTest, EveryOptionIsRead) {
    // Mixes both spellings of a value: the next argument, as in "--ads" tables below, and the part
    // after an equals sign, as in "--ads=off". The seed is 2^64 - 1, the largest that is accepted;
    // one more is refused in the table of bad arguments.
    auto options = Parse({"--data-dir", "/tmp/d", "--seed", "18446744073709551615", "--start", "main:12",
                          "--ads=off", "--headless", "--run-for", "2.5", "--script", "s.txt",
                          "--events", "e.jsonl", "--log", "l.txt", "--frame-log", "f.tsv", "--screenshot", "0:first.png",
                          "--screenshot=1.5:out/dir:x.png", "--screenshot", "frame:600:paused.png",
                          "--screenshot", "real:12.5:menu.png", "--dump-save", "gamedata.gd", "--help",
                          "--version"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->seed, 18446744073709551615ull);
    EXPECT_EQ(options->startScene, "main");
    EXPECT_EQ(options->startLevel, 12);
    EXPECT_EQ(options->ads, AdMode::Off);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->runFor, (Moment{Moment::Clock::Game, 2.5}));
    EXPECT_EQ(options->scriptFile, "s.txt");
    EXPECT_EQ(options->eventsFile, "e.jsonl");
    EXPECT_EQ(options->logFile, "l.txt");
    EXPECT_EQ(options->frameLogFile, "f.tsv");
    // Repeated --screenshot options add up in the order given, unlike --seed, which may appear
    // once. A bare time means the game clock, and a prefix picks another: "frame:600:paused.png"
    // gives Frame, 600 and "paused.png". The file name starts after the colon that ends the time,
    // so "1.5:out/dir:x.png" keeps its second colon in the path.
    EXPECT_EQ(options->screenshots, (std::vector<ScreenshotRequest>{{{Moment::Clock::Game, 0.0}, "first.png"},
                                                                    {{Moment::Clock::Game, 1.5}, "out/dir:x.png"},
                                                                    {{Moment::Clock::Frame, 600}, "paused.png"},
                                                                    {{Moment::Clock::Real, 12.5}, "menu.png"}}));
    EXPECT_EQ(options->dumpSaveFile, "gamedata.gd");
    EXPECT_TRUE(options->help);
    EXPECT_TRUE(options->version);
}

TEST(CommandLineTest, RunsEndAndRecordOnAnyClock) {
    // --record is tried here without --headless, since the two together are refused.
    auto frames = Parse({"--run-for", "frame:900", "--record", "bug.txt"});
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->runFor, (Moment{Moment::Clock::Frame, 900}));
    EXPECT_EQ(frames->recordFile, "bug.txt");
    auto real = Parse({"--run-for=real:20"});
    ASSERT_TRUE(real);
    EXPECT_EQ(real->runFor, (Moment{Moment::Clock::Real, 20}));
}

TEST(CommandLineTest, StartScenes) {
    for (const char* scene : {"splash", "gameload", "menu"}) {
        auto options = Parse({"--start", scene});
        ASSERT_TRUE(options) << scene;
        EXPECT_EQ(options->startScene, scene);
    }
    auto first = Parse({"--start", "main:1"});
    ASSERT_TRUE(first);
    // Level 1 is the lowest that is accepted. "main:0" is refused, so the default of 0 cannot be
    // mistaken for a requested level.
    EXPECT_EQ(first->startLevel, 1);
}

TEST(CommandLineTest, BadArgumentsGiveOneLineNamingThem) {
    struct Case { std::vector<std::string> args; std::string error; };
    // A following argument that starts with two dashes is not taken as a value, so "--seed
    // --headless" lacks one, while "-1" is taken and then fails as a number. The message for
    // "--bogus=1" quotes only the name before the equals sign. The line break in "1\n2" is shown
    // as '?', which keeps the message on one line. "2:out/.png" fails because nothing stands
    // before the extension.
    std::vector<Case> cases = {
        {{"--bogus"}, "crosstown: unknown option '--bogus' (try --help)"},
        {{"--bogus=1"}, "crosstown: unknown option '--bogus' (try --help)"},
        {{"level1"}, "crosstown: unexpected argument 'level1' (try --help)"},
        {{"-h"}, "crosstown: unexpected argument '-h' (try --help)"},
        {{"--seed", "abc"}, "crosstown: --seed expects a whole number, got 'abc'"},
        {{"--seed", "-1"}, "crosstown: --seed expects a whole number, got '-1'"},
        {{"--seed", "1.5"}, "crosstown: --seed expects a whole number, got '1.5'"},
        {{"--seed", "18446744073709551616"},
         "crosstown: --seed expects a whole number up to 18446744073709551615, got '18446744073709551616'"},
        {{"--seed"}, "crosstown: --seed needs a value (try --help)"},
        {{"--seed", "--headless"}, "crosstown: --seed needs a value (try --help)"},
        {{"--data-dir="}, "crosstown: --data-dir needs a value (try --help)"},
        {{"--seed", "1", "--seed", "2"}, "crosstown: --seed is given more than once"},
        {{"--headless=yes"}, "crosstown: --headless takes no value, got '--headless=yes'"},
        {{"--ads", "on"}, "crosstown: --ads expects simulated or off, got 'on'"},
        {{"--run-for", "0"}, "crosstown: --run-for expects a number of seconds greater than 0, got '0'"},
        {{"--run-for", "-5"}, "crosstown: --run-for expects a number of seconds greater than 0, got '-5'"},
        {{"--run-for", "inf"}, "crosstown: --run-for expects a number of seconds greater than 0, got 'inf'"},
        {{"--run-for", "3s"}, "crosstown: --run-for expects a number of seconds greater than 0, got '3s'"},
        {{"--screenshot", "shot.png"}, "crosstown: --screenshot expects SECONDS:FILE.png, got 'shot.png'"},
        {{"--screenshot", "x:shot.png"},
         "crosstown: --screenshot expects a time of 0 seconds or more before ':', got 'x:shot.png'"},
        {{"--screenshot", "-1:shot.png"},
         "crosstown: --screenshot expects a time of 0 seconds or more before ':', got '-1:shot.png'"},
        {{"--screenshot", "2:shot.jpg"},
         "crosstown: --screenshot expects a file name ending in .png after ':', got '2:shot.jpg'"},
        {{"--screenshot", "2:out/.png"},
         "crosstown: --screenshot expects a file name ending in .png after ':', got '2:out/.png'"},
        {{"--seed", "1\n2"}, "crosstown: --seed expects a whole number, got '1?2'"},
        {{"--run-for", "frame:0"}, "crosstown: --run-for expects a number of seconds greater than 0, got 'frame:0'"},
        {{"--run-for", "frame:2.5"}, "crosstown: --run-for expects a number of seconds greater than 0, got 'frame:2.5'"},
        {{"--screenshot", "frame:x.png"}, "crosstown: --screenshot expects SECONDS:FILE.png, got 'frame:x.png'"},
        {{"--screenshot", "real:-1:x.png"},
         "crosstown: --screenshot expects a time of 0 seconds or more before ':', got 'real:-1:x.png'"},
        {{"--record", "bug.txt", "--headless"},
         "crosstown: --record records a player in the window; it cannot go with --headless"},
    };
    // These values share one message and differ only in the quoted text. "main" lacks its level,
    // "main:99999999999" is beyond a 32-bit int, and "Menu" shows that upper and lower case
    // matter.
    for (const char* bad : {"main", "main:", "main:0", "main:-1", "main:1x", "main:99999999999", "Menu"})
        cases.push_back({{"--start", bad},
                         std::string("crosstown: --start expects splash, gameload, menu or main:K with a level K "
                                     "from 1, got '") + bad + "'"});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.error;
        // The whole text is compared, so rewording a message means changing it here too. A parse
        // that failed without setting the error would show up as "untouched".
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLineTest, UsageNamesEveryOption) {
    const std::string usage = CommandLine::UsageText();
    // The search is for plain substrings. The last two entries are clock prefixes, not options,
    // and must be explained in the text as well.
    for (const char* option : {"--data-dir", "--seed", "--start", "--ads", "--headless", "--run-for", "--script",
                               "--events", "--log", "--frame-log", "--screenshot", "--dump-save", "--record", "--help",
                               "--version", "frame:", "real:"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace ct
