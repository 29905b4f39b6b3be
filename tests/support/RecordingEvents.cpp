/*
 * Turns each bridge event into a line in Events and runs the test's hooks from inside the handler.
 * A test can then check both the order of events and what the bridge does while an event is still
 * being handled.
 */
#include "tests/support/RecordingEvents.h"

#include "wire/WireProtocol.h"

namespace testing_support {
namespace {

std::string Hex(std::uint32_t number) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text = "0x";
    // Only the low byte is kept, as two upper-case hex digits: 0x140 gives "0x40".
    text += kDigits[(number >> 4) & 0xF];
    text += kDigits[number & 0xF];
    return text;
}

} // namespace

void RecordingEvents::RegisterRead(bridge::RegisterAddress address, std::int32_t value) {
    Events.push_back("read " + wire::AddressText(static_cast<std::uint32_t>(address)) + " (" +
                     std::to_string(value) + ")");
    if (Answer) {
        // The answer is set before During runs, so a hook already sees it in AccessValue.
        bridge_.SetAccessValue(*Answer);
    }
    if (During) {
        During();
    }
}

void RecordingEvents::RegisterWritten(bridge::RegisterAddress address, std::int32_t value) {
    Events.push_back("write " + wire::AddressText(static_cast<std::uint32_t>(address)) + " " +
                     Hex(static_cast<std::uint32_t>(bridge_.AccessValue())) + " (" +
                     std::to_string(value) + ")");
    if (During) {
        During();
    }
}

void RecordingEvents::KernelStarted() {
    Events.push_back("started");
    if (OnKernelStarted) {
        OnKernelStarted();
    }
}

} // namespace testing_support
