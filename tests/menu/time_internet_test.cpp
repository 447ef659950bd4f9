// The network-time client: decoding of the transmit timestamp, and whole exchanges with a
// server on the loopback interface (good reply, short reply, no reply).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "menu/NtpResponder.h"
#include "menu/TimeInternet.h"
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
    World world;
    TimeInternet* net = nullptr;
};

TEST_F(TimeInternetNet, AGoodReplyGivesTheServersTransmitTimeFromOneClientRequest) {
    test::NtpResponder server;
    server.seconds = 3913056000u;
    server.fraction = 0x80000000u;
    net->UseSettings(server.Settings());

    EXPECT_DOUBLE_EQ(net->NtpTime(), 3913056000.5);
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(server.lastRequestLength, 48);
    EXPECT_EQ(server.lastRequestFirstByte, 0x1B);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(TimeInternetNet, AReplyShorterThan41BytesLeavesTheTimestampAtZero) {
    test::NtpResponder server;
    server.seconds = 3913056000u;
    for (const int length : {0, 12, 40}) {
        server.replyLength = length;
        EXPECT_DOUBLE_EQ(TimeInternet::NtpTime(server.Settings()), 0.0) << length;
    }
    // 44 bytes reach the seconds but not the fraction.
    server.replyLength = 44;
    server.fraction = 0x80000000u;
    EXPECT_DOUBLE_EQ(TimeInternet::NtpTime(server.Settings()), 3913056000.0);
}

TEST_F(TimeInternetNet, NoReplyGivesMinusOneAfterTheTimeOutWithTwoLogLines) {
    test::NtpResponder silent(/*answer=*/false);
    net->UseSettings(silent.Settings());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(net->NtpTime(), -1.0);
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
    EXPECT_EQ(TimeInternet::NtpTime(settings), -1.0);
    const std::vector<std::string>& lines = Log::Captured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Could not get NTP time");
    EXPECT_NE(lines[1].find("no-such-host.invalid"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace ct
