#pragma once
// A QProcess whose program ends with the test process (see DieWithParent.h); call before start,
// from the main thread.

#include "testkit/DieWithParent.h"
#include "testkit/QtEventLoop.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <unistd.h>

namespace testing_support {

inline void TieToTest(QProcess& process) {
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] { DieWithParent(parent); });
}

// Starts a window program tied to the test on Qt's offscreen platform; whether it started.
inline bool StartOffscreen(QProcess& process, const QString& program) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    TieToTest(process);
    process.start(program, {});
    return process.waitForStarted(kGiveUpAfterMilliseconds);
}

} // namespace testing_support
