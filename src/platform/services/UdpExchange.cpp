/*
 * Carries one request through its stages: not started, resolving, waiting for the reply, finished.
 * Poll advances as far as it can without blocking, while Wait blocks until the end; both use the
 * same steps to send, read and fail, and may be mixed on one exchange. Only the look-up record is
 * shared with the background job, under its mutex; the rest belongs to the caller.
 */
#include "platform/services/UdpExchange.h"

#include <condition_variable>
#include <mutex>

#include "platform/core/BackgroundJobs.h"

namespace ct {

// The resolver's answer, shared with the job that asks it, so that an exchange given up
// (its caller gone) leaves the job something to write to.
struct UdpExchange::Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<Ipv4Address> address;
    std::string error;
};

UdpExchange::UdpExchange(Request request) : request_(std::move(request)) {}

UdpExchange::~UdpExchange() = default;

bool UdpExchange::Poll() {
    if (stage_ == Stage::NotStarted) {
        if (std::optional<Ipv4Address> dotted = UdpSocket::ParseDotted(request_.host)) {
            Resolved(dotted, {});
        } else {
            stage_ = Stage::Resolving;
            lookup_ = std::make_shared<Lookup>();
            // The job captures the shared record and a copy of the host, not this object, which
            // may be destroyed before the resolver answers. It resolves before taking the mutex,
            // so a Poll meanwhile is not held up.
            BackgroundJobs::Network().Post([lookup = lookup_, host = request_.host] {
                std::string error;
                std::optional<Ipv4Address> address = UdpSocket::Resolve(host, error);
                std::lock_guard lock(lookup->mutex);
                lookup->address = address;
                lookup->error = std::move(error);
                lookup->finished = true;
                lookup->done.notify_all();
            });
        }
    }
    if (stage_ == Stage::Resolving) {
        std::unique_lock lock(lookup_->mutex);
        if (!lookup_->finished) return false;
        TakeLookup(lock);
        return finished();  // the reply cannot be there yet: it was only just sent
    }
    if (stage_ == Stage::Waiting) ReadReply();
    return finished();
}

void UdpExchange::Wait() {
    if (stage_ == Stage::NotStarted) {
        std::string error;
        std::optional<Ipv4Address> address = UdpSocket::Resolve(request_.host, error);
        Resolved(address, error);
    }
    if (stage_ == Stage::Resolving) {
        // Without a worker thread the look-up waits in the lane's queue: run it here.
        if (!BackgroundJobs::Network().threaded()) BackgroundJobs::Network().Drain();
        std::unique_lock lock(lookup_->mutex);
        // The predicate returns at once when the job has already finished, and a notification sent
        // before this wait is not missed.
        lookup_->done.wait(lock, [this] { return lookup_->finished; });
        TakeLookup(lock);
    }
    while (stage_ == Stage::Waiting) {
        // Rounded up, because 0.4 ms cut to 0 would make this loop spin until the deadline. Once
        // the deadline has passed, the wait is zero and ReadReply ends the loop with a time-out.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        socket_->WaitReadable(static_cast<int>(left.count()));
        ReadReply();
    }
}

void UdpExchange::TakeLookup(std::unique_lock<std::mutex>& lock) {
    // Copied out before the lock goes: Resolved lets go of the look-up.
    std::optional<Ipv4Address> address = lookup_->address;
    std::string error = lookup_->error;
    // The mutex lives inside the look-up, and Resolved may drop its last reference, so it must be
    // unlocked first.
    lock.unlock();
    Resolved(address, error);
}

void UdpExchange::Resolved(const std::optional<Ipv4Address>& address, const std::string& error) {
    lookup_.reset();
    if (!address) return Fail(error);
    socket_.emplace();
    if (!socket_->Connect(*address, request_.port) ||
        !socket_->Send(request_.datagram.data(), request_.datagram.size()))
        return Fail(socket_->LastError());
    // Counted from after the send, so a slow look-up takes nothing from the time for the reply.
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(request_.receiveTimeoutMs);
    stage_ = Stage::Waiting;
}

void UdpExchange::ReadReply() {
    std::vector<uint8_t> buffer(request_.maxReplyLength);
    const int got = socket_->ReceiveNow(buffer.data(), buffer.size());
    // An empty datagram (0 bytes) is a valid reply too. The socket is read before the deadline is
    // checked, so a reply that came during a long frame is still accepted.
    if (got >= 0) {
        buffer.resize(static_cast<size_t>(got));
        reply_ = std::move(buffer);
        socket_.reset();
        stage_ = Stage::Finished;
    } else if (got != UdpSocket::kNothingYet) {
        Fail(socket_->LastError());
    } else if (std::chrono::steady_clock::now() >= deadline_) {
        Fail("receive timed out after " + std::to_string(request_.receiveTimeoutMs) + " ms");
    }
}

// Takes its text by value: the reason often lives in the socket, which is destroyed here. It must
// not stay empty, since succeeded() reads an empty error as success.
void UdpExchange::Fail(std::string why) {
    error_ = why.empty() ? std::string("failed") : std::move(why);
    socket_.reset();
    stage_ = Stage::Finished;
}

}  // namespace ct
