#pragma once
// A stand-in relay that plays a fixed part for one client: it greets with a chosen line (or
// not at all), then answers the client's first line with a chosen reply. It listens on a fresh
// socket and points TRAMLEX_SOCKET at it while it lives.

#include "wire/FileDescriptor.h"

#include <optional>
#include <string>
#include <thread>

namespace bridge_tests {

class ScriptedRelay {
public:
    ScriptedRelay(std::optional<std::string> greeting, std::string reply);
    ~ScriptedRelay();

private:
    void Play();

    std::string directory_;
    std::string path_;
    wire::FileDescriptor listener_;
    wire::FileDescriptor stop_; // readable when the relay is to end
    wire::FileDescriptor stopWriter_;
    std::optional<std::string> greeting_;
    std::string reply_;
    std::thread player_;
};

} // namespace bridge_tests
