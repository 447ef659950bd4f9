/*
 * Checks that a datagram is a usable time server's answer and turns its transmit timestamp into
 * seconds. ParseSntpReply tests the size before it reads a byte, then the header fields, and only
 * then calls SntpTransmitTime.
 */
#include "menu/SntpReply.h"

namespace ct {
namespace {

constexpr uint8_t kModeServer = 4;
constexpr uint8_t kLeapAlarm = 3;  // "clock not synchronised"
constexpr uint8_t kLastStratum = 15;

uint32_t BigEndian32(const uint8_t* bytes) {
    // Each byte is widened first, because a top byte of 0x80 or more shifted as a plain int would
    // reach the sign bit.
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

std::optional<double> NoTime(std::string* why, const std::string& reason) {
    if (why) *why = "not a time server's reply: " + reason;
    return std::nullopt;
}

}  // namespace

double SntpTransmitTime(std::span<const uint8_t, kSntpPacketSize> packet) {
    const uint64_t seconds = BigEndian32(packet.data() + 40);
    // Scaled in 64 bits so the product cannot overflow: a fraction of 0x80000000 becomes 500 ms.
    const uint64_t fraction = BigEndian32(packet.data() + 44);
    // The fraction is in units of 2^-32 s; keep whole milliseconds, as the daily rewards and
    // the ad timer only ever look at whole seconds.
    const uint64_t milliseconds = seconds * 1000 + ((fraction * 1000) >> 32);
    return static_cast<double>(milliseconds) / 1000.0;
}

std::optional<double> ParseSntpReply(std::span<const uint8_t> reply, std::string* why) {
    if (reply.size() != kSntpPacketSize)
        return NoTime(why, std::to_string(reply.size()) + " bytes where 48 belong");
    // The first byte packs leap, version and mode: 0x24 gives leap 0 and mode 4, which passes.
    const uint8_t leap = reply[0] >> 6;
    const uint8_t mode = reply[0] & 0x07;
    const uint8_t stratum = reply[1];
    if (mode != kModeServer) return NoTime(why, "mode " + std::to_string(mode) + ", not a server's 4");
    if (stratum == 0) return NoTime(why, "stratum 0 (kiss-o'-death)");
    if (stratum > kLastStratum) return NoTime(why, "stratum " + std::to_string(stratum) + " (not synchronised)");
    if (leap == kLeapAlarm) return NoTime(why, "leap indicator 3 (its clock is not set)");
    const double seconds = SntpTransmitTime(reply.first<kSntpPacketSize>());
    if (seconds == 0) return NoTime(why, "transmit time 0");
    return seconds;
}

}  // namespace ct
