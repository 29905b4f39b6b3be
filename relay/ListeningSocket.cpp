#include "relay/ListeningSocket.h"

#include "wire/LineSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace relay {
namespace {

constexpr mode_t kUserOnlyMode = 0600;
// Connections the system queues for the relay to take. A newcomer waits behind every one of
// them, a few a turn, so a flood of connections that keeps the queue full would keep it waiting
// for seconds behind the system's own maximum; beyond this, a client's connect waits in the
// system until there is room.
constexpr int kListenBacklog = 64;
constexpr const char* kLockSuffix = ".lock";
constexpr std::chrono::milliseconds kProbeTimeout{1000};

std::runtime_error Failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// At the end nobody is left to refuse: a file that stays behind is said, not passed over.
void RemoveOrReport(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        std::cerr << "tramlex: cannot remove " << path << ": " << std::strerror(errno) << '\n';
    }
}

std::string AlreadyListeningOn(const std::string& path) {
    return "another relay is listening on " + path;
}

// A path that fits in a socket address; checked before anything is made beside it.
std::string Usable(std::string path) {
    if (path.empty() || path.size() >= sizeof(sockaddr_un::sun_path)) {
        throw std::runtime_error("unusable socket path: " + path);
    }
    return path;
}

// Removes a socket file that nothing listens on; refuses anything else at the path.
void ClearStaleSocket(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return;
    }
    if (!S_ISSOCK(status.st_mode)) {
        throw std::runtime_error(path + " exists and is not a socket");
    }
    try {
        wire::LineSocket::Connect(path, kProbeTimeout);
    } catch (const std::system_error& error) {
        if (error.code().value() != ECONNREFUSED) {
            throw std::runtime_error(error.what());
        }
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            throw Failure("cannot remove the stale socket", path);
        }
        return;
    }
    throw AlreadyListening(AlreadyListeningOn(path));
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

// A relay's lock file is an empty regular file of the user's own; anything else at the path
// belongs to someone else, who gets it back untouched.
void RefuseUnlessLockFile(const std::string& path, const struct stat& status) {
    std::string reason;
    if (!S_ISREG(status.st_mode)) {
        reason = "it is " + KindOf(status.st_mode);
    } else if (status.st_uid != ::geteuid()) {
        reason = "it belongs to user " + std::to_string(status.st_uid);
    } else if (status.st_size != 0) {
        reason = "it has content";
    } else {
        return;
    }
    throw std::runtime_error(path + " exists and is not a relay's lock file: " + reason);
}

// Makes the lock file, or opens the one an earlier relay left. Whatever is found at the path is
// looked at before it is opened, so that nothing else is ever opened, and again once it is open,
// in case it was replaced in between.
wire::FileDescriptor OpenLockFile(const std::string& path) {
    for (;;) {
        wire::FileDescriptor fd(
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kUserOnlyMode));
        if (fd.IsOpen()) {
            return fd;
        }
        if (errno != EEXIST) {
            throw Failure("cannot make the lock file", path);
        }
        struct stat found {};
        if (::lstat(path.c_str(), &found) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            throw Failure("cannot inspect the lock file", path);
        }
        RefuseUnlessLockFile(path, found);
        fd.Reset(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.IsOpen()) {
            if (errno == ENOENT) {
                continue;
            }
            throw Failure("cannot open the lock file", path);
        }
        struct stat opened {};
        if (::fstat(fd.Get(), &opened) != 0) {
            throw Failure("cannot inspect the lock file", path);
        }
        RefuseUnlessLockFile(path, opened);
        return fd;
    }
}

} // namespace

std::string LockPath(const std::string& socketPath) {
    return socketPath + kLockSuffix;
}

SocketLock::SocketLock(const std::string& socketPath) : path_(LockPath(socketPath)) {
    // A relay that ends between our open and our lock has removed the file we locked.
    do {
        fd_ = OpenLockFile(path_);
        if (::flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                throw AlreadyListening(AlreadyListeningOn(socketPath));
            }
            throw Failure("cannot lock", path_);
        }
    } while (!NamesLockedFile());
}

SocketLock::~SocketLock() {
    RemoveOrReport(path_);
}

bool SocketLock::NamesLockedFile() const {
    struct stat locked {};
    struct stat named {};
    if (::fstat(fd_.Get(), &locked) != 0) {
        throw Failure("cannot inspect the lock file", path_);
    }
    if (::lstat(path_.c_str(), &named) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        throw Failure("cannot inspect the lock file", path_);
    }
    return named.st_dev == locked.st_dev && named.st_ino == locked.st_ino;
}

ListeningSocket::ListeningSocket(std::string path) : path_(Usable(std::move(path))), lock_(path_) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path_.copy(address.sun_path, path_.size());
    ClearStaleSocket(path_);
    fd_.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd_.IsOpen()) {
        throw Failure("cannot make a socket for", path_);
    }
    // The socket file is born private: no moment in which another user could connect.
    const mode_t previousMask = ::umask(0777 & ~kUserOnlyMode);
    const int bound =
        ::bind(fd_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(previousMask);
    if (bound != 0) {
        throw Failure("cannot bind", path_);
    }
    struct stat status {};
    ::stat(path_.c_str(), &status);
    inode_ = status.st_ino;
    if (::listen(fd_.Get(), kListenBacklog) != 0) {
        const auto failure = Failure("cannot listen on", path_);
        RemoveOrReport(path_);
        throw failure;
    }
}

ListeningSocket::~ListeningSocket() {
    struct stat status {};
    if (::lstat(path_.c_str(), &status) == 0 && status.st_ino == inode_) {
        RemoveOrReport(path_);
    }
}

} // namespace relay
