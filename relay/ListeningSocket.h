#pragma once
// The relay's listening Unix socket: made for the user alone (mode 0600), refused when another
// relay listens on the path, and removed again when the relay ends.

#include "bridge/FileDescriptor.h"

#include <string>
#include <sys/types.h>

namespace relay {

class ListeningSocket {
public:
    // Takes over a stale socket file that nothing listens on; throws std::runtime_error when a
    // relay already listens there, when the path is something else, or when it cannot listen.
    explicit ListeningSocket(std::string path);
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    // Removes the socket file, unless another relay has put its own there meanwhile.
    ~ListeningSocket();

    int Fd() const { return fd_.Get(); }

private:
    std::string path_;
    wire::FileDescriptor fd_;
    ino_t inode_ = 0;
};

} // namespace relay
