// Where programs, relay and console look for the relay's socket.

#include "bridge/RelaySocketPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bridge_tests {
namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* previous = std::getenv(name)) {
            previous_ = previous;
        }
        // A null value clears the variable; any other value, the empty one included, sets it.
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Restores the value seen at construction, or clears the variable when there was none.
    ~ScopedVariable() { previous_ ? ::setenv(name_, previous_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(RelaySocketPathTest, TheVariableComesFirst) {
    ScopedVariable socket("TRAMLEX_SOCKET", "/tmp/elsewhere/relay.sock");
    ScopedVariable runtime("XDG_RUNTIME_DIR", "/run/user/1000");

    EXPECT_EQ(bridge::RelaySocketPath(), "/tmp/elsewhere/relay.sock");
}

TEST(RelaySocketPathTest, WithoutItTheUsersRuntimeDirectory) {
    // An empty variable counts as unset, so the path falls back to the runtime directory.
    ScopedVariable socket("TRAMLEX_SOCKET", "");
    ScopedVariable runtime("XDG_RUNTIME_DIR", "/run/user/1000");

    EXPECT_EQ(bridge::RelaySocketPath(), "/run/user/1000/tramlex.sock");
}

TEST(RelaySocketPathTest, WithoutARuntimeDirectoryAPrivateOneInTmp) {
    ScopedVariable socket("TRAMLEX_SOCKET", nullptr);
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    // The fallback directory is named after the real user id, so each user gets a directory of
    // their own.
    const std::string directory = "/tmp/tramlex-" + std::to_string(::getuid());

    EXPECT_EQ(bridge::RelaySocketPath(), directory + "/tramlex.sock");

    struct stat status {};
    ASSERT_EQ(::stat(directory.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // Only the owner may enter the directory: 0700 once the file-type bits are masked off.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

} // namespace
} // namespace bridge_tests
