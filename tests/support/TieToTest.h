#pragma once
// A QProcess whose program ends with the test process (see DieWithParent.h); call before start,
// from the main thread.

#include "testkit/DieWithParent.h"

#include <QProcess>

#include <unistd.h>

namespace testing_support {

inline void TieToTest(QProcess& process) {
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] { DieWithParent(parent); });
}

} // namespace testing_support
