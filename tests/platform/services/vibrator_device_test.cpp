/*
 * Checks the process-wide vibration device, first the desktop one and then a recorder put in its
 * place. Requests go through the current device, so the recorder sees them in order with their
 * values.
 */
#include "platform/services/VibratorDevice.h"

#include <gtest/gtest.h>

#include "platform/services/RecordingVibrator.h"

namespace ct {
namespace {

TEST(VibratorDeviceTest, DesktopDeviceIsNotAndroidAndDropsRequests) {
    VibratorDevice& device = VibratorDevice::Current();
    EXPECT_FALSE(device.IsAndroid());
    EXPECT_FALSE(device.HasVibrator());
    EXPECT_EQ(device.ApiLevel(), 0);
    device.Vibrate(OneShot{50, 5});  // must be harmless
}

TEST(VibratorDeviceTest, InstalledRecorderSeesRequestsUntilTheDesktopDeviceIsBack) {
    auto owned = std::make_unique<RecordingVibrator>(RecordingVibrator::Traits{.apiLevel = 25});
    // Ownership moves into SetCurrent on the next line, so this plain pointer is kept to look at
    // the requests.
    RecordingVibrator* recorder = owned.get();
    auto previous = VibratorDevice::SetCurrent(std::move(owned));
    ASSERT_NE(previous, nullptr);

    VibratorDevice& device = VibratorDevice::Current();
    EXPECT_TRUE(device.IsAndroid());
    EXPECT_EQ(device.ApiLevel(), 25);
    device.Vibrate(OneShot{500, 200});
    device.VibrateWaveform(Waveform{{0, 50, 10, 50}, -1});
    EXPECT_EQ(recorder->requests,
              (std::vector<VibrationRequest>{OneShot{500, 200}, Waveform{{0, 50, 10, 50}, -1}}));

    // Null brings the desktop device back, so later tests do not meet the recorder.
    VibratorDevice::SetCurrent(nullptr);
    EXPECT_FALSE(VibratorDevice::Current().IsAndroid());
}

}  // namespace
}  // namespace ct
