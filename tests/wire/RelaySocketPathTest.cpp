// Where programs, relay and console look for the relay's socket.

#include "wire/RelaySocketPath.h"
#include "wire/FileDescriptor.h"
#include "wire/SocketDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wire_tests {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using wire::DirectoryVerdict;

// The uid passed as the current user to the judgement; directories owned by kOtherUser must be
// refused.
constexpr uid_t kUser = 1000;
constexpr uid_t kOtherUser = 1001;

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedVariable {
public:
    // The previous value is copied into a string, because the pointer getenv returns may not
    // survive the setenv or unsetenv that follows; a null value unsets the variable.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* previous = std::getenv(name)) {
            previous_ = previous;
        }
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { previous_ ? ::setenv(name_, previous_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // literal or wire::kRelaySocketVariable.
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(RelaySocketPathTest, TheVariableComesFirst) {
    ScopedVariable socket(wire::kRelaySocketVariable, "/tmp/elsewhere/relay.sock");
    ScopedVariable runtime("XDG_RUNTIME_DIR", "/run/user/1000");

    EXPECT_EQ(wire::RelaySocketPath(), "/tmp/elsewhere/relay.sock");
}

TEST(RelaySocketPathTest, WithoutItTheUsersRuntimeDirectory) {
    // Set but empty counts as unset, so the path falls through to XDG_RUNTIME_DIR.
    ScopedVariable socket(wire::kRelaySocketVariable, "");
    ScopedVariable runtime("XDG_RUNTIME_DIR", "/run/user/1000");

    EXPECT_EQ(wire::RelaySocketPath(), "/run/user/1000/tramlex.sock");
}

// The one directory a test makes at a fixed place: every run of the test on the machine shares
// it, so runs take turns (by a lock on /tmp), and the one that made it removes it again.
class FallbackDirectory {
public:
    // Takes an exclusive flock on /tmp before looking at the path, blocking while another run
    // holds it. madeHere_ is true only when nothing existed at the path, meaning that
    // RelaySocketPath, called later in the test, is the one that creates the directory.
    FallbackDirectory()
        : path_("/tmp/tramlex-" + std::to_string(::getuid())),
          turn_(::open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        ::flock(turn_.Get(), LOCK_EX);
        struct stat status {};
        madeHere_ = ::lstat(path_.c_str(), &status) != 0;
    }
    ~FallbackDirectory() {
        // A directory that existed before the test is left alone, and rmdir removes only an empty
        // directory.
        if (madeHere_) {
            ::rmdir(path_.c_str());
        }
    }

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    // Members are destroyed after the destructor body runs, so the descriptor closes, and the lock
    // ends, only after the rmdir.
    wire::FileDescriptor turn_; // its lock ends with it
    bool madeHere_ = false;
};

TEST(RelaySocketPathTest, WithoutARuntimeDirectoryAPrivateOneInTmp) {
    // With both variables unset, RelaySocketPath has to fall back to the directory in /tmp.
    ScopedVariable socket(wire::kRelaySocketVariable, nullptr);
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    const FallbackDirectory directory;

    EXPECT_EQ(wire::RelaySocketPath(), directory.Path() + "/tramlex.sock");

    struct stat status {};
    ASSERT_EQ(::stat(directory.Path().c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // Masking with 0777 drops the type bits, leaving the permissions, which must grant nothing to
    // group or others.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// One stat result and its expected judgement; Fault is the expected message, empty when the
// verdict is not Refuse.
struct DirectoryCase {
    const char* Name;
    mode_t Mode;
    uid_t Owner;
    DirectoryVerdict Expected;
    const char* Fault;
};

class SocketDirectoryJudgementTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(SocketDirectoryJudgementTest, OnlyARealPrivateDirectoryOfTheUsersOwnIsUsed) {
    const auto& row = GetParam();
    // Only st_mode and st_uid are filled, so the judgement is tested without any file on disk.
    struct stat status {};
    status.st_mode = row.Mode;
    status.st_uid = row.Owner;

    const auto judgement = wire::JudgeSocketDirectory(status, kUser);

    EXPECT_EQ(judgement.Verdict, row.Expected);
    EXPECT_EQ(judgement.Fault, row.Fault);
}

// A directory of the user's own with group, other or sticky bits is to be made private rather than
// refused. Another user's entry, or anything that is not a directory, is refused whatever its
// bits. A link owned by another user is still reported as a link, so the link check must come
// before the owner check.
INSTANTIATE_TEST_SUITE_P(
    Cases, SocketDirectoryJudgementTest,
    ::testing::Values(
        DirectoryCase{"OwnPrivate", S_IFDIR | 0700, kUser, DirectoryVerdict::Use, ""},
        DirectoryCase{"OwnOpenToGroup", S_IFDIR | 0750, kUser, DirectoryVerdict::MakePrivate, ""},
        DirectoryCase{"OwnOpenToOthers", S_IFDIR | 0703, kUser, DirectoryVerdict::MakePrivate, ""},
        DirectoryCase{"OwnSticky", S_IFDIR | S_ISVTX | 0777, kUser, DirectoryVerdict::MakePrivate,
                      ""},
        DirectoryCase{"OtherUsersPrivate", S_IFDIR | 0700, kOtherUser, DirectoryVerdict::Refuse,
                      "it belongs to user 1001"},
        DirectoryCase{"OtherUsersOpen", S_IFDIR | 0777, kOtherUser, DirectoryVerdict::Refuse,
                      "it belongs to user 1001"},
        DirectoryCase{"OwnSymbolicLink", S_IFLNK | 0777, kUser, DirectoryVerdict::Refuse,
                      "it is a symbolic link"},
        DirectoryCase{"OtherUsersSymbolicLink", S_IFLNK | 0777, kOtherUser,
                      DirectoryVerdict::Refuse, "it is a symbolic link"},
        DirectoryCase{"OwnFile", S_IFREG | 0700, kUser, DirectoryVerdict::Refuse,
                      "it is not a directory"}),
    [](const auto& info) { return info.param.Name; });

// A fresh directory in the temporary directory for one test, removed with all it holds
// afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable
        // std::string, not a literal.
        std::string pattern = std::filesystem::temp_directory_path() / "tramlex-path-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path_); }

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// lstat reads a link's own bits, not its target's. The mask 07777 keeps the setuid, setgid and
// sticky bits along with the permissions, so a leftover sticky bit would fail a 0700 check.
mode_t PermissionBits(const std::string& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

TEST(SocketDirectoryTest, AMissingDirectoryIsMadePrivateAndAnOpenOneOfTheUsersIsClosed) {
    ScratchDirectory scratch;
    const std::string missing = scratch.Path() + "/missing";
    const std::string open = scratch.Path() + "/open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // chmod after mkdir because the umask may strip bits from mkdir's mode; this makes the
    // directory open to group and others for certain.
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);

    wire::MakePrivateSocketDirectory(missing);
    wire::MakePrivateSocketDirectory(open);

    EXPECT_EQ(PermissionBits(missing), 0700u);
    EXPECT_EQ(PermissionBits(open), 0700u);
}

TEST(SocketDirectoryTest, ASymbolicLinkIsRefusedWithThePathAndTheWayOut) {
    ScratchDirectory scratch;
    const std::string target = scratch.Path() + "/target";
    const std::string link = scratch.Path() + "/link";
    ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    try {
        wire::MakePrivateSocketDirectory(link);
        // Reached only if no exception was thrown. The catch checks that the message names the
        // path, the reason and the ways out of the fallback.
        ADD_FAILURE() << "the symbolic link was taken";
    } catch (const wire::SocketDirectoryError& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr(link), HasSubstr("symbolic link"),
                                        HasSubstr("set XDG_RUNTIME_DIR or TRAMLEX_SOCKET, or "
                                                  "remove the directory")));
    }
}

} // namespace
} // namespace wire_tests
