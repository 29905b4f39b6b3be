#pragma once
// The relay's listening Unix socket: made for the user alone (mode 0600), refused when another
// relay listens on the path, and removed again when the relay ends.

#include "bridge/FileDescriptor.h"

#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace relay {

// A relay of the user's own already listens on the path.
class AlreadyListening : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ListeningSocket {
public:
    // Takes over a stale socket file that nothing listens on; throws AlreadyListening when a
    // relay already listens there, and std::runtime_error when the path is something else or
    // when it cannot listen.
    explicit ListeningSocket(std::string path);
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    // Removes the socket file, unless another relay has put its own there meanwhile.
    ~ListeningSocket();

    int Fd() const { return fd_.Get(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    wire::FileDescriptor fd_;
    ino_t inode_ = 0;
};

} // namespace relay
