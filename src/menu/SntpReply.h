#pragma once
// What a network-time reply may be taken for. The daily calendar and the revive-ad allowance
// pay out by this time, so a reply counts only when it is an SNTP server's answer (RFC 4330):
// exactly 48 bytes, mode 4 (server), a stratum from 1 to 15 (0 is a "kiss-o'-death" refusal,
// 16 and above an unsynchronised clock), a leap indicator other than 3 (the server's own clock
// is not set) and a transmit time other than 0. Anything else is "no time". Pure: the request,
// the socket and the waiting are the network-time client's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ct {

inline constexpr size_t kSntpPacketSize = 48;

// The server's transmit time, in seconds since 1900-01-01 00:00 UTC to the millisecond (the
// fraction cut, not rounded), or nothing with the reason in *why.
std::optional<double> ParseSntpReply(std::span<const uint8_t> reply, std::string* why = nullptr);

// The transmit timestamp of a 48-byte packet (bytes 40-47), whatever the rest says.
double SntpTransmitTime(std::span<const uint8_t, kSntpPacketSize> packet);

}  // namespace ct
