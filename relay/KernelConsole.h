#pragma once
// kernel-console's commands, run one line at a time against a KernelClient. Each command is
// answered by one output line at most; the commands are kCommands below, from which the help
// answer and the program's usage are made.
//
// Commands are case-blind. Numbers are decimal or 0x-prefixed hexadecimal. A refusal prints
// ERR <reason>, which repeats a number as it was typed: one too large for its argument, of any
// length, is out of range; a word that is no number gets the usage. Blank lines and lines that
// start with '#' are skipped. Interrupts are printed as IRQ <vector> while the
// console waits: wait-irq takes the oldest one not yet printed, sleep prints all that arrive,
// and so does the wait for the next command (PrintInterrupts).

#include "relay/KernelClient.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace relay {

struct ConsoleCommand {
    enum class Verb : std::uint8_t { Start, Stop, Read, Write, WaitInterrupt, Sleep, Help, Quit };

    Verb Id;
    std::string_view Name;      // as help lists it; typed in either case
    std::string_view Arguments; // empty when it takes none
    std::string_view Effect;    // what it does: what it prints
};

class KernelConsole {
public:
    using Verb = ConsoleCommand::Verb;

    // The commands, in the order that help lists them.
    static constexpr std::array<ConsoleCommand, 8> kCommands{{
        {Verb::Start, "start", "", "starts the kernel: OK"},
        {Verb::Stop, "stop", "", "stops the kernel: OK"},
        {Verb::Read, "read", "<addr>", "reads a device register: VALUE <addr> <byte>"},
        {Verb::Write, "write", "<addr> <byte>", "writes a device register: OK"},
        {Verb::WaitInterrupt, "wait-irq", "<ms>",
         "waits for an interrupt: IRQ <vector>, or NO IRQ after <ms>"},
        {Verb::Sleep, "sleep", "<ms>", "waits <ms>, printing the interrupts that arrive"},
        {Verb::Help, "help", "", "lists the commands"},
        {Verb::Quit, "quit", "", "ends the console"},
    }};

    // The help command's answer: "commands: start | stop | read <addr> | ...".
    static std::string HelpAnswer();
    // "Commands: start, stop, read <addr>, ...": one line, for the usage and for scripts.
    static std::string CommandsLine();
    // One line per command with its effect, for the usage.
    static std::string CommandList();

    enum class Outcome { Continue, Quit };

    KernelConsole(KernelClient& kernel, std::ostream& out) : kernel_(kernel), out_(out) {}

    // Runs one command line; throws KernelError when the connection to the relay is lost.
    Outcome Execute(std::string_view line);
    // Prints the interrupts that have arrived and are not printed yet.
    void PrintInterrupts();

private:
    void Run(const ConsoleCommand& command, std::string_view arguments);
    void Sleep(std::chrono::milliseconds duration);
    void PrintLine(const wire::Message& message);
    void PrintInterrupt(wire::InterruptVector vector);

    KernelClient& kernel_;
    std::ostream& out_;
};

} // namespace relay
