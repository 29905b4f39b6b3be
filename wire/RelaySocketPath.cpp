/*
 * Chooses the relay's socket path in order: the variable, then the runtime directory, then a
 * per-uid directory under /tmp that is created and vetted before its path is returned.
 */
#include "wire/RelaySocketPath.h"

#include "wire/SocketDirectory.h"

#include <cstdlib>
#include <unistd.h>

namespace wire {
namespace {

constexpr const char* kSocketFileName = "/tramlex.sock";
constexpr const char* kFallbackDirectoryPrefix = "/tmp/tramlex-";

const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the next choice is tried.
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
    const std::string directory = kFallbackDirectoryPrefix + std::to_string(::getuid());
    MakePrivateSocketDirectory(directory);
    return directory + kSocketFileName;
}

} // namespace wire
