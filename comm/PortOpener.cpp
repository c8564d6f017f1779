#include "comm/PortOpener.h"

#include <utility>

namespace zoptra {
namespace {

PortOpener& CurrentOpener() {
#if defined(_WIN32)
    static PortOpener opener = &OpenWin32Port;
#else
    static PortOpener opener = &OpenTermiosPort;
#endif
    return opener;
}

}  // namespace

const PortOpener& ActivePortOpener() {
    return CurrentOpener();
}

ScopedPortOpener::ScopedPortOpener(PortOpener opener)
    : previous_(std::exchange(CurrentOpener(), std::move(opener))) {}

ScopedPortOpener::~ScopedPortOpener() {
    CurrentOpener() = std::move(previous_);
}

}  // namespace zoptra
