#pragma once
// A small IPv4 UDP client over POSIX sockets, enough for the network-time request: resolve a
// host, connect, send one datagram, wait for one with a time-out or look for one without
// waiting. Every failure leaves a readable description in LastError(). The socket closes with
// the object.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ct {

// An IPv4 address in network byte order, as the socket calls take it.
struct Ipv4Address {
    uint32_t networkOrder = 0;
    std::string ToString() const;
    bool operator==(const Ipv4Address&) const = default;
};

class UdpSocket {
public:
    // The first IPv4 address of host (a name or a dotted address), or nothing with the reason
    // in error (the resolver's own text, or "no IPv4 address").
    static std::optional<Ipv4Address> Resolve(const std::string& host, std::string& error);
    // A dotted address ("127.0.0.1") needs no resolver: its value, or nothing for a name.
    static std::optional<Ipv4Address> ParseDotted(const std::string& host);

    // Opens the socket; when that fails every call below fails with that reason.
    UdpSocket();
    ~UdpSocket();
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // Fixes the peer: Send goes there and only its datagrams are received.
    bool Connect(Ipv4Address address, uint16_t port);
    // Receive gives up after this long; 0 waits for ever.
    bool SetReceiveTimeout(int milliseconds);
    // Sends one datagram; true when all of it was sent.
    bool Send(const void* bytes, size_t length);
    // Waits for one datagram and copies at most maxLength bytes of it into buffer. Returns the
    // number of bytes copied, or -1 on failure (a time-out included) with LastError() set.
    int Receive(void* buffer, size_t maxLength);
    // Receive without waiting: the bytes copied, kNothingYet when no datagram has come, or -1
    // on failure with LastError() set.
    static constexpr int kNothingYet = -2;
    int ReceiveNow(void* buffer, size_t maxLength);
    // Waits at most this long for a datagram to read; false when none came.
    bool WaitReadable(int milliseconds);

    const std::string& LastError() const { return lastError_; }

    void Close();

private:
    bool Fail(const std::string& what, int error);

    int fd_ = -1;
    int timeoutMs_ = 0;
    std::string lastError_;
};

}  // namespace ct
