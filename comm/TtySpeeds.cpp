#include "comm/TtySpeeds.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace zoptra {
namespace {

constexpr tcflag_t kSpeedBits = CBAUD | (CBAUD << IBSHIFT);

}  // namespace

TtySpeeds ReadTtySpeeds(int fd) {
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0) {
        return {};
    }
    const bool numbered =
        (t.c_cflag & CBAUD) == BOTHER || ((t.c_cflag >> IBSHIFT) & CBAUD) == BOTHER;
    return TtySpeeds{numbered, t.c_cflag & kSpeedBits, t.c_ispeed, t.c_ospeed};
}

TtySpeeds NumberedSpeeds(unsigned input, unsigned output) {
    return TtySpeeds{true, BOTHER | (BOTHER << IBSHIFT), input, output};
}

bool WriteTtySpeeds(int fd, const TtySpeeds& speeds) {
    struct termios2 t {};
    if (!speeds.numbered || ::ioctl(fd, TCGETS2, &t) != 0) {
        return false;
    }
    t.c_cflag = (t.c_cflag & ~kSpeedBits) | (speeds.codes & kSpeedBits);
    t.c_ispeed = speeds.input;
    t.c_ospeed = speeds.output;
    return ::ioctl(fd, TCSETS2, &t) == 0;
}

}  // namespace zoptra
