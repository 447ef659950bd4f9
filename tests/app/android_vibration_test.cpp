// Vibration requests reach the phone only on API level 26 and up, only while the player
// allows vibration, and never on a platform that is not Android.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AndroidVibration.h"
#include "platform/core/Log.h"
#include "platform/services/RecordingVibrator.h"

namespace ct {
namespace {

// A device that records what it is asked but says it is not Android (with a modern API level,
// so only the platform check can keep it still).
class NotAndroidRecorder final : public VibratorDevice {
public:
    bool IsAndroid() const override { return false; }
    int ApiLevel() const override { return 30; }
    bool HasVibrator() const override { return true; }
    bool HasAmplitudeControl() const override { return true; }
    int DefaultAmplitude() const override { return kDefaultAmplitude; }
    void Vibrate(const OneShot& shot) override { requests.emplace_back(shot); }
    void VibrateWaveform(const Waveform& wave) override { requests.emplace_back(wave); }
    std::vector<VibrationRequest> requests;
};

class AndroidVibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Log::StartCapture();
        AndroidVibration::vibrations_disabled = false;
    }
    void TearDown() override {
        VibratorDevice::SetCurrent(nullptr);
        AndroidVibration::vibrations_disabled = false;
        AndroidVibration::Initialise();  // back to the desktop device, no handle to a dead one
        Log::StopCapture();
        Log::SetEchoToStderr(true);
    }

    template <class Device>
    Device& Install(std::unique_ptr<Device> device) {
        Device& ref = *device;
        VibratorDevice::SetCurrent(std::move(device));
        AndroidVibration::Initialise();
        return ref;
    }
    RecordingVibrator& Phone(RecordingVibrator::Traits traits) {
        return Install(std::make_unique<RecordingVibrator>(traits));
    }

    // The game's requests: a car tap, a crash, the waiting-time penalty's four pulses.
    static void PlayTheGamesRequests() {
        AndroidVibration::CreateOneShot(50, 5);
        AndroidVibration::CreateOneShot(500, 200);
        AndroidVibration::CreateWaveform({0, 50, 10, 50, 10, 50, 10, 50, 10}, -1);
    }
};

TEST_F(AndroidVibrationTest, OffAndroidItSaysWhyAndNeverVibrates) {
    NotAndroidRecorder& device = Install(std::make_unique<NotAndroidRecorder>());
    EXPECT_TRUE(Log::CapturedContains("not Android"));
    EXPECT_FALSE(AndroidVibration::s_UseModernAPI);
    PlayTheGamesRequests();
    EXPECT_TRUE(device.requests.empty());
}

TEST_F(AndroidVibrationTest, OnlyApiLevel26AndUpVibrates) {
    struct Case {
        int apiLevel;
        bool modern;
        const char* logged;
    };
    for (const Case c : {Case{21, false, "Device is not using the Modern API."},
                         Case{25, false, "Device is not using the Modern API."},
                         Case{26, true, "Device is using Modern API."},
                         Case{34, true, "Device is using Modern API."}}) {
        SCOPED_TRACE(c.apiLevel);
        Log::StartCapture();
        RecordingVibrator& phone = Phone({.apiLevel = c.apiLevel});
        EXPECT_EQ(AndroidVibration::s_UseModernAPI, c.modern);
        EXPECT_EQ(Log::Captured(), std::vector<std::string>{c.logged});

        AndroidVibration::CreateOneShot(50, 5);
        if (c.modern) {
            EXPECT_EQ(phone.requests, (std::vector<VibrationRequest>{OneShot{50, 5}}));
        } else {
            EXPECT_TRUE(phone.requests.empty());
        }
    }
}

TEST_F(AndroidVibrationTest, RequestsReachTheVibratorAsAsked) {
    RecordingVibrator& phone = Phone({.apiLevel = 26, .defaultAmplitude = 128});
    PlayTheGamesRequests();
    AndroidVibration::CreateOneShot(100, -1);                   // the device's own strength
    AndroidVibration::CreateWaveform({200, 100, 200, 100}, 1);  // loops from the second entry
    EXPECT_EQ(phone.requests, (std::vector<VibrationRequest>{
                                  OneShot{50, 5},
                                  OneShot{500, 200},
                                  Waveform{{0, 50, 10, 50, 10, 50, 10, 50, 10}, -1},
                                  OneShot{100, 128},
                                  Waveform{{200, 100, 200, 100}, 1},
                              }));
}

TEST_F(AndroidVibrationTest, SwitchedOffVibrationIgnoresEveryRequestUntilSwitchedOn) {
    RecordingVibrator& phone = Phone({.apiLevel = 30});
    AndroidVibration::vibrations_disabled = true;
    PlayTheGamesRequests();
    EXPECT_TRUE(phone.requests.empty());

    // The settings flip the flag; the next request vibrates without a new set-up.
    AndroidVibration::vibrations_disabled = false;
    AndroidVibration::CreateOneShot(500, 200);
    EXPECT_EQ(phone.requests, (std::vector<VibrationRequest>{OneShot{500, 200}}));
}

TEST_F(AndroidVibrationTest, ASecondSetUpForgetsTheEarlierPhone) {
    RecordingVibrator& phone = Phone({.apiLevel = 30});
    auto keptAlive = VibratorDevice::SetCurrent(std::make_unique<NotAndroidRecorder>());  // still `phone`
    AndroidVibration::Initialise();
    EXPECT_FALSE(AndroidVibration::s_UseModernAPI);
    PlayTheGamesRequests();
    EXPECT_TRUE(phone.requests.empty());
}

TEST_F(AndroidVibrationTest, APhoneSwappedOutWithoutANewSetUpIsNeverCalled) {
    Phone({.apiLevel = 30});
    // The old phone is destroyed here; the wrapper must not reach through its stale handle,
    // nor hand the request to a device it never set up.
    auto other = std::make_unique<RecordingVibrator>(RecordingVibrator::Traits{.apiLevel = 30});
    RecordingVibrator& newPhone = *other;
    VibratorDevice::SetCurrent(std::move(other));
    PlayTheGamesRequests();
    EXPECT_TRUE(newPhone.requests.empty());

    AndroidVibration::Initialise();
    AndroidVibration::CreateOneShot(50, 5);
    EXPECT_EQ(newPhone.requests, (std::vector<VibrationRequest>{OneShot{50, 5}}));
}

}  // namespace
}  // namespace ct
