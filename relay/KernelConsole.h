#pragma once
// The commands of kernel-console, each answered by one output line:
//
//   start | stop            OK
//   read <addr>             VALUE <addr> <byte>
//   write <addr> <byte>     OK
//   wait-irq <ms>           IRQ <vector>, or NO IRQ when none comes in time
//   sleep <ms>              (nothing of its own)
//   help                    the list of commands
//   quit                    ends the console
//
// Commands are case-blind. Numbers are decimal or 0x-prefixed hexadecimal. A refusal prints
// ERR <reason>, which repeats a number as it was typed: one too large for its argument, of any
// length, is out of range; a word that is no number gets the usage. Blank lines and lines that
// start with '#' are skipped. Interrupts are printed as IRQ <vector> while the
// console waits: wait-irq takes the oldest one not yet printed, sleep prints all that arrive,
// and so does the wait for the next command (PrintInterrupts).

#include "relay/KernelClient.h"

#include <ostream>
#include <string_view>

namespace relay {

class KernelConsole {
public:
    enum class Outcome { Continue, Quit };

    KernelConsole(KernelClient& kernel, std::ostream& out) : kernel_(kernel), out_(out) {}

    // Runs one command line; throws KernelError when the connection to the relay is lost.
    Outcome Execute(std::string_view line);
    // Prints the interrupts that have arrived and are not printed yet.
    void PrintInterrupts();

private:
    // command: the first word in lower case; typed: as it was typed.
    void Run(std::string_view command, std::string_view typed, std::string_view arguments);
    void Sleep(std::chrono::milliseconds duration);
    void PrintLine(const wire::Message& message);
    void PrintInterrupt(bridge::InterruptVector vector);

    KernelClient& kernel_;
    std::ostream& out_;
};

} // namespace relay
