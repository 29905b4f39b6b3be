#include "relay/ListeningSocket.h"

#include "bridge/LineSocket.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace relay {
namespace {

constexpr mode_t kUserOnlyMode = 0600;
constexpr std::chrono::milliseconds kProbeTimeout{1000};

std::runtime_error Failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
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
        ::unlink(path.c_str());
        return;
    }
    throw AlreadyListening("another relay is listening on " + path);
}

} // namespace

ListeningSocket::ListeningSocket(std::string path) : path_(std::move(path)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.empty() || path_.size() >= sizeof(address.sun_path)) {
        throw std::runtime_error("unusable socket path: " + path_);
    }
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
    if (::listen(fd_.Get(), SOMAXCONN) != 0) {
        const auto failure = Failure("cannot listen on", path_);
        ::unlink(path_.c_str());
        throw failure;
    }
}

ListeningSocket::~ListeningSocket() {
    struct stat status {};
    if (::lstat(path_.c_str(), &status) == 0 && status.st_ino == inode_) {
        ::unlink(path_.c_str());
    }
}

} // namespace relay
