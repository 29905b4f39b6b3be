// kernel-console: drives the simulated kernel's side of the relay by hand or from a script.
// Usage: kernel-console [-h | --help] [script]: commands from the script file, else from
// standard input (see PrintUsage; the commands are KernelConsole::kCommands). Ends with status
// 0 at quit or the end of its input, 1 when the script cannot be read or the relay cannot be
// reached, cannot be trusted or goes away, 2 on a command line it does not take (then it starts
// nothing); the help option prints the usage on standard output and ends with status 0.

#include "relay/CommandLine.h"
#include "relay/ConsoleInput.h"
#include "relay/KernelClient.h"
#include "relay/KernelConsole.h"
#include "wire/RelaySocketPath.h"
#include "wire/SocketDirectory.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void PrintUsage(std::ostream& out) {
    out << "usage: kernel-console [-h | --help] [script]\n"
        << "Runs the simulated kernel's side of the relay on $" << wire::kRelaySocketVariable
        << ", else the user's default\n"
        << "socket: commands from the script file, else from standard input, one per line.\n"
        << relay::KernelConsole::CommandsLine() << '\n'
        << relay::KernelConsole::CommandList()
        << "Numbers are decimal or 0x-prefixed hexadecimal; commands are case-blind.\n"
        << "Exit status: " << kExitDone << " at quit or the end of the input, " << kExitFailed
        << " when the script cannot be read or the relay\n"
        << "cannot be reached or goes away, " << kExitUsage << " on a wrong command line.\n";
}

struct CommandLine {
    bool Help = false;
    bool Wrong = false;
    const char* Script = nullptr; // none: standard input
};

CommandLine ReadCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        if (relay::IsHelpOption(argv[i])) {
            line.Help = true;
        } else if (relay::IsOption(argv[i]) || line.Script != nullptr) {
            line.Wrong = true;
        } else {
            line.Script = argv[i];
        }
    }
    return line;
}

int Fail(const std::string& reason) {
    std::cerr << "kernel-console: " << reason << '\n';
    return kExitFailed;
}

// Runs commands as they come and prints interrupts while waiting for the next one.
int Serve(relay::ConsoleInput& input, relay::KernelClient& kernel) {
    relay::KernelConsole console(kernel, std::cout);
    while (true) {
        // Before each command and each wait: what came during the last command, or with the one
        // interrupt it took, is held by the client and would not wake the poll below.
        console.PrintInterrupts();
        if (auto line = input.TakeLine()) {
            if (console.Execute(*line) == relay::KernelConsole::Outcome::Quit) {
                return kExitDone;
            }
            continue;
        }
        if (input.Ended()) {
            return kExitDone;
        }
        std::array<pollfd, 2> waits{pollfd{.fd = input.Fd(), .events = POLLIN, .revents = 0},
                                    pollfd{.fd = kernel.Fd(), .events = POLLIN, .revents = 0}};
        if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR) {
            return Fail(std::strerror(errno));
        }
        if (waits[0].revents != 0) {
            input.Fill();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto commandLine = ReadCommandLine(argc, argv);
    if (commandLine.Wrong) {
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    if (commandLine.Help) {
        PrintUsage(std::cout);
        return kExitDone;
    }
    const int fd = commandLine.Script != nullptr ? ::open(commandLine.Script, O_RDONLY | O_CLOEXEC)
                                                 : STDIN_FILENO;
    if (fd < 0) {
        return Fail(std::string(commandLine.Script) + ": " + std::strerror(errno));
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
