#include "testkit/DieWithParent.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support {
namespace {

constexpr int kOrphanStatus = 127;

} // namespace

void DieWithParent(pid_t parent) noexcept {
    // A parent that died before the request took effect is no longer the parent.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) {
        ::_exit(kOrphanStatus);
    }
}

} // namespace testing_support
