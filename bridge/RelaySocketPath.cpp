/*
 * Picks the relay's socket path from the first source that gives one: TRAMLEX_SOCKET as set, the
 * file name in $XDG_RUNTIME_DIR, or a per-user directory under /tmp that it makes or narrows to
 * mode 0700.
 */
#include "bridge/RelaySocketPath.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace bridge {
namespace {

constexpr const char* kSocketFileName = "/tramlex.sock";
constexpr const char* kFallbackDirectoryPrefix = "/tmp/tramlex-";
constexpr mode_t kPrivateDirectoryMode = 0700;

// An empty variable counts as unset, so TRAMLEX_SOCKET="" falls through to the next source.
const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

} // namespace

std::string RelaySocketPath() {
    if (const char* path = NonEmptyVariable(kRelaySocketVariable)) {
        return path;
    }
    if (const char* runtime = NonEmptyVariable("XDG_RUNTIME_DIR")) {
        return std::string(runtime) + kSocketFileName;
    }
    const std::string directory = kFallbackDirectoryPrefix + std::to_string(getuid());
    // The directory is the user's alone: made so, or made so again when it is the user's.
    if (mkdir(directory.c_str(), kPrivateDirectoryMode) != 0) {
        struct stat status {};
        if (lstat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
            status.st_uid == getuid()) {
            chmod(directory.c_str(), kPrivateDirectoryMode);
        }
    }
    return directory + kSocketFileName;
}

} // namespace bridge
