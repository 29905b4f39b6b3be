#pragma once
// The fallback directory of the relay's socket, /tmp/tramlex-<uid>: used only when it is a real
// directory (not a symbolic link) of the user's own, with no access for group or others.
// Anyone who can write to the directory can put their own socket in the relay's place.

#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace wire {

// A socket directory that must not be used; the message names it and the way out.
class SocketDirectoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class DirectoryVerdict { Use, MakePrivate, Refuse };

struct DirectoryJudgement {
    DirectoryVerdict Verdict = DirectoryVerdict::Refuse;
    std::string Fault; // why it is refused
};

// Judges the directory by its lstat result, for the given user.
DirectoryJudgement JudgeSocketDirectory(const struct stat& status, uid_t user);

// Makes the directory (mode 0700) when it is missing and makes one of the user's own private
// again; throws SocketDirectoryError when it cannot be trusted or made.
void MakePrivateSocketDirectory(const std::string& directory);

} // namespace wire
