#pragma once
// A minimal network-time client: one SNTP request, the server's transmit time in seconds
// since 1900-01-01 00:00 UTC, or -1 when no time was obtained. Blocking (1000 ms time-out).
#include <cstdint>

#include "platform/Component.h"

namespace ct {

class TimeInternet : public Component {
public:
    static void Register();
    double NtpTime();
    // Reads the transmit timestamp of a 48-byte reply (bytes 40-47).
    static double TransmitTimeOf(const uint8_t (&packet)[48]);
};

}  // namespace ct
