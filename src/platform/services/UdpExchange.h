#pragma once
// One datagram to a host and one datagram back, asked without holding up the frame: the host
// name is looked up as a background job (a dotted address needs none), the datagram goes out
// once the address is known, and each Poll (once a frame) reads the reply from a non-blocking
// socket if it has come. Only the receive has a time-out, counted from the send, as for a
// blocking socket. Wait() finishes the same exchange in the caller instead, for runs that must
// repeat exactly whatever the network's speed.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/UdpSocket.h"

namespace ct {

class UdpExchange {
public:
    struct Request {
        std::string host;
        uint16_t port = 0;
        std::vector<uint8_t> datagram;
        size_t maxReplyLength = 0;  // longer replies are cut, as a receive buffer cuts them
        int receiveTimeoutMs = 1000;
    };

    explicit UdpExchange(Request request);
    ~UdpExchange();
    UdpExchange(const UdpExchange&) = delete;
    UdpExchange& operator=(const UdpExchange&) = delete;

    // Moves the exchange on without waiting: starts the look-up, sends once the address is
    // known, takes the reply if it has come, gives up once the time-out has passed. True once
    // the exchange is over, answered or failed.
    bool Poll();
    // Finishes the exchange here, waiting for the resolver and then for the reply.
    void Wait();

    bool finished() const { return stage_ == Stage::Finished; }
    bool succeeded() const { return finished() && error_.empty(); }
    // The bytes received (at most maxReplyLength), once succeeded.
    const std::vector<uint8_t>& reply() const { return reply_; }
    // What went wrong, in the socket's words ("receive timed out after 1000 ms").
    const std::string& error() const { return error_; }

private:
    enum class Stage { NotStarted, Resolving, Waiting, Finished };
    struct Lookup;

    // Takes the finished look-up's answer (LOCK holds its mutex) and goes on with it.
    void TakeLookup(std::unique_lock<std::mutex>& lock);
    void Resolved(const std::optional<Ipv4Address>& address, const std::string& error);
    void ReadReply();
    void Fail(std::string why);

    Request request_;
    Stage stage_ = Stage::NotStarted;
    std::shared_ptr<Lookup> lookup_;
    std::optional<UdpSocket> socket_;
    std::chrono::steady_clock::time_point deadline_;
    std::vector<uint8_t> reply_;
    std::string error_;
};

}  // namespace ct
