// The network-time client: decoding of the transmit timestamp, what counts as a time
// server's reply, and whole exchanges with a server on the loopback interface (good reply,
// replies that are no time, no reply), answered at once in stepped runs and while frames go
// on in real-time runs.
#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "menu/NtpResponder.h"
#include "menu/SntpReply.h"
#include "menu/TimeCheck.h"
#include "menu/TimeInternet.h"
#include "platform/core/BackgroundJobs.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ct {
namespace {

struct TimestampCase {
    std::vector<uint8_t> bytes40to47;
    double seconds;
};

TEST(TimeInternetDecode, WholeSecondsCutsTheFractionAndGivesMinusOneForWhatIsNoTime) {
    const double latest = static_cast<double>(TimeCheck::kLatestStored);
    const struct {
        double seconds;
        int64_t whole;
    } cases[] = {
        {3913056000.999, 3913056000}, {0.5, 0}, {latest - 1, TimeCheck::kLatestStored - 1}, {-1, -1}, {-0.5, -1},
        {latest, -1}, {1e300, -1}, {std::numeric_limits<double>::infinity(), -1},
        {std::numeric_limits<double>::quiet_NaN(), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeSeconds(c.seconds), c.whole) << c.seconds;
}

TEST(TimeInternetDecode, TransmitTimestampIsBigEndianSecondsAndMillisecondsOfTheFraction) {
    const TimestampCase cases[] = {
        {{0x00, 0x00, 0x00, 0x02, 0x80, 0x00, 0x00, 0x00}, 2.5},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 0.0},
        // The seconds field is unsigned: times after 2036 are not negative.
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}, 4294967295.0},
        // Milliseconds are cut, not rounded: 0.9999... s gives 0.999.
        {{0x00, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}, 1.999},
        // A present-day time: 3 913 056 000 s = 0xE93C_7F00.
        {{0xE9, 0x3C, 0x7F, 0x00, 0x40, 0x00, 0x00, 0x00}, 3913056000.25},
    };
    for (const TimestampCase& c : cases) {
        uint8_t packet[48] = {};
        packet[0] = 0x1B;
        for (size_t i = 0; i < 8; ++i) packet[40 + i] = c.bytes40to47[i];
        EXPECT_DOUBLE_EQ(TimeInternet::TransmitTimeOf(packet), c.seconds) << c.seconds;
    }
}

class TimeInternetNet : public ::testing::Test {
protected:
    void SetUp() override {
        TimeInternet::Register();
        Log::SetEchoToStderr(false);
        Log::StartCapture();
        net = world.CreateObject("GameManager")->AddComponent<TimeInternet>();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetEchoToStderr(true);
    }
    // One request of 48 bytes starting 0x1B went out and nothing was logged.
    static void ExpectOneCleanClientRequest(const test::NtpResponder& server) {
        EXPECT_EQ(server.requests, 1);
        EXPECT_EQ(server.lastRequestLength, 48);
        EXPECT_EQ(server.lastRequestFirstByte, 0x1B);
        EXPECT_TRUE(Log::Captured().empty());
    }
    World world;
    TimeInternet* net = nullptr;
};

TEST_F(TimeInternetNet, AGoodReplyGivesTheServersTransmitTimeFromOneClientRequest) {
    test::NtpResponder server;
    server.seconds = 3913056000u;
    server.fraction = 0x80000000u;
    net->UseSettings(server.Settings());

    EXPECT_DOUBLE_EQ(net->NtpTime().Seconds(), 3913056000.5);
    ExpectOneCleanClientRequest(server);
}

TEST_F(TimeInternetNet, AReplyThatIsNoTimeServersAnswerGivesMinusOneWithTwoLogLines) {
    // Empty, cut, over-long and refusing replies are no time (they used to read as 1900).
    test::NtpResponder server;
    server.seconds = 3913056000u;
    struct Case {
        int length;
        uint8_t firstByte, stratum;
        const char* reason;
    } cases[] = {
        {0, 0x1C, 2, "0 bytes"}, {40, 0x1C, 2, "40 bytes"}, {47, 0x1C, 2, "47 bytes"}, {49, 0x1C, 2, "49 bytes"},
        {64, 0x1C, 2, "64 bytes"}, {48, 0x1C, 0, "kiss-o'-death"}, {48, 0x1B, 2, "mode 3"},
    };
    for (const Case& c : cases) {
        server.replyLength = c.length;
        server.firstByte = c.firstByte;
        server.stratum = c.stratum;
        Log::StartCapture();
        EXPECT_EQ(TimeInternet::NtpTime(server.Settings(), true).Seconds(), -1.0) << c.reason;
        const std::vector<std::string> lines = Log::StopCapture();
        ASSERT_EQ(lines.size(), 2u) << c.reason;
        EXPECT_EQ(lines[0], "Could not get NTP time");
        EXPECT_NE(lines[1].find(c.reason), std::string::npos) << lines[1];
    }
}

TEST(SntpReply, OnlyAServersSynchronisedAnswerWithATimeCounts) {
    auto reply = [](uint8_t first, uint8_t stratum, uint32_t seconds) {
        std::vector<uint8_t> r(48, 0);
        r[0] = first;
        r[1] = stratum;
        for (int i = 0; i < 4; ++i) r[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
        return r;
    };
    struct Case {
        std::vector<uint8_t> bytes;
        std::optional<double> time;
    } cases[] = {
        {reply(0x24, 1, 3913056000u), 3913056000.0},  // version 4, stratum 1
        {reply(0x5C, 15, 7), 7.0},                    // leap second ahead: still a time
        {reply(0x24, 0, 3913056000u), std::nullopt},  // kiss-o'-death
        {reply(0x24, 16, 3913056000u), std::nullopt}, // unsynchronised
        {reply(0xE4, 2, 3913056000u), std::nullopt},  // leap indicator 3: its clock is not set
        {reply(0x23, 2, 3913056000u), std::nullopt},  // a client's packet
        {reply(0x25, 2, 3913056000u), std::nullopt},  // broadcast
        {reply(0x24, 2, 0), std::nullopt},            // no transmit time
        {std::vector<uint8_t>(48, 0), std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        std::optional<double> got = ParseSntpReply(c.bytes, &why);
        EXPECT_EQ(got, c.time) << why;
        EXPECT_EQ(why.empty(), c.time.has_value()) << why;
    }
    std::vector<uint8_t> longer = reply(0x24, 2, 3913056000u);
    longer.push_back(0);
    EXPECT_FALSE(ParseSntpReply(longer));
}

TEST_F(TimeInternetNet, NoReplyGivesMinusOneAfterTheTimeOutWithTwoLogLines) {
    test::NtpResponder silent(/*answer=*/false);
    net->UseSettings(silent.Settings());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(net->NtpTime().Seconds(), -1.0);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(900));  // the receive waited for its time-out

    const std::vector<std::string>& lines = Log::Captured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Could not get NTP time");
    EXPECT_NE(lines[1].find("timed out"), std::string::npos) << lines[1];
}

TEST_F(TimeInternetNet, AHostThatDoesNotResolveGivesMinusOneWithTheResolverReason) {
    BuildSettings settings = BuildSettings::FromEnvironment([](const char* name) -> const char* {
        return std::string_view(name) == "CROSSTOWN_NTP_HOST" ? "no-such-host.invalid" : nullptr;
    });
    EXPECT_EQ(TimeInternet::NtpTime(settings, true).Seconds(), -1.0);
    const std::vector<std::string>& lines = Log::Captured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Could not get NTP time");
    EXPECT_NE(lines[1].find("no-such-host.invalid"), std::string::npos) << lines[1];
}

// In a window the frames go on while the request is out; a routine gets the answer later.
class TimeInternetRealTime : public TimeInternetNet {
protected:
    struct Asker : Component {
        double answer = -2;
        int askedAtFrame = -1, answeredAtFrame = -1;
        Routine Ask() {
            askedAtFrame = static_cast<int>(Time::frameCount());
            answer = co_await GetComponent<TimeInternet>()->NtpTime();
            answeredAtFrame = static_cast<int>(Time::frameCount());
        }
    };

    void SetUp() override {
        TimeInternetNet::SetUp();
        world.SetRealTimeFrames(true);
        asker = net->gameObject().AddComponent<Asker>();
    }
    // Frames (about 1 ms apart, as a busy game's would be) until the answer came or `limit` passed.
    void FramesUntilAnswered(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (asker->answeredAtFrame < 0 && std::chrono::steady_clock::now() < end) {
            BackgroundJobs::StepAll();
            world.RunFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Asker* asker = nullptr;
};

TEST_F(TimeInternetRealTime, ASilentServerDoesNotHoldUpFramesAndGivesMinusOneAfterTheTimeOut) {
    test::NtpResponder silent(/*answer=*/false);
    net->UseSettings(silent.Settings());
    const auto start = std::chrono::steady_clock::now();
    asker->StartRoutine(asker->Ask());
    world.RunFrame(1.0 / 60);
    EXPECT_LT(asker->answeredAtFrame, 0);  // asked, and the frame is over without an answer

    FramesUntilAnswered(std::chrono::seconds(5));
    EXPECT_EQ(asker->answer, -1.0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_GT(asker->answeredAtFrame - asker->askedAtFrame, 10);  // frames went on meanwhile
    EXPECT_EQ(silent.requests, 1);
    const std::vector<std::string>& lines = Log::Captured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Could not get NTP time");
    EXPECT_NE(lines[1].find("timed out after 1000 ms"), std::string::npos) << lines[1];
}

TEST_F(TimeInternetRealTime, AReplyReachesTheWaitingRoutineFromOneClientRequest) {
    test::NtpResponder server;
    server.seconds = 3913056000u;
    server.fraction = 0x80000000u;
    net->UseSettings(server.Settings());
    asker->StartRoutine(asker->Ask());
    FramesUntilAnswered(std::chrono::seconds(5));
    EXPECT_DOUBLE_EQ(asker->answer, 3913056000.5);
    ExpectOneCleanClientRequest(server);
}

// Host names are looked up off the frame: on the network lane's thread, or (where there are
// no threads) as one step of a frame.
TEST_F(TimeInternetRealTime, HostNamesAreLookedUpOnTheNetworkLaneThreadedOrInFrameSteps) {
    test::NtpResponder server;
    server.seconds = 3913056000u;
    for (const bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "worker thread" : "frame steps");
        BackgroundJobs::Network().SetThreaded(threaded);
        BuildSettings settings = server.Settings();
        settings.ntpHost = "localhost";
        net->UseSettings(settings);
        asker->answeredAtFrame = -1;
        asker->StartRoutine(asker->Ask());
        FramesUntilAnswered(std::chrono::seconds(5));
        EXPECT_DOUBLE_EQ(asker->answer, 3913056000.0);
    }
    BackgroundJobs::Network().SetThreaded(true);

    net->UseSettings(BuildSettings::FromEnvironment([](const char* name) -> const char* {
        return std::string_view(name) == "CROSSTOWN_NTP_HOST" ? "no-such-host.invalid" : nullptr;
    }));
    asker->answeredAtFrame = -1;
    asker->StartRoutine(asker->Ask());
    FramesUntilAnswered(std::chrono::seconds(30));
    EXPECT_EQ(asker->answer, -1.0);
    EXPECT_TRUE(Log::CapturedContains("no-such-host.invalid"));
}

}  // namespace
}  // namespace ct
