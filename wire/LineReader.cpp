/*
 * Keeps received bytes in one fixed buffer between begin_ and end_. TakeLine hands out views into
 * it and moves begin_ past each line, and Space compacts the unread part to the front before
 * offering the free tail.
 */
#include "wire/LineReader.h"

#include "wire/WireProtocol.h"

#include <cstring>

namespace wire {

std::span<char> LineReader::Space() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    return {buffer_.data() + end_, kCapacity - end_};
}

void LineReader::Commit(std::size_t count) {
    end_ += count;
}

LineStatus LineReader::TakeLine(std::string_view& line) {
    const char* start = buffer_.data() + begin_;
    const std::size_t unread = end_ - begin_;
    // Only the first kMaxLineLength bytes are searched, so a returned line holds at most
    // kMaxLineLength - 1 bytes and TooLong is known without waiting for more.
    const std::size_t window = unread < kMaxLineLength ? unread : kMaxLineLength;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', window));
    if (newline == nullptr) {
        return unread >= kMaxLineLength ? LineStatus::TooLong : LineStatus::NeedMore;
    }
    line = std::string_view(start, static_cast<std::size_t>(newline - start));
    begin_ += line.size() + 1;
    return LineStatus::Line;
}

bool LineReader::HasLine() const {
    return std::memchr(buffer_.data() + begin_, '\n', end_ - begin_) != nullptr;
}

void LineReader::Clear() {
    begin_ = 0;
    end_ = 0;
}

} // namespace wire
