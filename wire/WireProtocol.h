#pragma once
// The relay's wire protocol: text lines, one greeting, request, answer or event per line.
//
// Relay -> every client on accept:   TRAMLEX <version>
// Device -> relay:                   HELLO DEVICE <name> | MAP <addr> | ANSWER <tag> <byte>
//                                    | IRQ <vector>
// Relay -> device:                   OK | ERR <reason> | READ <tag> <addr> | WRITE <addr> <byte>
//                                    | KERNEL STARTED | KERNEL STOPPED
// Kernel -> relay:                   HELLO KERNEL | START | STOP | READ <addr>
//                                    | WRITE <addr> <byte>
// Relay -> kernel:                   OK | ERR <reason> | VALUE <addr> <byte> | IRQ <vector>
//
// Words are case-blind, separated by blanks; a line ends with LF (a CR before it is dropped).
// Numbers are decimal or 0x-prefixed hexadecimal. Lines are sent upper case, addresses as six
// hex digits and bytes as two. Blank lines mean nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wire {

// A 24-bit H8/3069F bus address, and an interrupt vector, as lines carry them.
using RegisterAddress = std::uint32_t;
using InterruptVector = std::uint32_t;

inline constexpr std::uint32_t kProtocolVersion = 1;
// The longest line, its newline included.
inline constexpr std::size_t kMaxLineLength = 256;
inline constexpr RegisterAddress kMaxAddress = 0xFFFFFF;
inline constexpr std::uint32_t kMaxByte = 0xFF;
inline constexpr InterruptVector kMaxVector = 0xFF;
inline constexpr std::size_t kMaxNameLength = 32;

enum class LineKind : std::uint8_t {
    Greeting,      // TRAMLEX <version>
    HelloDevice,   // HELLO DEVICE <name>
    HelloKernel,   // HELLO KERNEL
    Ok,            // OK
    Error,         // ERR <reason>
    Map,           // MAP <addr>
    DeviceRead,    // READ <tag> <addr>
    Answer,        // ANSWER <tag> <byte>
    DeviceWrite,   // WRITE <addr> <byte>
    Interrupt,     // IRQ <vector>
    KernelStarted, // KERNEL STARTED
    KernelStopped, // KERNEL STOPPED
    Start,         // START
    Stop,          // STOP
    KernelRead,    // READ <addr>
    KernelWrite,   // WRITE <addr> <byte>
    Value,         // VALUE <addr> <byte>
};

// Who reads a line: READ and WRITE mean different lines to a device and to the relay.
enum class Receiver : std::uint8_t { Relay, Device, Kernel };

// One line. Only the fields that its kind carries are meaningful.
struct Message {
    LineKind Kind = LineKind::Ok;
    RegisterAddress Address = 0;
    std::uint8_t Byte = 0;
    std::uint32_t Tag = 0;
    InterruptVector Vector = 0;
    std::uint32_t Version = 0;
    std::string_view Text{}; // a device's name or an error's reason; views the parsed line

    bool operator==(const Message&) const = default;
};

enum class ParseFault : std::uint8_t {
    None,
    Blank,
    UnknownCommand,
    WrongArguments,
    BadNumber,
    AddressOutOfRange,
    ByteOutOfRange,
    VectorOutOfRange,
    BadName,
};

struct ParseResult {
    ParseFault Fault = ParseFault::None;
    Message Line{};
    std::string_view Usage{}; // the command's shape, when the verb was known
};

// Parses one line without its newline.
ParseResult Parse(std::string_view line, Receiver receiver);

// What went wrong, for an ERR line: "MAP <addr>: address out of range".
std::string DescribeFault(const ParseResult& result);

// Appends the message as one line, newline included. An overlong reason is cut short.
void AppendLine(std::string& out, const Message& message);

// An address as lines carry it: "0xFFFFD1".
std::string AddressText(RegisterAddress address);

// A device's name is 1 to kMaxNameLength of these: A-Z a-z 0-9 . _ -
bool IsDeviceNameCharacter(char c);
bool IsDeviceName(std::string_view name);

// A decimal or 0x-prefixed hexadecimal number of at most 32 bits.
std::optional<std::uint32_t> ParseNumber(std::string_view text);
// Whether text is written as such a number, of any size: ParseNumber refuses a numeral only
// when it is beyond 32 bits.
bool IsNumeral(std::string_view text);

} // namespace wire
