// vessora started where no relay listens: its box keeps its fixed text, and one line on
// standard error names the socket and the cause for whoever started it from a terminal.
#include "pot/app/ReportingBridge.h"
#include "pot/app/Vessora.h"
#include "pot/core/PotTexts.h"
#include "testkit/QtEventLoop.h"
#include "tests/support/TieToTest.h"
#include "wire/RelaySocketPath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <string>

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// TRAMLEX_SOCKET names a socket in an empty directory, for this process and the programs it
// starts.
class NoRelay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(directory.isValid());
        qputenv(wire::kRelaySocketVariable, QByteArray::fromStdString(socketPath));
    }

    void TearDown() override {
        if (previous.isNull()) {
            qunsetenv(wire::kRelaySocketVariable);
        } else {
            qputenv(wire::kRelaySocketVariable, previous);
        }
    }

    // The line that says nothing listens at the socket.
    std::string ExpectedLine() const {
        return "vessora: cannot reach the relay at " + socketPath + ": " + std::strerror(ENOENT) +
               "\n";
    }

    const QByteArray previous = qgetenv(wire::kRelaySocketVariable);
    QTemporaryDir directory;
    const std::string socketPath = QDir(directory.path()).filePath("none.sock").toStdString();
};

TEST_F(NoRelay, TheLineComesOnceBeforeTheBoxWhichKeepsItsText) {
    std::ostringstream report;
    pot::ReportingBridge bridge(report);
    std::string reportedBeforeTheBox;
    QString boxText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            QApplication::exit();
            return;
        }
        reportedBeforeTheBox = report.str();
        boxText = box->text();
        box->button(QMessageBox::Ok)->click();
    });

    EXPECT_EQ(pot::RunVessora(bridge), pot::StartRefusedExitCode);

    EXPECT_EQ(reportedBeforeTheBox, ExpectedLine());
    EXPECT_EQ(report.str(), ExpectedLine());
    EXPECT_EQ(boxText, Text(pot::MsgConnectionRefused) + QStringLiteral("\r\n") +
                           Text(pot::MsgRestartAdvice));
}

// The program itself: the line is on its standard error while its box still waits for OK.
TEST_F(NoRelay, TheProgramPrintsTheLineWhileItsBoxWaits) {
    QProcess vessora;
    ASSERT_TRUE(testing_support::StartOffscreen(vessora, QStringLiteral(VESSORA_BINARY)));

    std::string errors;
    // A bound for a program that never prints the line, not a measure of how soon it does.
    testing_support::ServeUntil(
        [&] {
            errors += vessora.readAllStandardError().toStdString();
            return errors.find(ExpectedLine()) != std::string::npos ||
                   vessora.state() == QProcess::NotRunning;
        },
        std::chrono::seconds(30));
    const bool boxWaits = vessora.state() == QProcess::Running;
    vessora.kill();
    vessora.waitForFinished();

    EXPECT_NE(errors.find(ExpectedLine()), std::string::npos) << errors;
    EXPECT_TRUE(boxWaits);
}

} // namespace
