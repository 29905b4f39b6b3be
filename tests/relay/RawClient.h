#pragma once
// A client that speaks the relay's protocol by hand, line by line, as a person with socat would.

#include "wire/LineSocket.h"

#include <chrono>
#include <string>
#include <string_view>

namespace relay_tests {

class RawClient {
public:
    explicit RawClient(const std::string& path);

    // Sends the bytes as they stand; false when the relay is gone.
    bool Say(std::string_view bytes) { return socket_.SendBytes(bytes); }
    // Sends many bytes, waiting as long as the relay holds this client back: Say gives all its
    // bytes one second to go, while a relay that reads no more from a writer until a slow reader
    // catches up (or one slowed down by a sanitizer or a loaded machine) may take far longer.
    // False when the relay is gone or takes nothing for the tests' bound.
    bool SayInPieces(std::string_view bytes);
    // The next line, or "<timeout>", "<closed>" or "<too long>".
    std::string Next(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Reads the greeting, says hello and reads the answer; what the relay answered.
    std::string Greet(std::string_view hello);
    // Ends this side's sending only (a half-close): what the relay sends still arrives.
    void EndSending();
    // Lets the relay hold as much of what this client sent, unread, as the system allows: a
    // client can then send a great deal and leave long before the relay has read it.
    void EnlargeSendBuffer();
    // Waits until the relay has closed its end, reading nothing meanwhile: true when it has
    // within the timeout, also while lines it sent wait unread.
    bool WaitForHangUp(std::chrono::milliseconds timeout);

private:
    wire::LineSocket socket_;
};

// A device that has greeted and mapped the address, by hand.
RawClient MapperOn(const std::string& path, std::string_view name, std::string_view address);

} // namespace relay_tests
