// The network-time reply check takes whatever datagram came back: no time, or a time of the
// 32-bit era from a 48-byte server answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "menu/SntpReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ct;
    std::string why;
    const std::optional<double> time = ParseSntpReply(std::span<const uint8_t>(data, size), &why);
    if (time && (size != kSntpPacketSize || !(*time > 0) || !(*time < 4294967296.0))) std::abort();
    if (!time && why.empty()) std::abort();
    return 0;
}
