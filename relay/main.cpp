// tramlex: the relay between the simulated kernel and the device programs.
// Listens on RelaySocketPath() until SIGINT, SIGTERM or SIGHUP, then removes its socket file and
// its lock file; takes no arguments. Once it serves, it prints one line on standard output,
// "tramlex: listening on <path>", so that whoever started it knows where and when to connect.
//
// Exit status (relay/RelayExitStatus.h): 0 after a stop signal, 1 when it cannot serve (among
// others when the descriptor limit is too low for a kernel and a device), 2 on a command line,
// 3 when a relay of the user's own already listens on the path.

#include "relay/ListeningSocket.h"
#include "relay/RelayExitStatus.h"
#include "relay/RelayServer.h"
#include "wire/RelaySocketPath.h"

#include <csignal>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc > 1) {
        std::cerr << "usage: " << argv[0] << "\n"
                  << "Listens on $" << wire::kRelaySocketVariable
                  << " or the user's default socket.\n";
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
