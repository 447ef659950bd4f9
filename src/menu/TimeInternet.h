#pragma once
// A minimal network-time client: one SNTP request, the server's transmit time in seconds
// since 1900-01-01 00:00 UTC, or -1 when no time was obtained (no answer within 1000 ms, or an
// answer that is not a time server's: ParseSntpReply).
// It sits on the "GameManager" object, where the daily rewards and the revive-ad timer find it.
//
// The request never holds up a frame: NtpTime() sends it and hands back the answer to come,
// which a routine waits for (`double now = co_await net->NtpTime();`) while frames go on. In
// runs stepped as fast as possible (headless, tests) the answer is waited for at once, so that
// those runs repeat exactly.
//
// In the browser, which cannot send UDP, the time comes from the page's own server instead
// (platform/services/OriginClock.h), with the same "no time" result and log lines.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/BuildSettings.h"

namespace ct {

// The answer to one network-time request.
class NtpAnswer {
public:
    // Without a request: "no time" at once (there was no client to ask).
    NtpAnswer() = default;

    // Looks for the reply without waiting; true once the answer is known.
    bool Ready();
    // Waits here for the answer.
    double Wait();
    // Seconds since 1900, or -1 for no time; meaningful once Ready.
    double Seconds() const;

    // A routine waits for it like for anything else, and gets the seconds.
    bool await_ready() { return Ready(); }
    void await_suspend(Routine::Handle routine);
    double await_resume() const { return Seconds(); }

private:
    friend class TimeInternet;
    struct Exchange;
    std::shared_ptr<Exchange> exchange_;
};

class TimeInternet : public Component {
public:
    static constexpr int kReceiveTimeoutMs = 1000;
    static constexpr size_t kPacketSize = 48;

    static void Register();

    // Asks the server of the build settings (or of UseSettings) for the time.
    NtpAnswer NtpTime();
    // One request to settings.ntpHost:ntpPort; `waitHere` takes the answer before returning.
    // Failures log "Could not get NTP time" and then what went wrong, and give -1.
    static NtpAnswer NtpTime(const BuildSettings& settings, bool waitHere);

    // Reads the transmit timestamp of a 48-byte reply (bytes 40-47), to the millisecond.
    static double TransmitTimeOf(const uint8_t (&packet)[48]);
    // The time a received reply gives (the one place a reply is read): -1, logged as a failure,
    // when it is not a time server's answer (ParseSntpReply).
    static double TimeOfReply(const std::vector<uint8_t>& reply);

    // Points this component at another server (a local one in tests, a store build's own).
    void UseSettings(BuildSettings settings) { settings_ = std::move(settings); }

private:
    std::optional<BuildSettings> settings_;
};

// Whole seconds of a network time (the fraction is cut off); -1 for -1 and for anything no
// stored time could be (outside 0 .. TimeCheck::kLatestStored, or not a number), so that the
// cast stays defined whatever the value.
int64_t WholeSeconds(double ntpSeconds);

}  // namespace ct
