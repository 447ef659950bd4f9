#pragma once
// A minimal network-time client: one SNTP request, the server's transmit time in seconds
// since 1900-01-01 00:00 UTC, or -1 when no time was obtained (no answer, or an answer that is
// not a time server's: ParseSntpReply). Blocking (1000 ms time-out).
// It sits on the "GameManager" object, where the daily rewards and the revive-ad timer find it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/BuildSettings.h"

namespace ct {

class TimeInternet : public Component {
public:
    static constexpr int kReceiveTimeoutMs = 1000;
    static constexpr size_t kPacketSize = 48;

    static void Register();

    // Asks the server of the build settings (or of UseSettings) for the time.
    double NtpTime();
    // One request to settings.ntpHost:ntpPort. Failures log "Could not get NTP time" and then
    // what went wrong, and give -1.
    static double NtpTime(const BuildSettings& settings);

    // Reads the transmit timestamp of a 48-byte reply (bytes 40-47), to the millisecond.
    static double TransmitTimeOf(const uint8_t (&packet)[48]);

    // Points this component at another server (a local one in tests, a store build's own).
    void UseSettings(BuildSettings settings) { settings_ = std::move(settings); }

private:
    std::optional<BuildSettings> settings_;
};

}  // namespace ct
