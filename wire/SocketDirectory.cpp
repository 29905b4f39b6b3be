/*
 * Creates or vets the fallback socket directory. The directory is made with mode 0700, examined
 * with lstat and judged by JudgeSocketDirectory, which accepts it, asks for its mode to be
 * narrowed, or refuses it with a reason; Refusal turns that reason into an exception that names
 * the way out.
 */
#include "wire/SocketDirectory.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace wire {
namespace {

constexpr mode_t kPrivateDirectoryMode = 0700;
// Masks off the file type and the set-id and sticky bits, so mode 01700 counts as private but 0750
// does not.
constexpr mode_t kPermissionBits = 0777;

SocketDirectoryError Refusal(const std::string& directory, const std::string& fault) {
    return SocketDirectoryError("refusing " + directory +
                                " as the relay's socket directory: " + fault +
                                "; set XDG_RUNTIME_DIR or TRAMLEX_SOCKET, or remove the directory");
}

} // namespace

DirectoryJudgement JudgeSocketDirectory(const struct stat& status, uid_t user) {
    // Checks run link, type, owner, mode: another user's directory is refused outright, while the
    // user's own directory at 0755 only needs its mode narrowed.
    if (S_ISLNK(status.st_mode)) {
        return {.Verdict = DirectoryVerdict::Refuse, .Fault = "it is a symbolic link"};
    }
    if (!S_ISDIR(status.st_mode)) {
        return {.Verdict = DirectoryVerdict::Refuse, .Fault = "it is not a directory"};
    }
    if (status.st_uid != user) {
        return {.Verdict = DirectoryVerdict::Refuse,
                .Fault = "it belongs to user " + std::to_string(status.st_uid)};
    }
    if ((status.st_mode & kPermissionBits) != kPrivateDirectoryMode) {
        return {.Verdict = DirectoryVerdict::MakePrivate, .Fault = {}};
    }
    return {.Verdict = DirectoryVerdict::Use, .Fault = {}};
}

void MakePrivateSocketDirectory(const std::string& directory) {
    // An existing directory is not an error; it goes through the same checks as a new one.
    if (::mkdir(directory.c_str(), kPrivateDirectoryMode) != 0 && errno != EEXIST) {
        throw Refusal(directory, std::string("it cannot be made: ") + std::strerror(errno));
    }
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0) {
        throw Refusal(directory, std::string("it cannot be examined: ") + std::strerror(errno));
    }
    const auto judgement = JudgeSocketDirectory(status, ::getuid());
    switch (judgement.Verdict) {
    case DirectoryVerdict::Use:
        return;
    case DirectoryVerdict::MakePrivate:
        // Nobody else can swap a directory of the user's own in sticky /tmp meanwhile.
        if (::chmod(directory.c_str(), kPrivateDirectoryMode) != 0) {
            throw Refusal(directory,
                          std::string("its mode cannot be set to 0700: ") + std::strerror(errno));
        }
        return;
    case DirectoryVerdict::Refuse:
        throw Refusal(directory, judgement.Fault);
    }
}

} // namespace wire
