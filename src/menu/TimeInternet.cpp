#include "menu/TimeInternet.h"

#include <cstring>

#include "menu/SntpReply.h"
#include "menu/TimeCheck.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/OriginClock.h"
#include "platform/services/UdpExchange.h"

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

// One request on its way, and its answer once the exchange is over.
struct NtpAnswer::Exchange {
    std::optional<UdpExchange> udp;
    bool answered = false;
    double seconds = -1;

    void TakeAnswer() {
        answered = true;
        seconds = udp->succeeded() ? TimeInternet::TimeOfReply(udp->reply()) : Failed(udp->error());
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

int64_t WholeSeconds(double ntpSeconds) {
    return ntpSeconds >= 0 && ntpSeconds < static_cast<double>(TimeCheck::kLatestStored) ? static_cast<int64_t>(ntpSeconds)
                                                                                         : -1;
}

void TimeInternet::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<TimeInternet>("TimeInternet");
}

double TimeInternet::TransmitTimeOf(const uint8_t (&packet)[48]) { return SntpTransmitTime(packet); }

double TimeInternet::TimeOfReply(const std::vector<uint8_t>& reply) {
    // Only a time server's answer is a time: an empty, cut or refusing reply is none.
    std::string why;
    const std::optional<double> time = ParseSntpReply(reply, &why);
    return time ? *time : Failed(why);
}

NtpAnswer TimeInternet::NtpTime() {
    return NtpTime(settings_ ? *settings_ : BuildSettings::Current(), !gameObject().world().realTimeFrames());
}

NtpAnswer TimeInternet::NtpTime(const BuildSettings& settings, bool waitHere) {
    // A page cannot send UDP: the browser build reads the clock of the page's own server, whose
    // newest answer is there at once.
    if (OriginClock::Exists()) {
        NtpAnswer answer;
        answer.exchange_ = std::make_shared<NtpAnswer::Exchange>();
        std::string error;
        const std::optional<double> seconds = OriginClock::Read(error);
        answer.exchange_->answered = true;
        answer.exchange_->seconds = seconds ? *seconds : Failed(error);
        return answer;
    }

    UdpExchange::Request request;
    request.host = settings.ntpHost;
    request.port = static_cast<uint16_t>(settings.ntpPort);
    request.datagram.assign(kPacketSize, 0);
    request.datagram[0] = kClientRequest;
    // Room for more than a reply, so that a datagram longer than 48 bytes shows as one.
    request.maxReplyLength = kPacketSize + 16;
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
