// Arbitrary bytes through the line reader and the codec, read as the relay, a device and the
// kernel read them. A line that parses must go out as one line of at most kMaxLineLength bytes
// that parses back to the same message (a reason's unprintable characters aside).

#include "wire/LineReader.h"
#include "wire/WireProtocol.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsPrintable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckRoundTrip(const wire::Message& message, wire::Receiver receiver) {
    std::string line;
    wire::AppendLine(line, message);
    Require(line.size() <= wire::kMaxLineLength);
    Require(line.find('\n') == line.size() - 1);
    const auto again = wire::Parse(std::string_view(line).substr(0, line.size() - 1), receiver);
    Require(again.Fault == wire::ParseFault::None);
    auto expected = message;
    if (!IsPrintable(message.Text)) {
        expected.Text = again.Line.Text;
    }
    Require(again.Line == expected);
}

void CheckLine(std::string_view line) {
    for (const auto receiver :
         {wire::Receiver::Relay, wire::Receiver::Device, wire::Receiver::Kernel}) {
        const auto result = wire::Parse(line, receiver);
        if (result.Fault == wire::ParseFault::None) {
            CheckRoundTrip(result.Line, receiver);
        } else {
            Require(!wire::DescribeFault(result).empty());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses how the stream is cut into reads.
    const std::size_t chunk = 1 + data[0] % 64;
    wire::LineReader reader;
    for (std::size_t offset = 1; offset < size;) {
        const auto space = reader.Space();
        if (space.empty()) {
            return 0;
        }
        const std::size_t count = std::min({chunk, space.size(), size - offset});
        std::memcpy(space.data(), data + offset, count);
        reader.Commit(count);
        offset += count;
        std::string_view line;
        wire::LineStatus status;
        while ((status = reader.TakeLine(line)) == wire::LineStatus::Line) {
            Require(line.size() < wire::kMaxLineLength);
            CheckLine(line);
        }
        if (status == wire::LineStatus::TooLong) {
            return 0;
        }
    }
    return 0;
}
