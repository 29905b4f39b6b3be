/*
 * Runs typed lines against the KernelClient and prints each answer or refusal as a wire line on
 * the output stream. Execute splits off the first word, matches it case-blind against kCommands
 * and hands the rest to Run. Run takes exactly the numbers its command needs through Numbers and
 * the range checks. A console refusal is thrown as ConsoleError and Execute turns it into an error
 * line. The same command table gives the help answer and the usage text.
 */
#include "relay/KernelConsole.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>

namespace relay {
namespace {

using wire::LineKind;

// Printed straight to the stream, not as a wire line, when wait-irq's time runs out.
constexpr std::string_view kNoInterrupt = "NO IRQ";

// Refusals of the console's own, printed like the relay's.
struct ConsoleError {
    std::string Reason;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Skips leading blanks, returns the word up to the next blank and leaves text just after it: "
// read 0x10" gives "read" and leaves " 0x10". An empty or all-blank text gives an empty word,
// which callers read as no more arguments.
std::string_view TakeWord(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    const auto end = std::min(std::ranges::find_if(text, IsBlank) - text.begin(),
                              static_cast<std::ptrdiff_t>(text.size()));
    const auto word = text.substr(0, static_cast<std::size_t>(end));
    text.remove_prefix(static_cast<std::size_t>(end));
    return word;
}

// A number as the person typed it, and its value; none when it is beyond 32 bits.
struct Number {
    std::string_view Typed;
    std::optional<std::uint32_t> Value;
};

// The arguments of a command, exactly count numbers.
template <std::size_t count>
std::array<Number, count> Numbers(std::string_view arguments, std::string_view usage) {
    // A missing word is empty and is refused like a non-numeral, and any word left over is refused
    // too, so "read 1 2" gets the usage.
    std::array<Number, count> numbers{};
    for (auto& number : numbers) {
        number.Typed = TakeWord(arguments);
        if (!wire::IsNumeral(number.Typed)) {
            throw ConsoleError{"usage: " + std::string(usage)};
        }
        number.Value = wire::ParseNumber(number.Typed);
    }
    if (!TakeWord(arguments).empty()) {
        throw ConsoleError{"usage: " + std::string(usage)};
    }
    return numbers;
}

// The value of a number that is at most max; what names the argument in the refusal.
std::uint32_t InRange(const Number& number, std::uint32_t max, std::string_view what) {
    // An overflowed numeral and one above max get the same refusal, which quotes the word as
    // typed.
    if (!number.Value || *number.Value > max) {
        throw ConsoleError{std::string(what) + " out of range: " + std::string(number.Typed)};
    }
    return *number.Value;
}

wire::RegisterAddress Address(const Number& number) {
    return InRange(number, wire::kMaxAddress, "address");
}

std::uint8_t Byte(const Number& number) {
    return static_cast<std::uint8_t>(InRange(number, wire::kMaxByte, "byte"));
}

std::chrono::milliseconds Milliseconds(const Number& number) {
    // With max at the 32-bit limit, only a numeral without a value is refused here.
    return std::chrono::milliseconds(
        InRange(number, std::numeric_limits<std::uint32_t>::max(), "milliseconds"));
}

// Commands are taken in either case, as the protocol's words are.
std::string LowerCase(std::string_view word) {
    std::string lower(word);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The command as it is typed with its arguments: "write <addr> <byte>".
std::string Usage(const ConsoleCommand& command) {
    std::string usage(command.Name);
    if (!command.Arguments.empty()) {
        usage += ' ';
        usage += command.Arguments;
    }
    return usage;
}

std::string JoinUsages(std::string_view separator) {
    std::string joined;
    for (const auto& command : KernelConsole::kCommands) {
        // The separator goes only between usages, never before the first.
        joined += joined.empty() ? "" : separator;
        joined += Usage(command);
    }
    return joined;
}

} // namespace

std::string KernelConsole::HelpAnswer() {
    return "commands: " + JoinUsages(" | ");
}

std::string KernelConsole::CommandsLine() {
    return "Commands: " + JoinUsages(", ");
}

std::string KernelConsole::CommandList() {
    // Pads each usage to the longest plus two spaces so the effects line up: "write <addr> <byte>"
    // is 19 characters, so "start" gets 16 spaces and every effect begins at column 23.
    std::size_t width = 0;
    for (const auto& command : kCommands) {
        width = std::max(width, Usage(command).size());
    }
    std::string list;
    for (const auto& command : kCommands) {
        const auto usage = Usage(command);
        list += "  " + usage + std::string(width - usage.size() + 2, ' ');
        list += command.Effect;
        list += '\n';
    }
    return list;
}

KernelConsole::Outcome KernelConsole::Execute(std::string_view line) {
    auto arguments = line;
    const auto typed = TakeWord(arguments);
    // Blank lines and comments do nothing and are not refused.
    if (typed.empty() || typed.front() == '#') {
        return Outcome::Continue;
    }
    // The word is lowered before the match, so "READ" finds read.
    const auto command = std::ranges::find(kCommands, LowerCase(typed), &ConsoleCommand::Name);
    // Quit is matched before the try, so "quit" ends the console even with arguments after it and
    // prints nothing.
    if (command != kCommands.end() && command->Id == Verb::Quit) {
        return Outcome::Quit;
    }
    try {
        if (command == kCommands.end()) {
            throw ConsoleError{"unknown command: " + std::string(typed) + " (try help)"};
        }
        Run(*command, arguments);
    } catch (const ConsoleError& error) {
        PrintLine({.Kind = LineKind::Error, .Text = error.Reason});
    } catch (const KernelError& error) {
        // A kernel refusal becomes an error line only while connected; otherwise the same
        // exception leaves Execute.
        if (!kernel_.IsConnected()) {
            throw;
        }
        PrintLine({.Kind = LineKind::Error, .Text = error.what()});
    }
    return Outcome::Continue;
}

void KernelConsole::PrintInterrupts() {
    for (const auto vector : kernel_.TakeInterrupts()) {
        PrintInterrupt(vector);
    }
}

void KernelConsole::Run(const ConsoleCommand& command, std::string_view arguments) {
    const auto usage = Usage(command);
    switch (command.Id) {
    case Verb::Start:
    case Verb::Stop:
        // Called only to refuse any argument; its empty result is discarded.
        Numbers<0>(arguments, usage);
        command.Id == Verb::Start ? kernel_.Start() : kernel_.Stop();
        PrintLine({.Kind = LineKind::Ok});
        break;
    case Verb::Read: {
        const auto [number] = Numbers<1>(arguments, usage);
        const auto address = Address(number);
        PrintLine({.Kind = LineKind::Value, .Address = address, .Byte = kernel_.Read(address)});
        break;
    }
    case Verb::Write: {
        const auto [address, byte] = Numbers<2>(arguments, usage);
        // The address is judged first, whatever order a compiler gives a call's arguments.
        const auto target = Address(address);
        kernel_.Write(target, Byte(byte));
        PrintLine({.Kind = LineKind::Ok});
        break;
    }
    case Verb::WaitInterrupt: {
        const auto [milliseconds] = Numbers<1>(arguments, usage);
        const auto vector = kernel_.WaitForInterrupt(Milliseconds(milliseconds));
        if (vector) {
            PrintInterrupt(*vector);
        } else {
            out_ << kNoInterrupt << std::endl;
        }
        break;
    }
    case Verb::Sleep: {
        const auto [milliseconds] = Numbers<1>(arguments, usage);
        // Unlike wait-irq, sleep goes on waiting after an interrupt and prints nothing when none
        // comes.
        Sleep(Milliseconds(milliseconds));
        break;
    }
    case Verb::Help:
        Numbers<0>(arguments, usage);
        out_ << HelpAnswer() << std::endl;
        break;
    case Verb::Quit:
        // Ends the console before it gets here.
        break;
    }
}

void KernelConsole::Sleep(std::chrono::milliseconds duration) {
    // Waits in slices against one fixed deadline, so an interrupt is printed without lengthening
    // the sleep: for sleep 100, an interrupt at 30 ms is printed and then about 70 ms remain. A
    // negative remainder is clamped to zero, and the first wait that returns no interrupt ends the
    // sleep.
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto vector = kernel_.WaitForInterrupt(std::max(left, std::chrono::milliseconds(0)));
        if (!vector) {
            return;
        }
        PrintInterrupt(*vector);
    }
}

void KernelConsole::PrintLine(const wire::Message& message) {
    std::string line;
    wire::AppendLine(line, message);
    // Flushed after each line so every answer reaches the stream at once.
    out_ << line << std::flush;
}

void KernelConsole::PrintInterrupt(wire::InterruptVector vector) {
    PrintLine({.Kind = LineKind::Interrupt, .Vector = vector});
}

} // namespace relay
