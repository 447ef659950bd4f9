#include "menu/TimeInternet.h"

#include <cstring>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/OriginClock.h"
#include "platform/services/UdpSocket.h"

namespace ct {

namespace {
// Leap indicator 0, version 3, mode 3 (client).
constexpr uint8_t kClientRequest = 0x1B;

uint32_t BigEndian32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

double Failed(const std::string& why) {
    LogLine("Could not get NTP time");
    LogLine(why);
    return -1;
}
}  // namespace

void TimeInternet::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<TimeInternet>("TimeInternet");
}

double TimeInternet::TransmitTimeOf(const uint8_t (&packet)[48]) {
    const uint64_t seconds = BigEndian32(packet + 40);
    const uint64_t fraction = BigEndian32(packet + 44);
    // The fraction is in units of 2^-32 s; keep whole milliseconds, as the daily rewards and
    // the ad timer only ever look at whole seconds.
    const uint64_t milliseconds = seconds * 1000 + ((fraction * 1000) >> 32);
    return static_cast<double>(milliseconds) / 1000.0;
}

double TimeInternet::NtpTime() { return NtpTime(settings_ ? *settings_ : BuildSettings::Current()); }

double TimeInternet::NtpTime(const BuildSettings& settings) {
    // A page cannot send UDP: the browser build reads the clock of the page's own server.
    if (OriginClock::Exists()) {
        std::string error;
        if (std::optional<double> seconds = OriginClock::Read(error)) return *seconds;
        return Failed(error);
    }

    uint8_t packet[kPacketSize] = {};
    packet[0] = kClientRequest;

    std::string error;
    std::optional<Ipv4Address> address = UdpSocket::Resolve(settings.ntpHost, error);
    if (!address) return Failed(error);

    UdpSocket socket;
    if (!socket.Connect(*address, static_cast<uint16_t>(settings.ntpPort)) ||
        !socket.SetReceiveTimeout(kReceiveTimeoutMs) || !socket.Send(packet, sizeof packet) ||
        socket.Receive(packet, sizeof packet) < 0)
        return Failed(socket.LastError());
    socket.Close();

    // A short reply leaves the rest of the request in place (zeros), as the server sent it.
    return TransmitTimeOf(packet);
}

}  // namespace ct
