#pragma once
// The relay's listening Unix socket: made for the user alone (mode 0600), refused when another
// relay listens on the path, and removed again when the relay ends.
//
// One relay at a time on a path: an advisory lock (flock) on the file "<path>.lock" beside the
// socket is taken before the socket file is looked at and held for the relay's whole life, so
// that no second relay runs between the stale-file check, the bind and the listen. The lock
// file is removed, still locked, when the relay ends; whoever locks checks afterwards that the
// path still names the file it locked, and locks afresh when not. Only what can be a relay's
// lock file is taken over: an empty regular file of the user's own. Anything else there is
// refused and left as it is.
//
// A file that cannot be removed at the end is reported on standard error.

#include "wire/FileDescriptor.h"

#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace relay {

// A relay of the user's own already listens on the path, or is about to.
class AlreadyListening : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lock file beside the socket: "<socketPath>.lock".
std::string LockPath(const std::string& socketPath);

// The lock on LockPath(socketPath).
class SocketLock {
public:
    // Throws AlreadyListening when another relay holds it, and std::runtime_error when the lock
    // file cannot be made or locked, or when something else is at its path.
    explicit SocketLock(const std::string& socketPath);
    SocketLock(const SocketLock&) = delete;
    SocketLock& operator=(const SocketLock&) = delete;
    // Removes the lock file, then gives up the lock.
    ~SocketLock();

private:
    bool NamesLockedFile() const;

    std::string path_;
    wire::FileDescriptor fd_;
};

class ListeningSocket {
public:
    // Takes the lock, then takes over a stale socket file that nothing listens on; throws
    // AlreadyListening when a relay already holds the lock or listens there, and
    // std::runtime_error when the path is something else, when a stale socket file cannot be
    // removed, or when it cannot listen.
    explicit ListeningSocket(std::string path);
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    // Removes the socket file, unless another relay has put its own there meanwhile, then the
    // lock file.
    ~ListeningSocket();

    int Fd() const { return fd_.Get(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    SocketLock lock_;
    wire::FileDescriptor fd_;
    ino_t inode_ = 0;
};

} // namespace relay
