// The line codec: what each side reads, what it refuses, and that what is sent reads back.

#include "wire/WireProtocol.h"
#include "wire/LineReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace wire_tests {
namespace {

using wire::LineKind;
using wire::Message;
using wire::ParseFault;
using wire::Receiver;

// AppendLine adds the trailing newline, so Line returns a whole line ending in '\n', as sent.
std::string Line(const Message& message) {
    std::string line;
    wire::AppendLine(line, message);
    return line;
}

// Text is what arrives and Expected is the message it must parse to. To picks which side's command
// set applies, since one word such as READ or WRITE means different lines to different receivers.
struct ValidLine {
    const char* Name;
    Receiver To;
    const char* Text;
    Message Expected;
};

class ValidLineTest : public ::testing::TestWithParam<ValidLine> {};

TEST_P(ValidLineTest, ParsesAndIsSentBackInItsCanonicalForm) {
    const auto& row = GetParam();
    const auto result = wire::Parse(row.Text, row.To);

    ASSERT_EQ(result.Fault, ParseFault::None) << wire::DescribeFault(result);
    EXPECT_EQ(result.Line, row.Expected);
    const auto canonical = Line(result.Line);
    // The canonical line is parsed again without its newline, as a reader yields it, and must give
    // the same message; this checks that sending and parsing agree.
    EXPECT_EQ(wire::Parse(std::string_view(canonical).substr(0, canonical.size() - 1), row.To).Line,
              row.Expected);
}

// Command words are matched in any case, and numbers may be decimal or 0x hex in either case. "MAP
// 16777169" is 0xFFFFD1, "WRITE 0xFFFFD3 64" carries byte 0x40, and "IRQ 0x0E" is vector 14.
// Leading and trailing blanks and a final carriage return are ignored.
INSTANTIATE_TEST_SUITE_P(
    EveryLine, ValidLineTest,
    ::testing::Values(
        ValidLine{
            "Greeting", Receiver::Device, "TRAMLEX 1", {.Kind = LineKind::Greeting, .Version = 1}},
        ValidLine{"HelloDevice",
                  Receiver::Relay,
                  "HELLO DEVICE vessora",
                  {.Kind = LineKind::HelloDevice, .Text = "vessora"}},
        ValidLine{"HelloKernelLowerCase",
                  Receiver::Relay,
                  "hello kernel",
                  {.Kind = LineKind::HelloKernel}},
        ValidLine{"Ok", Receiver::Kernel, "OK", {.Kind = LineKind::Ok}},
        ValidLine{"Error",
                  Receiver::Kernel,
                  "ERR no device maps 0xFFFFD1",
                  {.Kind = LineKind::Error, .Text = "no device maps 0xFFFFD1"}},
        ValidLine{"MapDecimal",
                  Receiver::Relay,
                  "MAP 16777169",
                  {.Kind = LineKind::Map, .Address = 0xFFFFD1}},
        ValidLine{"DeviceRead",
                  Receiver::Device,
                  "READ 7 0xFFFFD1",
                  {.Kind = LineKind::DeviceRead, .Address = 0xFFFFD1, .Tag = 7}},
        ValidLine{"Answer",
                  Receiver::Relay,
                  "ANSWER 7 0xef",
                  {.Kind = LineKind::Answer, .Byte = 0xEF, .Tag = 7}},
        ValidLine{"DeviceWrite",
                  Receiver::Device,
                  "WRITE 0xFFFFD3 64",
                  {.Kind = LineKind::DeviceWrite, .Address = 0xFFFFD3, .Byte = 0x40}},
        ValidLine{"InterruptToRelay",
                  Receiver::Relay,
                  "IRQ 13",
                  {.Kind = LineKind::Interrupt, .Vector = 13}},
        ValidLine{"InterruptToKernel",
                  Receiver::Kernel,
                  "IRQ 0x0E",
                  {.Kind = LineKind::Interrupt, .Vector = 14}},
        ValidLine{
            "KernelStarted", Receiver::Device, "KERNEL STARTED", {.Kind = LineKind::KernelStarted}},
        ValidLine{
            "KernelStopped", Receiver::Device, "Kernel Stopped", {.Kind = LineKind::KernelStopped}},
        ValidLine{"Start", Receiver::Relay, "START", {.Kind = LineKind::Start}},
        ValidLine{"Stop", Receiver::Relay, "stop", {.Kind = LineKind::Stop}},
        ValidLine{"KernelRead",
                  Receiver::Relay,
                  "READ 0xFFFFE8",
                  {.Kind = LineKind::KernelRead, .Address = 0xFFFFE8}},
        ValidLine{"KernelWriteLowestAddress",
                  Receiver::Relay,
                  "WRITE 0 255",
                  {.Kind = LineKind::KernelWrite, .Address = 0, .Byte = 0xFF}},
        ValidLine{"Value",
                  Receiver::Kernel,
                  "VALUE 0xFFFFD1 0x8C",
                  {.Kind = LineKind::Value, .Address = 0xFFFFD1, .Byte = 0x8C}},
        ValidLine{"BlanksAndCarriageReturn",
                  Receiver::Relay,
                  "\t MAP   0xFFFFFF \r",
                  {.Kind = LineKind::Map, .Address = 0xFFFFFF}}),
    [](const auto& info) { return info.param.Name; });

// Description is the whole text DescribeFault must give. For argument faults it begins with the
// command's usage; blank and unknown lines get a bare phrase.
struct FaultyLine {
    const char* Name;
    Receiver To;
    const char* Text;
    ParseFault Fault;
    const char* Description;
};

class FaultyLineTest : public ::testing::TestWithParam<FaultyLine> {};

TEST_P(FaultyLineTest, IsRefusedNamingTheFault) {
    const auto& row = GetParam();
    const auto result = wire::Parse(row.Text, row.To);

    EXPECT_EQ(result.Fault, row.Fault);
    EXPECT_EQ(wire::DescribeFault(result), row.Description);
}

// The cases tell the faults apart. "MAP 4294967296" is 2^32, which is not a number at all, while
// "READ 0x1000000" is a number but lies beyond the 24-bit address range. A READ with two arguments
// is a device line, so the relay refuses it with the kernel READ usage. VALUE is a kernel-bound
// line, so to the relay it is unknown. "NameTooLong" has 33 characters, one more than the limit
// the description states.
INSTANTIATE_TEST_SUITE_P(
    EveryFault, FaultyLineTest,
    ::testing::Values(
        FaultyLine{"Blank", Receiver::Relay, " \t", ParseFault::Blank, "blank line"},
        FaultyLine{"Unknown", Receiver::Relay, "FETCH 1", ParseFault::UnknownCommand,
                   "unknown command"},
        FaultyLine{"NotForThisReceiver", Receiver::Relay, "VALUE 1 2", ParseFault::UnknownCommand,
                   "unknown command"},
        FaultyLine{"DeviceReadIsNotAKernelRead", Receiver::Relay, "READ 1 0xFFFFD1",
                   ParseFault::WrongArguments, "READ <addr>: wrong arguments"},
        FaultyLine{"MissingArgument", Receiver::Relay, "WRITE 0xFFFFD3", ParseFault::WrongArguments,
                   "WRITE <addr> <byte>: wrong arguments"},
        FaultyLine{"ExtraArgument", Receiver::Relay, "START now", ParseFault::WrongArguments,
                   "START: wrong arguments"},
        FaultyLine{"UnknownHello", Receiver::Relay, "HELLO PRINTER", ParseFault::WrongArguments,
                   "HELLO DEVICE <name> | HELLO KERNEL: wrong arguments"},
        FaultyLine{"NotANumber", Receiver::Relay, "MAP 0xFFFFDZ", ParseFault::BadNumber,
                   "MAP <addr>: not a number"},
        FaultyLine{"BareHexPrefix", Receiver::Relay, "MAP 0x", ParseFault::BadNumber,
                   "MAP <addr>: not a number"},
        FaultyLine{"Negative", Receiver::Relay, "MAP -1", ParseFault::BadNumber,
                   "MAP <addr>: not a number"},
        FaultyLine{"Beyond32Bits", Receiver::Relay, "MAP 4294967296", ParseFault::BadNumber,
                   "MAP <addr>: not a number"},
        FaultyLine{"AddressBeyond24Bits", Receiver::Relay, "READ 0x1000000",
                   ParseFault::AddressOutOfRange, "READ <addr>: address out of range"},
        FaultyLine{"ByteBeyond8Bits", Receiver::Relay, "ANSWER 1 256", ParseFault::ByteOutOfRange,
                   "ANSWER <tag> <byte>: byte out of range"},
        FaultyLine{"VectorBeyond8Bits", Receiver::Relay, "IRQ 0x100", ParseFault::VectorOutOfRange,
                   "IRQ <vector>: vector out of range"},
        FaultyLine{"NameWithABlankInside", Receiver::Relay, "HELLO DEVICE pot panel",
                   ParseFault::WrongArguments,
                   "HELLO DEVICE <name> | HELLO KERNEL: wrong arguments"},
        FaultyLine{"NameTooLong", Receiver::Relay, "HELLO DEVICE abcdefghijklmnopqrstuvwxyz0123456",
                   ParseFault::BadName,
                   "HELLO DEVICE <name> | HELLO KERNEL: a name is 1 to 32 letters, digits, '.', "
                   "'_' or '-'"},
        FaultyLine{"NameWithControlCharacter", Receiver::Relay, "HELLO DEVICE po\x01t",
                   ParseFault::BadName,
                   "HELLO DEVICE <name> | HELLO KERNEL: a name is 1 to 32 letters, digits, '.', "
                   "'_' or '-'"}),
    [](const auto& info) { return info.param.Name; });

TEST(WireProtocolTest, ADeviceNameIsOneTo32LettersDigitsDotsUnderscoresOrHyphens) {
    struct Case {
        const char* Name;
        std::string Text;
        bool Valid;
    };
    // The bounds are built from kMaxNameLength, so a name exactly that long passes and one
    // character more fails. Multi-byte UTF-8 text is refused even though each character is a
    // letter.
    const std::array cases{
        Case{"every kind of character", "Az09._-", true},
        Case{"longest", std::string(wire::kMaxNameLength, 'n'), true},
        Case{"empty", "", false},
        Case{"one too long", std::string(wire::kMaxNameLength + 1, 'n'), false},
        Case{"blank inside", "pot panel", false},
        Case{"other punctuation", "pot/panel", false},
        Case{"not ASCII", "ポット", false},
    };
    for (const auto& row : cases) {
        // SCOPED_TRACE adds the case name to any failure, since all cases share one test.
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(wire::IsDeviceName(row.Text), row.Valid);
    }
}

TEST(WireProtocolTest, LinesAreSentUpperCaseWithSixAndTwoHexDigits) {
    // Addresses go out as six hex digits and bytes as two, zero-padded and upper-case: address
    // 0x3C is sent as 0x00003C and byte 5 as 0x05. A device read's tag is sent in decimal.
    EXPECT_EQ(Line({.Kind = LineKind::DeviceRead, .Address = 0xFEE001, .Tag = 42}),
              "READ 42 0xFEE001\n");
    EXPECT_EQ(Line({.Kind = LineKind::Value, .Address = 0x3C, .Byte = 5}), "VALUE 0x00003C 0x05\n");
    EXPECT_EQ(Line({.Kind = LineKind::KernelStopped}), "KERNEL STOPPED\n");
}

TEST(WireProtocolTest, AnOverlongOrUnprintableReasonIsCutToOneLine) {
    // The newline and the DEL byte each become '?', and the 400 x's push the line past the limit.
    // So the line is cut to exactly kMaxLineLength bytes, and its only newline is the last byte.
    const std::string reason = "bad\nline\x7f" + std::string(400, 'x');

    const auto line = Line({.Kind = LineKind::Error, .Text = reason});

    EXPECT_EQ(line.size(), wire::kMaxLineLength);
    // rfind starting at position 0 acts as a starts-with check.
    EXPECT_EQ(line.rfind("ERR bad?line?xxx", 0), 0u);
    EXPECT_EQ(line.find('\n'), line.size() - 1);
}

TEST(LineReaderTest, JoinsLinesSplitAcrossReadsAndKeepsTheRest) {
    wire::LineReader reader;
    // feed writes into the reader's own free space and commits it, the way a socket read would
    // fill it.
    const auto feed = [&](std::string_view bytes) {
        const auto space = reader.Space();
        ASSERT_GE(space.size(), bytes.size());
        std::memcpy(space.data(), bytes.data(), bytes.size());
        reader.Commit(bytes.size());
    };
    std::string_view line;

    feed("REA");
    EXPECT_EQ(reader.TakeLine(line), wire::LineStatus::NeedMore);
    // The carriage return stays in the line; dropping it is left to Parse, as the
    // BlanksAndCarriageReturn case shows.
    feed("D 1\r\nST");
    ASSERT_EQ(reader.TakeLine(line), wire::LineStatus::Line);
    EXPECT_EQ(line, "READ 1\r");
    EXPECT_EQ(reader.TakeLine(line), wire::LineStatus::NeedMore);
    feed("OP\n\n");
    ASSERT_EQ(reader.TakeLine(line), wire::LineStatus::Line);
    EXPECT_EQ(line, "STOP");
    ASSERT_EQ(reader.TakeLine(line), wire::LineStatus::Line);
    // Two newlines in a row yield an empty line; the reader reports it rather than skipping it.
    EXPECT_EQ(line, "");
    EXPECT_FALSE(reader.HasLine());
}

TEST(LineReaderTest, ALineMayFillTheLimitButNotPassIt) {
    const auto take = [](const std::string& bytes) {
        wire::LineReader reader;
        std::memcpy(reader.Space().data(), bytes.data(), bytes.size());
        reader.Commit(bytes.size());
        std::string_view line;
        return reader.TakeLine(line);
    };
    // kMaxLineLength counts the newline: kMaxLineLength-1 characters plus '\n' fit. One character
    // more is too long whether or not its newline has arrived, while a shorter unfinished line
    // only needs more bytes.
    const std::string longest(wire::kMaxLineLength - 1, 'A');

    EXPECT_EQ(take(longest + "\n"), wire::LineStatus::Line);
    EXPECT_EQ(take(longest + "A\n"), wire::LineStatus::TooLong);
    EXPECT_EQ(take(longest), wire::LineStatus::NeedMore);
    EXPECT_EQ(take(longest + "A"), wire::LineStatus::TooLong);
}

TEST(LineReaderTest, OffersNoSpaceWhileFullOfUntakenLines) {
    wire::LineReader reader;
    // Space is fetched again on each pass, since each commit shrinks it.
    while (!reader.Space().empty()) {
        reader.Space()[0] = '\n';
        reader.Commit(1);
    }
    std::string_view line;

    ASSERT_EQ(reader.TakeLine(line), wire::LineStatus::Line);

    // Taking one empty line frees exactly its one byte: only bytes already taken become space
    // again, while the untaken lines keep theirs.
    EXPECT_EQ(reader.Space().size(), 1u);
}

} // namespace
} // namespace wire_tests
