#include "relay/KernelConsole.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>

namespace relay {
namespace {

using wire::LineKind;

constexpr std::string_view kHelp = "commands: start | stop | read <addr> | write <addr> <byte> | "
                                   "wait-irq <ms> | sleep <ms> | help | quit";
constexpr std::string_view kNoInterrupt = "NO IRQ";

// Refusals of the console's own, printed like the relay's.
struct ConsoleError {
    std::string Reason;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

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
    if (!number.Value || *number.Value > max) {
        throw ConsoleError{std::string(what) + " out of range: " + std::string(number.Typed)};
    }
    return *number.Value;
}

bridge::RegisterAddress Address(const Number& number) {
    return static_cast<bridge::RegisterAddress>(InRange(number, wire::kMaxAddress, "address"));
}

std::uint8_t Byte(const Number& number) {
    return static_cast<std::uint8_t>(InRange(number, wire::kMaxByte, "byte"));
}

std::chrono::milliseconds Milliseconds(const Number& number) {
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

} // namespace

KernelConsole::Outcome KernelConsole::Execute(std::string_view line) {
    auto arguments = line;
    const auto typed = TakeWord(arguments);
    if (typed.empty() || typed.front() == '#') {
        return Outcome::Continue;
    }
    const auto command = LowerCase(typed);
    if (command == "quit") {
        return Outcome::Quit;
    }
    try {
        Run(command, typed, arguments);
    } catch (const ConsoleError& error) {
        PrintLine({.Kind = LineKind::Error, .Text = error.Reason});
    } catch (const KernelError& error) {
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

void KernelConsole::Run(std::string_view command, std::string_view typed,
                        std::string_view arguments) {
    if (command == "start" || command == "stop") {
        Numbers<0>(arguments, command);
        command == "start" ? kernel_.Start() : kernel_.Stop();
        PrintLine({.Kind = LineKind::Ok});
    } else if (command == "read") {
        const auto [number] = Numbers<1>(arguments, "read <addr>");
        const auto address = Address(number);
        const auto value = kernel_.Read(address);
        PrintLine({.Kind = LineKind::Value,
                   .Address = static_cast<std::uint32_t>(address),
                   .Byte = value});
    } else if (command == "write") {
        const auto [address, byte] = Numbers<2>(arguments, "write <addr> <byte>");
        // The address is judged first, whatever order a compiler gives a call's arguments.
        const auto target = Address(address);
        kernel_.Write(target, Byte(byte));
        PrintLine({.Kind = LineKind::Ok});
    } else if (command == "wait-irq") {
        const auto [milliseconds] = Numbers<1>(arguments, "wait-irq <ms>");
        const auto vector = kernel_.WaitForInterrupt(Milliseconds(milliseconds));
        if (vector) {
            PrintInterrupt(*vector);
        } else {
            out_ << kNoInterrupt << std::endl;
        }
    } else if (command == "sleep") {
        const auto [milliseconds] = Numbers<1>(arguments, "sleep <ms>");
        Sleep(Milliseconds(milliseconds));
    } else if (command == "help") {
        Numbers<0>(arguments, command);
        out_ << kHelp << std::endl;
    } else {
        throw ConsoleError{"unknown command: " + std::string(typed) + " (try help)"};
    }
}

void KernelConsole::Sleep(std::chrono::milliseconds duration) {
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
    out_ << line << std::flush;
}

void KernelConsole::PrintInterrupt(bridge::InterruptVector vector) {
    PrintLine({.Kind = LineKind::Interrupt, .Vector = static_cast<std::uint32_t>(vector)});
}

} // namespace relay
