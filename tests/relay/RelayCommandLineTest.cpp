// The command lines of tramlex and kernel-console: the help option prints the usage and ends
// with status 0, any other option prints it on standard error, ends with status 2 and starts
// nothing.

#include "relay/KernelConsole.h"
#include "relay/RelayExitStatus.h"
#include "testkit/RelayProcess.h"
#include "tests/support/TieToTest.h"
#include "wire/RelaySocketPath.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace relay_tests {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing_support::RelayProcess;

struct Finished {
    int ExitCode = -1;
    std::string Output;
    std::string Errors;
};

struct CommandLineCase {
    const char* Name;
    std::string Program;
    QStringList Arguments;
    int ExitCode;
    bool UsageOnOutput; // else on standard error
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.Name;
}

// Each program runs with TRAMLEX_SOCKET in an empty directory: a relay would listen there, a
// console would fail to reach it with status 1.
class RelayCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {
protected:
    Finished Start(const std::string& program, const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(wire::kRelaySocketVariable), socketPath);
        process.setProcessEnvironment(environment);
        testing_support::TieToTest(process);
        process.start(QString::fromStdString(program), arguments);
        // A bound for a program that went on to serve, not a measure of how soon it ends.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << program << " did not end";
        }
        return {.ExitCode = process.exitCode(),
                .Output = process.readAllStandardOutput().toStdString(),
                .Errors = process.readAllStandardError().toStdString()};
    }

    QTemporaryDir directory;
    QString socketPath = QDir(directory.path()).filePath(QStringLiteral("relay.sock"));
};

TEST_P(RelayCommandLineTest, PrintsTheUsageWhereItBelongsAndStartsNothing) {
    const auto& c = GetParam();
    ASSERT_TRUE(directory.isValid());

    const Finished run = Start(c.Program, c.Arguments);

    EXPECT_EQ(run.ExitCode, c.ExitCode);
    const std::string& usage = c.UsageOnOutput ? run.Output : run.Errors;
    const std::string& other = c.UsageOnOutput ? run.Errors : run.Output;
    EXPECT_THAT(usage, StartsWith("usage: "));
    EXPECT_EQ(other, "");
    EXPECT_FALSE(QFileInfo::exists(socketPath));
}

const std::string kRelay = RelayProcess::RelayBinary();
const std::string kConsole = RelayProcess::ConsoleBinary();

INSTANTIATE_TEST_SUITE_P(
    Programs, RelayCommandLineTest,
    ::testing::Values(
        CommandLineCase{"RelayShortHelp", kRelay, {"-h"}, relay::kExitHelp, true},
        CommandLineCase{"RelayLongHelp", kRelay, {"--help"}, relay::kExitHelp, true},
        CommandLineCase{"RelayUnknownOption", kRelay, {"--verbose"}, relay::kExitUsage, false},
        CommandLineCase{"RelayHelpAndMore", kRelay, {"-h", "x"}, relay::kExitUsage, false},
        CommandLineCase{"RelayArgument", kRelay, {"socket"}, relay::kExitUsage, false},
        CommandLineCase{"ConsoleShortHelp", kConsole, {"-h"}, 0, true},
        CommandLineCase{"ConsoleLongHelp", kConsole, {"--help"}, 0, true},
        CommandLineCase{"ConsoleUnknownOption", kConsole, {"-x"}, 2, false},
        CommandLineCase{"ConsoleDash", kConsole, {"-"}, 2, false},
        CommandLineCase{"ConsoleOptionAfterScript", kConsole, {"script", "--quiet"}, 2, false},
        CommandLineCase{"ConsoleTwoScripts", kConsole, {"one", "two"}, 2, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Scripts take the list of commands from this line of the usage.
TEST(KernelConsoleUsage, HasTheOneLineOfCommands) {
    QProcess console;
    testing_support::TieToTest(console);
    console.start(QString::fromStdString(kConsole), {QStringLiteral("--help")});
    ASSERT_TRUE(console.waitForFinished(30000));
    const std::string usage = console.readAllStandardOutput().toStdString();

    EXPECT_THAT(usage, HasSubstr("\nCommands: start, stop, read <addr>, write <addr> <byte>, "
                                 "wait-irq <ms>, sleep <ms>, help, quit\n"));
    EXPECT_THAT(usage, HasSubstr("\n" + relay::KernelConsole::CommandsLine() + "\n"));
}

} // namespace
} // namespace relay_tests
