#pragma once
// The command lines of kernel-console, read from a descriptor (a terminal, a pipe or a script
// file) without blocking, so that the console can wait on the relay at the same time.

#include <optional>
#include <string>

namespace relay {

class ConsoleInput {
public:
    explicit ConsoleInput(int fd) : fd_(fd) {}

    int Fd() const { return fd_; }
    // Reads once what is there; after the end of the input, Ended is true.
    void Fill();
    bool Ended() const { return ended_; }
    // The next complete line; at the end of the input also an unfinished last one.
    std::optional<std::string> TakeLine();

private:
    int fd_;
    std::string buffer_;
    bool ended_ = false;
};

} // namespace relay
