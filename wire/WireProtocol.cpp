/*
 * Turns lines of the text protocol into Message values and back, driven by one table of forms.
 * Each form gives a kind's verb, optional second word, up to two typed fields, the receivers that
 * accept it and its usage text. Parse takes the first form whose receiver bit and verb match,
 * checks the keyword, and lets ReadFields fill the message; AppendLine walks the same form to
 * write it out. DescribeFault joins a form's usage with the fault's text.
 */
#include "wire/WireProtocol.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace wire {
namespace {

constexpr int kAddressDigits = 6;
constexpr int kByteDigits = 2;

enum class Field : std::uint8_t { None, Version, Name, Reason, Address, Byte, Tag, Vector };

// Each receiver owns one bit, shifted by its enum value, so a form's mask can list several
// receivers, as kToClients does for device and kernel.
constexpr std::uint8_t Bit(Receiver receiver) {
    return 1u << static_cast<unsigned>(receiver);
}
constexpr std::uint8_t kToRelay = Bit(Receiver::Relay);
constexpr std::uint8_t kToDevice = Bit(Receiver::Device);
constexpr std::uint8_t kToKernel = Bit(Receiver::Kernel);
constexpr std::uint8_t kToClients = kToDevice | kToKernel;

// Reads a decimal or 0x-prefixed hexadecimal number into number: result_out_of_range for one
// beyond 32 bits, invalid_argument for anything that is not a number.
std::errc ConvertNumber(std::string_view text, std::uint32_t& number) {
    int base = 10;
    // A prefix alone, as in "0x", is not taken as hex: it stays base 10, from_chars stops after
    // the 0, and the leftover x makes it invalid_argument.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    // Empty text or characters left unread, as in "12z" or "-1", are invalid_argument; otherwise
    // the error from from_chars is passed on, such as result_out_of_range for 4294967296.
    if (text.empty() || end != text.data() + text.size()) {
        return std::errc::invalid_argument;
    }
    return error;
}

// First and Second are the typed arguments in order, with None ending the list; Receivers is the
// mask of receivers that accept the line.
struct Form {
    LineKind Kind;
    std::string_view Verb;
    std::string_view Keyword; // a second fixed word, or empty
    Field First;
    Field Second;
    std::uint8_t Receivers;
    std::string_view Usage;
};

constexpr std::string_view kHelloUsage = "HELLO DEVICE <name> | HELLO KERNEL";
constexpr std::string_view kKernelUsage = "KERNEL STARTED | KERNEL STOPPED";

// In LineKind order, so a kind indexes its own form.
constexpr std::array kForms{
    Form{LineKind::Greeting, "TRAMLEX", "", Field::Version, Field::None, kToClients,
         "TRAMLEX <version>"},
    Form{LineKind::HelloDevice, "HELLO", "DEVICE", Field::Name, Field::None, kToRelay, kHelloUsage},
    Form{LineKind::HelloKernel, "HELLO", "KERNEL", Field::None, Field::None, kToRelay, kHelloUsage},
    Form{LineKind::Ok, "OK", "", Field::None, Field::None, kToClients, "OK"},
    Form{LineKind::Error, "ERR", "", Field::Reason, Field::None, kToClients, "ERR <reason>"},
    Form{LineKind::Map, "MAP", "", Field::Address, Field::None, kToRelay, "MAP <addr>"},
    Form{LineKind::DeviceRead, "READ", "", Field::Tag, Field::Address, kToDevice,
         "READ <tag> <addr>"},
    Form{LineKind::Answer, "ANSWER", "", Field::Tag, Field::Byte, kToRelay, "ANSWER <tag> <byte>"},
    Form{LineKind::DeviceWrite, "WRITE", "", Field::Address, Field::Byte, kToDevice,
         "WRITE <addr> <byte>"},
    Form{LineKind::Interrupt, "IRQ", "", Field::Vector, Field::None, kToRelay | kToKernel,
         "IRQ <vector>"},
    Form{LineKind::KernelStarted, "KERNEL", "STARTED", Field::None, Field::None, kToDevice,
         kKernelUsage},
    Form{LineKind::KernelStopped, "KERNEL", "STOPPED", Field::None, Field::None, kToDevice,
         kKernelUsage},
    Form{LineKind::Start, "START", "", Field::None, Field::None, kToRelay, "START"},
    Form{LineKind::Stop, "STOP", "", Field::None, Field::None, kToRelay, "STOP"},
    Form{LineKind::KernelRead, "READ", "", Field::Address, Field::None, kToRelay, "READ <addr>"},
    Form{LineKind::KernelWrite, "WRITE", "", Field::Address, Field::Byte, kToRelay,
         "WRITE <addr> <byte>"},
    Form{LineKind::Value, "VALUE", "", Field::Address, Field::Byte, kToKernel,
         "VALUE <addr> <byte>"},
};

const Form& FormOf(LineKind kind) {
    return kForms[static_cast<std::size_t>(kind)];
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes the first word off text.
std::string_view TakeWord(std::string_view& text) {
    text = TrimBlanks(text);
    // find_first_of gives npos when the word runs to the end, which min turns into the size; the
    // blanks after the word stay in text for the next call to trim.
    const auto end = std::min(text.find_first_of(" \t"), text.size());
    const auto word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Only the line's character is folded, because every word in kForms is already upper case:
    // "hello" equals "HELLO".
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == y; });
}

ParseFault ReadName(std::string_view word, Message& message) {
    if (!IsDeviceName(word)) {
        return ParseFault::BadName;
    }
    message.Text = word;
    return ParseFault::None;
}

// The number is stored before its range is judged, so a message with a range fault still carries
// the value; Tag and Version accept any 32-bit value.
ParseFault ReadNumber(std::string_view word, Field field, Message& message) {
    const auto number = ParseNumber(word);
    if (!number) {
        return ParseFault::BadNumber;
    }
    switch (field) {
    case Field::Address:
        message.Address = *number;
        return *number > kMaxAddress ? ParseFault::AddressOutOfRange : ParseFault::None;
    case Field::Byte:
        // 0x1FF is stored here as 0xFF, yet the range test below still sees 0x1FF.
        message.Byte = static_cast<std::uint8_t>(*number);
        return *number > kMaxByte ? ParseFault::ByteOutOfRange : ParseFault::None;
    case Field::Vector:
        message.Vector = *number;
        return *number > kMaxVector ? ParseFault::VectorOutOfRange : ParseFault::None;
    case Field::Tag:
        message.Tag = *number;
        return ParseFault::None;
    default:
        message.Version = *number;
        return ParseFault::None;
    }
}

ParseFault ReadFields(const Form& form, std::string_view rest, Message& message) {
    // A reason takes all the rest of the line, inner blanks included, trimmed only at its ends; an
    // empty reason is accepted.
    if (form.First == Field::Reason) {
        message.Text = TrimBlanks(rest);
        return ParseFault::None;
    }
    for (const Field field : {form.First, form.Second}) {
        const auto word = TakeWord(rest);
        // A missing argument where a field is due, or a word where none is, gives WrongArguments:
        // "MAP" alone, or "OK now".
        if ((field == Field::None) != word.empty()) {
            return ParseFault::WrongArguments;
        }
        if (field == Field::None) {
            break;
        }
        const auto fault =
            field == Field::Name ? ReadName(word, message) : ReadNumber(word, field, message);
        if (fault != ParseFault::None) {
            return fault;
        }
    }
    // Words after the last field, as in "ANSWER 3 0x10 9", give WrongArguments.
    return TrimBlanks(rest).empty() ? ParseFault::None : ParseFault::WrongArguments;
}

std::string FaultText(ParseFault fault) {
    switch (fault) {
    case ParseFault::None:
        return "no fault";
    case ParseFault::Blank:
        return "blank line";
    case ParseFault::UnknownCommand:
        return "unknown command";
    case ParseFault::WrongArguments:
        return "wrong arguments";
    case ParseFault::BadNumber:
        return "not a number";
    case ParseFault::AddressOutOfRange:
        return "address out of range";
    case ParseFault::ByteOutOfRange:
        return "byte out of range";
    case ParseFault::VectorOutOfRange:
        return "vector out of range";
    case ParseFault::BadName:
        return "a name is 1 to " + std::to_string(kMaxNameLength) +
               " letters, digits, '.', '_' or '-'";
    }
    return "unknown fault";
}

// Writes exactly digits hex digits, high nibble first and zero-padded: address 0x1234 with 6
// digits takes shifts 20 down to 0 and gives "0x001234".
void AppendHex(std::string& out, std::uint32_t number, int digits) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    out += "0x";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += kDigits[(number >> shift) & 0xF];
    }
}

void AppendDecimal(std::string& out, std::uint32_t number) {
    std::array<char, 10> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    out.append(digits.data(), end);
}

void AppendReason(std::string& out, std::string_view reason, std::size_t lineStart) {
    // room keeps the whole line, newline included, within kMaxLineLength: after "ERR " (4 bytes) a
    // reason may add kMaxLineLength - 5 bytes, and 4 plus those plus the newline is
    // kMaxLineLength. Unprintable characters, a newline among them, become '?', so a reason can
    // never split the line.
    const std::size_t room = kMaxLineLength - 1 - std::min(out.size() - lineStart, kMaxLineLength);
    for (const char c : reason.substr(0, room)) {
        out += (c >= ' ' && c <= '~') ? c : '?';
    }
}

// Each field is preceded by one space, the separator TakeWord splits on; a name also goes through
// AppendReason, which keeps its printable characters, up to the room left.
void AppendField(std::string& out, Field field, const Message& message, std::size_t lineStart) {
    out += ' ';
    switch (field) {
    case Field::Version:
        AppendDecimal(out, message.Version);
        break;
    case Field::Name:
    case Field::Reason:
        AppendReason(out, message.Text, lineStart);
        break;
    case Field::Address:
        AppendHex(out, message.Address, kAddressDigits);
        break;
    case Field::Byte:
        AppendHex(out, message.Byte, kByteDigits);
        break;
    case Field::Tag:
        AppendDecimal(out, message.Tag);
        break;
    case Field::Vector:
        AppendDecimal(out, message.Vector);
        break;
    case Field::None:
        break;
    }
}

} // namespace

bool IsDeviceNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool IsDeviceName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength &&
           std::all_of(name.begin(), name.end(), IsDeviceNameCharacter);
}

std::string AddressText(RegisterAddress address) {
    std::string text;
    AppendHex(text, address, kAddressDigits);
    return text;
}

std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    std::uint32_t number = 0;
    if (ConvertNumber(text, number) != std::errc{}) {
        return std::nullopt;
    }
    return number;
}

// True also for a number too big for 32 bits, so "99999999999" counts here while ParseNumber
// rejects it.
bool IsNumeral(std::string_view text) {
    std::uint32_t number = 0;
    const auto error = ConvertNumber(text, number);
    return error == std::errc{} || error == std::errc::result_out_of_range;
}

ParseResult Parse(std::string_view line, Receiver receiver) {
    // One carriage return is dropped, so a line ended by CR LF parses like one ended by LF.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    auto rest = line;
    const auto verb = TakeWord(rest);
    if (verb.empty()) {
        return {.Fault = ParseFault::Blank};
    }
    const Form* known = nullptr;
    for (const Form& form : kForms) {
        // Forms for other receivers are skipped, so the same verb reads as READ <tag> <addr> for a
        // device and READ <addr> for the relay.
        if ((form.Receivers & Bit(receiver)) == 0 || !EqualsIgnoringCase(verb, form.Verb)) {
            continue;
        }
        // known records a verb match even when the keyword then fails, so "HELLO PRINTER" to the
        // relay gives WrongArguments with the HELLO usage rather than UnknownCommand.
        known = &form;
        auto afterKeyword = rest;
        if (!form.Keyword.empty() && !EqualsIgnoringCase(TakeWord(afterKeyword), form.Keyword)) {
            continue;
        }
        // Usage is set even when a field fails, so DescribeFault can show the form, as in "MAP
        // <addr>: not a number".
        ParseResult result{.Line = {.Kind = form.Kind}, .Usage = form.Usage};
        result.Fault = ReadFields(form, afterKeyword, result.Line);
        return result;
    }
    if (known == nullptr) {
        return {.Fault = ParseFault::UnknownCommand};
    }
    return {.Fault = ParseFault::WrongArguments, .Usage = known->Usage};
}

std::string DescribeFault(const ParseResult& result) {
    // Blank and UnknownCommand results carry no usage, so their text is the fault alone, such as
    // "unknown command".
    std::string text(result.Usage);
    if (!text.empty()) {
        text += ": ";
    }
    text += FaultText(result.Fault);
    return text;
}

void AppendLine(std::string& out, const Message& message) {
    const Form& form = FormOf(message.Kind);
    // lineStart lets AppendReason measure only this line when out already holds earlier lines.
    const std::size_t lineStart = out.size();
    out += form.Verb;
    if (!form.Keyword.empty()) {
        out += ' ';
        out += form.Keyword;
    }
    for (const Field field : {form.First, form.Second}) {
        if (field != Field::None) {
            AppendField(out, field, message, lineStart);
        }
    }
    out += '\n';
}

} // namespace wire
