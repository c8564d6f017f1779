// Keys in memory on Windows. The buffers are wiped with SecureZeroMemory, which the compiler
// may not drop. A crashed program leaves no dump file unless Windows Error Reporting's local
// dumps are configured, a setting of the machine rather than of the program, so NoCoreDumps has
// nothing to do here.
#include <windows.h>

#include "core/Secret.h"

namespace zoptra {

void WipeBytes(void* p, std::size_t n) {
    if (p != nullptr && n > 0)
        ::SecureZeroMemory(p, n);
}

NoCoreDumps::NoCoreDumps() = default;
NoCoreDumps::~NoCoreDumps() = default;

}  // namespace zoptra
