#include "comm/PortOpener.h"

#include <utility>

namespace zoptra {
namespace {

PortOpener& CurrentOpener() {
    static PortOpener opener = &OpenTermiosPort;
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
