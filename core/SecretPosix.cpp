#include "core/Secret.h"

#include <sys/prctl.h>

#include <cstring>
#include <mutex>

namespace zoptra {
namespace {

std::mutex guardsMutex;
int guards = 0;    // NoCoreDumps alive
int dumpable = 1;  // the setting before the first of them

}  // namespace

void WipeBytes(void* p, std::size_t n) {
    if (p != nullptr && n > 0)
        ::explicit_bzero(p, n);
}

NoCoreDumps::NoCoreDumps() {
    const std::lock_guard<std::mutex> lock(guardsMutex);
    if (guards++ == 0) {
        dumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        (void)::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    }
}

NoCoreDumps::~NoCoreDumps() {
    const std::lock_guard<std::mutex> lock(guardsMutex);
    if (--guards == 0 && dumpable > 0)
        (void)::prctl(PR_SET_DUMPABLE, dumpable, 0, 0, 0);
}

}  // namespace zoptra
