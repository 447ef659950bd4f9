#pragma once
// A network-time server on the loopback interface for tests: a thread that answers each
// request with a reply of `replyLength` bytes (up to 64) carrying `seconds` and `fraction` as
// the transmit time after a header of `firstByte` (leap indicator, version, mode) and
// `stratum`, or stays silent. It stops when destroyed and in any case after `lifetime`.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "platform/services/BuildSettings.h"

namespace ct::test {

class NtpResponder {
public:
    explicit NtpResponder(bool answer = true, std::chrono::seconds lifetime = std::chrono::seconds(20))
        : answer_(answer), lifetime_(lifetime) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        local.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        socklen_t length = sizeof local;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
        port_ = ntohs(local.sin_port);
        timeval poll{0, 50 * 1000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &poll, sizeof poll);
        thread_ = std::thread([this] { Serve(); });
    }
    ~NtpResponder() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

    std::atomic<uint32_t> seconds{0};
    std::atomic<uint32_t> fraction{0};
    std::atomic<int> replyLength{48};
    std::atomic<uint8_t> firstByte{0x1C};  // no leap warning, version 3, mode 4 (server)
    std::atomic<uint8_t> stratum{2};
    std::atomic<int> requests{0};
    std::atomic<int> lastRequestFirstByte{-1};
    std::atomic<int> lastRequestLength{-1};

    int port() const { return port_; }
    // Build settings that send the network-time request here.
    BuildSettings Settings() const {
        const std::string portText = std::to_string(port_);
        return BuildSettings::FromEnvironment([portText](const char* name) -> const char* {
            if (std::strcmp(name, "CROSSTOWN_NTP_HOST") == 0) return "127.0.0.1";
            if (std::strcmp(name, "CROSSTOWN_NTP_PORT") == 0) return portText.c_str();
            return nullptr;
        });
    }

private:
    void Serve() {
        const auto deadline = std::chrono::steady_clock::now() + lifetime_;
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            uint8_t packet[64] = {};
            sockaddr_in peer{};
            socklen_t peerLength = sizeof peer;
            ssize_t got = ::recvfrom(fd_, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&peer), &peerLength);
            if (got < 0) continue;
            ++requests;
            lastRequestLength = static_cast<int>(got);
            lastRequestFirstByte = got > 0 ? packet[0] : -1;
            if (!answer_) continue;
            uint8_t reply[64] = {};
            reply[0] = firstByte.load();
            reply[1] = stratum.load();
            const uint32_t s = htonl(seconds.load()), f = htonl(fraction.load());
            std::memcpy(reply + 40, &s, 4);
            std::memcpy(reply + 44, &f, 4);
            ::sendto(fd_, reply, static_cast<size_t>(replyLength.load()), 0, reinterpret_cast<sockaddr*>(&peer),
                     peerLength);
        }
    }

    bool answer_;
    std::chrono::seconds lifetime_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace ct::test
