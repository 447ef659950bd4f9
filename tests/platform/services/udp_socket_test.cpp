/*
 * Sends real datagrams over the loopback interface between the socket wrapper and a small
 * responder that runs on its own thread. The responder picks a free port, answers one datagram and
 * keeps what it received for comparison. A test connects to that port, sets a receive timeout,
 * sends, and then reads the reply or the reason for its absence.
 */
#include "platform/services/UdpSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <thread>
#include <vector>

namespace ct {
namespace {

// A UDP socket bound to an ephemeral loopback port. With a reply set, a thread answers the
// first datagram with it; without one it stays silent. Either way it gives up after 2 s.
class LoopbackResponder {
public:
    // The port in the address is left at 0, so the system chooses a free one and getsockname reads
    // it back. If binding fails, the port stays 0 and no thread is started.
    explicit LoopbackResponder(std::optional<std::vector<uint8_t>> reply) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        if (reply) thread_ = std::thread([this, reply = *reply] { Answer(reply); });
    }
    // The thread has to end before the descriptor is closed, because it may still be polling or
    // sending on it.
    ~LoopbackResponder() {
        Wait();
        ::close(fd_);
    }
    // Can be called more than once, as a joined thread is no longer joinable. The join also makes
    // it safe to read what the thread stored.
    void Wait() {
        if (thread_.joinable()) thread_.join();
    }
    uint16_t Port() const { return port_; }
    const std::vector<uint8_t>& Received() const { return received_; }  // after Wait()

private:
    void Answer(const std::vector<uint8_t>& reply) {
        pollfd waiting{fd_, POLLIN, 0};
        // The time limit keeps the join from hanging when a test fails before it sends anything.
        if (::poll(&waiting, 1, 2000) != 1) return;
        std::array<uint8_t, 512> buffer;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ssize_t got = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0) return;
        received_.assign(buffer.begin(), buffer.begin() + got);
        ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
    }

    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::vector<uint8_t> received_;
};

// A failed lookup is reported with its reason, and the caller goes on with a default address
// instead of reading an empty optional.
Ipv4Address Loopback() {
    std::string error;
    auto address = UdpSocket::Resolve("127.0.0.1", error);
    EXPECT_TRUE(address) << error;
    return address.value_or(Ipv4Address{});
}

TEST(UdpSocketTest, ResolvesADottedAddress) {
    EXPECT_EQ(Loopback().ToString(), "127.0.0.1");
    EXPECT_EQ(Loopback().networkOrder, htonl(INADDR_LOOPBACK));
}

TEST(UdpSocketTest, ExchangesDatagramsWithALoopbackResponder) {
    std::vector<uint8_t> reply(48, 0);
    // Nonzero bytes near and at the end, at 40 and 47 of 48, show that the reply arrives whole and
    // in place.
    reply[40] = 0xE0;
    reply[47] = 0x07;
    {
        LoopbackResponder responder(reply);
        UdpSocket socket;
        ASSERT_TRUE(socket.Connect(Loopback(), responder.Port())) << socket.LastError();
        ASSERT_TRUE(socket.SetReceiveTimeout(1000));
        std::array<uint8_t, 48> request{0x1B};
        ASSERT_TRUE(socket.Send(request.data(), request.size())) << socket.LastError();
        std::array<uint8_t, 48> buffer{};
        ASSERT_EQ(socket.Receive(buffer.data(), buffer.size()), 48) << socket.LastError();
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.end()), reply);
        socket.Close();
        EXPECT_FALSE(socket.IsOpen());
        // Received may only be read once the thread is done with it.
        responder.Wait();
        EXPECT_EQ(responder.Received(), std::vector<uint8_t>(request.begin(), request.end()));
    }
    {
        // A short reply reports its own length; the rest of the buffer is left alone.
        LoopbackResponder responder(std::vector<uint8_t>{1, 2, 3});
        UdpSocket socket;
        ASSERT_TRUE(socket.Connect(Loopback(), responder.Port()));
        ASSERT_TRUE(socket.SetReceiveTimeout(1000));
        ASSERT_TRUE(socket.Send("x", 1));
        // The nines mark the buffer: three bytes of reply overwrite the first three and the other
        // five must stay 9.
        std::array<uint8_t, 8> buffer{9, 9, 9, 9, 9, 9, 9, 9};
        ASSERT_EQ(socket.Receive(buffer.data(), buffer.size()), 3);
        EXPECT_EQ(buffer, (std::array<uint8_t, 8>{1, 2, 3, 9, 9, 9, 9, 9}));
    }
}

// The responder is bound but silent. With no socket on the port, the system could answer with an
// error and Receive would fail for another reason than the timeout.
TEST(UdpSocketTest, ReceiveFromASilentPeerTimesOutWithAReason) {
    LoopbackResponder silent(std::nullopt);
    UdpSocket socket;
    ASSERT_TRUE(socket.Connect(Loopback(), silent.Port()));
    ASSERT_TRUE(socket.SetReceiveTimeout(100));
    ASSERT_TRUE(socket.Send("x", 1));
    std::array<uint8_t, 48> buffer{};
    EXPECT_EQ(socket.Receive(buffer.data(), buffer.size()), -1);
    EXPECT_EQ(socket.LastError(), "receive timed out after 100 ms");
}

TEST(UdpSocketTest, MovedSocketKeepsTheConnection) {
    LoopbackResponder responder(std::vector<uint8_t>{42});
    UdpSocket first;
    ASSERT_TRUE(first.Connect(Loopback(), responder.Port()));
    // The connection goes over to the new socket. The old one reports itself closed and refuses to
    // send, while the new one still reaches the same responder without another Connect.
    UdpSocket second = std::move(first);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_FALSE(first.Send("x", 1));
    ASSERT_TRUE(second.SetReceiveTimeout(1000));
    ASSERT_TRUE(second.Send("x", 1));
    uint8_t byte = 0;
    EXPECT_EQ(second.Receive(&byte, 1), 1);
    EXPECT_EQ(byte, 42);
}

}  // namespace
}  // namespace ct
