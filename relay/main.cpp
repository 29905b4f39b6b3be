// tramlex: the relay between the simulated kernel and the device programs.
// Listens on RelaySocketPath() until SIGINT or SIGTERM; takes no arguments.

#include "bridge/RelaySocketPath.h"
#include "relay/ListeningSocket.h"
#include "relay/RelayServer.h"

#include <csignal>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc > 1) {
        std::cerr << "usage: " << argv[0] << "\n"
                  << "Listens on $" << bridge::kRelaySocketVariable
                  << " or the user's default socket.\n";
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    try {
        relay::ListeningSocket socket(bridge::RelaySocketPath());
        relay::RelayServer server(socket.Fd());
        server.Run();
    } catch (const std::exception& error) {
        std::cerr << "tramlex: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
