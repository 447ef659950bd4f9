/*
 * Wraps a POSIX datagram socket whose calls report failure by return value and keep the reason as
 * text. An address comes from the resolver or from dotted text, Connect fixes the peer, and then
 * datagrams are sent and received. A descriptor of -1 means closed, and the calls that need the
 * socket check for it first, leaving the earlier reason in place.
 */
#include "platform/services/UdpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ct {

#ifdef __EMSCRIPTEN__
namespace {
// The socket emulation of the browser build would try WebSockets to the host instead, which is
// not UDP and would reach a host other than the page's own: it is never used.
constexpr const char* kNoUdpInBrowser = "a page cannot send UDP";
}  // namespace
#endif

std::string Ipv4Address::ToString() const {
    // INET_ADDRSTRLEN holds the longest dotted address, 15 characters, and its closing zero.
    char text[INET_ADDRSTRLEN] = {};
    in_addr address{};
    address.s_addr = networkOrder;
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

std::optional<Ipv4Address> UdpSocket::Resolve(const std::string& host, std::string& error) {
#ifdef __EMSCRIPTEN__
    error = "cannot resolve '" + host + "': " + kNoUdpInBrowser;
    return std::nullopt;
#endif
    addrinfo hints{};
    // Restricts the answer to IPv4, the only family the address type can hold, and to datagram
    // entries, so an address is not repeated for each socket type.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* results = nullptr;
    int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &results);
    // getaddrinfo returns its own codes, which gai_strerror explains; only EAI_SYSTEM means that
    // the reason is in errno.
    if (status != 0) {
        error = "cannot resolve '" + host + "': " +
                (status == EAI_SYSTEM ? std::string(std::strerror(errno)) : ::gai_strerror(status));
        return std::nullopt;
    }
    std::optional<Ipv4Address> found;
    // Stops at the first usable entry. The address is copied out, so the list can be freed
    // straight after.
    for (addrinfo* entry = results; entry && !found; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr)
            found = Ipv4Address{reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr};
    }
    ::freeaddrinfo(results);
    if (!found) error = "cannot resolve '" + host + "': no IPv4 address";
    return found;
}

std::optional<Ipv4Address> UdpSocket::ParseDotted(const std::string& host) {
    in_addr address{};
    if (::inet_pton(AF_INET, host.c_str(), &address) != 1) return std::nullopt;
    return Ipv4Address{address.s_addr};
}

UdpSocket::UdpSocket() {
#ifdef __EMSCRIPTEN__
    // The descriptor stays -1, so later calls fail at their IsOpen check and this reason remains
    // readable.
    lastError_ = kNoUdpInBrowser;
    return;
#endif
    // SOCK_CLOEXEC keeps programs started by this process from inheriting the descriptor.
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) Fail("cannot open a UDP socket", errno);
}

UdpSocket::~UdpSocket() { Close(); }

// Leaves the source at -1, so that only one of the two objects closes the descriptor.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), timeoutMs_(other.timeoutMs_),
      lastError_(std::move(other.lastError_)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    // Without this check, moving an object onto itself would close its own descriptor.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        timeoutMs_ = other.timeoutMs_;
        lastError_ = std::move(other.lastError_);
    }
    return *this;
}

void UdpSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second Close, or the destructor after one, do nothing; the number may by then belong
    // to another file.
    fd_ = -1;
}

// Returns false so that callers can record the reason and fail in one statement.
bool UdpSocket::Fail(const std::string& what, int error) {
    lastError_ = what + ": " + std::strerror(error);
    return false;
}

bool UdpSocket::Connect(Ipv4Address address, uint16_t port) {
    if (!IsOpen()) return false;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    // The port is converted to network order here; the address already is in it.
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address.networkOrder;
    // Connecting a UDP socket sends nothing, so success does not show that the peer is there. A
    // refusal can surface only in a later call.
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0)
        return Fail("cannot connect to " + address.ToString() + ":" + std::to_string(port), errno);
    return true;
}

bool UdpSocket::SetReceiveTimeout(int milliseconds) {
    if (!IsOpen()) return false;
    if (milliseconds < 0) milliseconds = 0;
    timeval timeout{};
    timeout.tv_sec = milliseconds / 1000;
    // 1500 ms becomes 1 s and 500000 microseconds; tv_usec must stay below a million.
    timeout.tv_usec = (milliseconds % 1000) * 1000;
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0)
        return Fail("cannot set the receive time-out", errno);
    // Kept only once the system has accepted it, for the text of Receive's time-out message.
    timeoutMs_ = milliseconds;
    return true;
}

bool UdpSocket::Send(const void* bytes, size_t length) {
    if (!IsOpen()) return false;
    for (;;) {
        ssize_t sent = ::send(fd_, bytes, length, 0);
        // A signal interrupted the call before anything was sent, so repeating it cannot send the
        // datagram twice.
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0) return Fail("send failed", errno);
        if (static_cast<size_t>(sent) != length) {
            lastError_ = "send failed: only " + std::to_string(sent) + " of " + std::to_string(length) +
                         " bytes sent";
            return false;
        }
        return true;
    }
}

int UdpSocket::Receive(void* buffer, size_t maxLength) {
    if (!IsOpen()) return -1;
    for (;;) {
        ssize_t got = ::recv(fd_, buffer, maxLength, 0);
        if (got >= 0) return static_cast<int>(got);
        if (errno == EINTR) continue;
        // On this blocking socket these codes mean that SO_RCVTIMEO ran out.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            lastError_ = "receive timed out after " + std::to_string(timeoutMs_) + " ms";
            return -1;
        }
        Fail("receive failed", errno);
        return -1;
    }
}

int UdpSocket::ReceiveNow(void* buffer, size_t maxLength) {
    if (!IsOpen()) return -1;
    for (;;) {
        // MSG_DONTWAIT applies to this call alone, so the socket stays blocking for Receive.
        ssize_t got = ::recv(fd_, buffer, maxLength, MSG_DONTWAIT);
        if (got >= 0) return static_cast<int>(got);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return kNothingYet;
        Fail("receive failed", errno);
        return -1;
    }
}

// True can also mean a pending error, which the next receive call then reports. A negative time is
// raised to 0, because poll would take it as no limit.
bool UdpSocket::WaitReadable(int milliseconds) {
    if (!IsOpen()) return false;
    pollfd entry{fd_, POLLIN, 0};
    // A refused datagram shows as an error on the socket, which poll reports too.
    return ::poll(&entry, 1, milliseconds < 0 ? 0 : milliseconds) > 0;
}

}  // namespace ct
