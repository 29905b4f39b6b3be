// tramlex: the relay between the simulated kernel and the device programs.
// Listens on RelaySocketPath() until SIGINT, SIGTERM or SIGHUP, then removes its socket file and
// its lock file. Once it serves, it prints one line on standard output,
// "tramlex: listening on <path>", so that whoever started it knows where and when to connect.
// Takes only -h or --help, which print the usage (see PrintUsage) on standard output; any other
// argument prints it on standard error and starts nothing.
//
// Exit status (relay/RelayExitStatus.h): 0 after a stop signal or the usage asked for, 1 when it
// cannot serve (among others when the descriptor limit is too low for a kernel and a device), 2
// on a command line it does not take, 3 when a relay of the user's own already listens on the
// path.

#include "relay/CommandLine.h"
#include "relay/ListeningSocket.h"
#include "relay/RelayExitStatus.h"
#include "relay/RelayServer.h"
#include "wire/RelaySocketPath.h"

#include <csignal>
#include <exception>
#include <iostream>

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: tramlex [-h | --help]\n"
        << "Relays between the simulated kernel and the device programs on the socket $"
        << wire::kRelaySocketVariable << ",\n"
        << "else the user's default socket, until SIGINT, SIGTERM or SIGHUP.\n"
        << "Exit status: " << relay::kExitStopped << " after a stop signal, "
        << relay::kExitCannotServe << " when it cannot serve, " << relay::kExitUsage
        << " on a wrong command line,\n"
        << relay::kExitAlreadyServed << " when a relay of the user's own already listens there.\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && relay::IsHelpOption(argv[1])) {
        PrintUsage(std::cout);
        return relay::kExitHelp;
    }
    if (argc > 1) {
        PrintUsage(std::cerr);
        return relay::kExitUsage;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // From the moment the socket file exists, a stop signal must end the relay through the
    // server, which removes the file.
    relay::BlockStopSignals();
    try {
        relay::ListeningSocket socket(wire::RelaySocketPath());
        relay::RelayServer server(socket.Fd());
        std::cout << "tramlex: listening on " << socket.Path() << std::endl;
        server.Run();
    } catch (const relay::AlreadyListening& error) {
        std::cerr << "tramlex: " << error.what() << '\n';
        return relay::kExitAlreadyServed;
    } catch (const std::exception& error) {
        std::cerr << "tramlex: " << error.what() << '\n';
        return relay::kExitCannotServe;
    }
    return relay::kExitStopped;
}
