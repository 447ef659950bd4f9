// The network-time client: decoding of the transmit timestamp, and whole exchanges with a
// server on the loopback interface (good reply, short reply, no reply), answered at once in
// stepped runs and while frames go on in real-time runs.
#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <cstdint>
#include <vector>

#include "menu/NtpResponder.h"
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

TEST_F(TimeInternetNet, AReplyShorterThan41BytesLeavesTheTimestampAtZero) {
    test::NtpResponder server;
    server.seconds = 3913056000u;
    for (const int length : {0, 12, 40}) {
        server.replyLength = length;
        EXPECT_DOUBLE_EQ(TimeInternet::NtpTime(server.Settings(), true).Seconds(), 0.0) << length;
    }
    // 44 bytes reach the seconds but not the fraction.
    server.replyLength = 44;
    server.fraction = 0x80000000u;
    EXPECT_DOUBLE_EQ(TimeInternet::NtpTime(server.Settings(), true).Seconds(), 3913056000.0);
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
