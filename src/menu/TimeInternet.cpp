#include "menu/TimeInternet.h"

#include <cstring>

#include "menu/SntpReply.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/UdpSocket.h"

namespace ct {

namespace {
// Leap indicator 0, version 3, mode 3 (client).
constexpr uint8_t kClientRequest = 0x1B;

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

double TimeInternet::TransmitTimeOf(const uint8_t (&packet)[48]) { return SntpTransmitTime(packet); }

double TimeInternet::NtpTime() { return NtpTime(settings_ ? *settings_ : BuildSettings::Current()); }

double TimeInternet::NtpTime(const BuildSettings& settings) {
    uint8_t packet[kPacketSize] = {};
    packet[0] = kClientRequest;

    std::string error;
    std::optional<Ipv4Address> address = UdpSocket::Resolve(settings.ntpHost, error);
    if (!address) return Failed(error);

    // Room for more than a reply, so that a datagram longer than 48 bytes shows as one.
    uint8_t reply[kPacketSize + 16] = {};
    UdpSocket socket;
    int got = -1;
    if (!socket.Connect(*address, static_cast<uint16_t>(settings.ntpPort)) ||
        !socket.SetReceiveTimeout(kReceiveTimeoutMs) || !socket.Send(packet, sizeof packet) ||
        (got = socket.Receive(reply, sizeof reply)) < 0)
        return Failed(socket.LastError());
    socket.Close();

    // Only a time server's answer is a time: an empty, cut or refusing reply is none.
    std::string why;
    const std::optional<double> time = ParseSntpReply({reply, static_cast<size_t>(got)}, &why);
    return time ? *time : Failed(why);
}

}  // namespace ct
