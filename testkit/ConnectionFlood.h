#pragma once
// Clients that come and go as fast as they can: threads that connect to a socket, say what they
// are given (nothing, or a line or two) and close, over and over, as a careless or hostile
// program would.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class ConnectionFlood {
public:
    // Starts the threads at once; each connection says the next of the sayings in turn (an
    // empty one says nothing).
    ConnectionFlood(std::string socketPath, int threads,
                    std::vector<std::string> sayings = {std::string()});
    ConnectionFlood(const ConnectionFlood&) = delete;
    ConnectionFlood& operator=(const ConnectionFlood&) = delete;
    // Stops the threads and waits for them.
    ~ConnectionFlood();

    // The connections made so far.
    std::uint64_t Connections() const { return connections_.load(); }

private:
    void Run();

    std::string socketPath_;
    std::vector<std::string> sayings_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> connections_{0};
    std::vector<std::thread> threads_;
};

} // namespace testing_support
