#pragma once
// The client end of a line connection to the relay: a non-blocking Unix stream socket and the
// lines received on it. Used by the device bridge and the kernel client.

#include "wire/FileDescriptor.h"
#include "wire/LineReader.h"
#include "wire/WireProtocol.h"

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace wire {

enum class WaitStatus { Line, Timeout, Closed, TooLong };

// What a client of the relay reports when its connection ends under it.
inline constexpr const char* kConnectionLost = "the connection to the relay was lost";

class LineSocket {
public:
    using Clock = std::chrono::steady_clock;

    // How long a send waits for room in a full socket before it counts the peer as gone.
    static constexpr std::chrono::milliseconds kSendTimeout{1000};

    LineSocket() = default;

    // Connects to the socket at path, waiting at most timeout while its backlog is full.
    // Throws std::system_error when nothing listens there, and (EACCES) when what listens runs
    // as another user than owner: someone else's socket is never taken for the relay.
    static LineSocket Connect(const std::string& path, std::chrono::milliseconds timeout,
                              uid_t owner = ::getuid());

    bool IsOpen() const { return fd_.IsOpen(); }
    int Fd() const { return fd_.Get(); }
    // Closes the socket; the lines received before stay to be taken.
    void Close() { fd_.Reset(); }
    // Closes the socket and drops what was received.
    void Reset();

    // Sends the message as one line in one write; false when the peer is gone or stalls.
    bool Send(const Message& message);
    // Sends raw bytes, as they stand; false when the peer is gone or stalls.
    bool SendBytes(std::string_view bytes);

    // Reads once what has arrived, without waiting; false at the end of the stream.
    bool Receive();
    LineStatus TakeLine(std::string_view& line) { return reader_.TakeLine(line); }
    bool HasLine() const { return reader_.HasLine(); }
    // Waits for the next complete line until the deadline.
    WaitStatus WaitLine(std::string_view& line, Clock::time_point deadline);

private:
    explicit LineSocket(FileDescriptor fd) : fd_(std::move(fd)) {}

    FileDescriptor fd_;
    LineReader reader_;
    std::string out_;
};

// Whether fd became readable before the deadline.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline);

} // namespace wire
