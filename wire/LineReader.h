#pragma once
// Gathers the bytes of a stream into lines of at most wire::kMaxLineLength bytes.
//
// Fill Space() from the stream and Commit what arrived; then take the complete lines. A line
// that grows past the limit without a newline is reported as TooLong, and the stream is beyond
// repair from there.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace wire {

enum class LineStatus { Line, NeedMore, TooLong };

class LineReader {
public:
    // Where the next bytes go; empty while the buffer is full of lines not yet taken.
    // Moves the unread bytes, so it ends the life of every line taken before.
    std::span<char> Space();
    void Commit(std::size_t count);

    // The next complete line, without its newline.
    LineStatus TakeLine(std::string_view& line);
    bool HasLine() const;
    void Clear();

private:
    static constexpr std::size_t kCapacity = 4096;
    std::array<char, kCapacity> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

} // namespace wire
