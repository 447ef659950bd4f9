#include "menu/TimeInternet.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/UdpExchange.h"

namespace ct {

namespace {
// Leap indicator 0, version 3, mode 3 (client).
constexpr uint8_t kClientRequest = 0x1B;

uint32_t BigEndian32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}
}  // namespace

// One request on its way, and its answer once the exchange is over.
struct NtpAnswer::Exchange {
    std::optional<UdpExchange> udp;
    bool answered = false;
    double seconds = -1;

    void TakeAnswer() {
        answered = true;
        if (!udp->succeeded()) {
            LogLine("Could not get NTP time");
            LogLine(udp->error());
            seconds = -1;
        } else {
            seconds = TimeInternet::TimeOfReply(udp->reply());
        }
        udp.reset();
    }
};

bool NtpAnswer::Ready() {
    if (!exchange_) return true;
    if (!exchange_->answered && exchange_->udp->Poll()) exchange_->TakeAnswer();
    return exchange_->answered;
}

double NtpAnswer::Wait() {
    if (exchange_ && !exchange_->answered) {
        exchange_->udp->Wait();
        exchange_->TakeAnswer();
    }
    return Seconds();
}

double NtpAnswer::Seconds() const { return exchange_ ? exchange_->seconds : -1; }

void NtpAnswer::await_suspend(Routine::Handle routine) {
    // Polled once a frame; the exchange lives as long as the routine waits for it.
    WaitUntil{[exchange = exchange_] {
        NtpAnswer answer;
        answer.exchange_ = exchange;
        return answer.Ready();
    }}.await_suspend(routine);
}

int64_t WholeSeconds(double ntpSeconds) { return ntpSeconds < 0 ? -1 : static_cast<int64_t>(ntpSeconds); }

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

double TimeInternet::TimeOfReply(const std::vector<uint8_t>& reply) {
    // The reply is received into the request's buffer: a short reply leaves the rest of the
    // request in place (zeros), as the server sent it.
    uint8_t packet[kPacketSize] = {};
    packet[0] = kClientRequest;
    std::copy_n(reply.begin(), std::min(reply.size(), sizeof packet), packet);
    return TransmitTimeOf(packet);
}

NtpAnswer TimeInternet::NtpTime() {
    return NtpTime(settings_ ? *settings_ : BuildSettings::Current(), !gameObject().world().realTimeFrames());
}

NtpAnswer TimeInternet::NtpTime(const BuildSettings& settings, bool waitHere) {
    UdpExchange::Request request;
    request.host = settings.ntpHost;
    request.port = static_cast<uint16_t>(settings.ntpPort);
    request.datagram.assign(kPacketSize, 0);
    request.datagram[0] = kClientRequest;
    request.maxReplyLength = kPacketSize;
    request.receiveTimeoutMs = kReceiveTimeoutMs;

    NtpAnswer answer;
    answer.exchange_ = std::make_shared<NtpAnswer::Exchange>();
    answer.exchange_->udp.emplace(std::move(request));
    if (waitHere) {
        answer.Wait();
    } else {
        answer.Ready();  // sends at once when the address needs no look-up
    }
    return answer;
}

}  // namespace ct
