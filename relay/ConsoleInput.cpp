/*
 * Fill appends whatever one read returns to a buffer, and TakeLine cuts lines from its front. The
 * caller must Fill again until Ended.
 */
#include "relay/ConsoleInput.h"

#include <array>
#include <cerrno>
#include <unistd.h>

namespace relay {
namespace {

constexpr std::size_t kChunk = 4096;

} // namespace

void ConsoleInput::Fill() {
    std::array<char, kChunk> chunk{};
    const auto count = ::read(fd_, chunk.data(), chunk.size());
    if (count > 0) {
        buffer_.append(chunk.data(), static_cast<std::size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        ended_ = true;
    }
}

std::optional<std::string> ConsoleInput::TakeLine() {
    const auto newline = buffer_.find('\n');
    // A remainder without a newline is handed out only once the input has ended. After that the
    // buffer is empty and nullopt follows.
    if (newline == std::string::npos && !(ended_ && !buffer_.empty())) {
        return std::nullopt;
    }
    const auto length = newline == std::string::npos ? buffer_.size() : newline;
    std::string line = buffer_.substr(0, length);
    buffer_.erase(0, newline == std::string::npos ? length : length + 1);
    return line;
}

} // namespace relay
