// kernel-console: drives the simulated kernel's side of the relay by hand or from a script.
// Usage: kernel-console [script]  (commands from the script file, else from standard input;
// "help" lists them). Ends with status 1 when the relay cannot be reached, cannot be trusted or
// goes away.

#include "relay/ConsoleInput.h"
#include "relay/KernelClient.h"
#include "relay/KernelConsole.h"
#include "wire/SocketDirectory.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace {

int Fail(const std::string& reason) {
    std::cerr << "kernel-console: " << reason << '\n';
    return 1;
}

// Runs commands as they come and prints interrupts while waiting for the next one.
int Serve(relay::ConsoleInput& input, relay::KernelClient& kernel) {
    relay::KernelConsole console(kernel, std::cout);
    while (true) {
        if (auto line = input.TakeLine()) {
            if (console.Execute(*line) == relay::KernelConsole::Outcome::Quit) {
                return 0;
            }
            continue;
        }
        if (input.Ended()) {
            return 0;
        }
        std::array<pollfd, 2> waits{pollfd{.fd = input.Fd(), .events = POLLIN, .revents = 0},
                                    pollfd{.fd = kernel.Fd(), .events = POLLIN, .revents = 0}};
        if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR) {
            return Fail(std::strerror(errno));
        }
        if (waits[1].revents != 0) {
            console.PrintInterrupts();
        }
        if (waits[0].revents != 0) {
            input.Fill();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: " << argv[0] << " [script]\n";
        return 2;
    }
    const int fd = argc == 2 ? ::open(argv[1], O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    if (fd < 0) {
        return Fail(std::string(argv[1]) + ": " + std::strerror(errno));
    }
    relay::ConsoleInput input(fd);
    try {
        relay::KernelClient kernel;
        return Serve(input, kernel);
    } catch (const relay::KernelError& error) {
        return Fail(error.what());
    } catch (const wire::SocketDirectoryError& error) {
        return Fail(error.what());
    }
}
