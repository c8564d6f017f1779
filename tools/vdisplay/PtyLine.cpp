#include "tools/vdisplay/PtyLine.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "core/SystemError.h"
#include "tools/vdisplay/PtySpeed.h"

namespace zoptra {

namespace {

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + SystemErrorText(errno);
}

// Whether any process holds a flock on the file (device, inode): /proc/locks lists each lock
// held as "N: FLOCK ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF" (major and minor in
// hex); waiters are shown with "->" and hold nothing. Looking there takes no lock of our own,
// so a tool that opens the port at this moment is never turned away.
bool FlockHeldOn(dev_t device, ino_t inode) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        char kind[16] = {};
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long long number = 0;
        if (line.find("->") != std::string::npos ||
            std::sscanf(line.c_str(), "%*d: %15s %*s %*s %*d %x:%x:%llu", kind, &major, &minor,
                        &number) != 4) {
            continue;
        }
        if (std::strcmp(kind, "FLOCK") == 0 && major == ::major(device) &&
            minor == ::minor(device) && number == inode) {
            return true;
        }
    }
    return false;
}

}  // namespace

PtyLine::~PtyLine() {
    Close();
}

bool PtyLine::Open(unsigned baud, std::string* error) {
    Close();
    auto fail = [&](const char* what) {
        if (error) {
            *error = ErrnoText(what);
        }
        Close();
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) {
        return fail("posix_openpt");
    }
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        return fail("unlockpt");
    }
    std::array<char, 128> name{};
    if (ptsname_r(master_, name.data(), name.size()) != 0) {
        return fail("ptsname_r");
    }
    slavePath_ = name.data();
    slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        return fail("open pty slave");
    }
    // Raw from the start: with the default echo the display would read its own answers.
    termios t{};
    if (tcgetattr(slave_, &t) != 0) {
        return fail("tcgetattr");
    }
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(slave_, TCSANOW, &t) != 0) {
        return fail("tcsetattr");
    }
    if (!WriteTtySpeed(slave_, baud)) {
        return fail("set speed");
    }
    return true;
}

void PtyLine::Close() {
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
    if (slave_ >= 0) {
        close(slave_);
        slave_ = -1;
    }
}

unsigned PtyLine::Speed() const {
    return master_ < 0 ? 0 : ReadTtySpeed(master_);
}

bool PtyLine::SetSpeed(unsigned baud) {
    // With the classic speed codes, as a terminal nobody set up has them and as the tool reads
    // and gives them back.
    constexpr std::array<std::pair<unsigned, speed_t>, 5> kCodes = {{
        {9600, B9600},
        {19200, B19200},
        {38400, B38400},
        {57600, B57600},
        {115200, B115200},
    }};
    termios t{};
    if (slave_ < 0 || tcgetattr(slave_, &t) != 0) {
        return false;
    }
    for (const auto& [rate, code] : kCodes) {
        if (rate == baud) {
            return cfsetispeed(&t, code) == 0 && cfsetospeed(&t, code) == 0 &&
                   tcsetattr(slave_, TCSANOW, &t) == 0;
        }
    }
    return false;
}

int PtyLine::Unread() const {
    int n = 0;
    if (master_ < 0 || ioctl(master_, FIONREAD, &n) != 0) {
        return 0;
    }
    return n;
}

}  // namespace zoptra

namespace zoptra {

bool PtyLine::ReleaseAbandonedExclusive() {
    int exclusive = 0;
    if (slave_ < 0 || ioctl(slave_, TIOCGEXCL, &exclusive) != 0 || exclusive == 0) {
        return false;
    }
    struct stat st {};
    // The tool takes its lock before it sets the flag and drops it only by closing.
    if (fstat(slave_, &st) != 0 || FlockHeldOn(st.st_dev, st.st_ino)) {
        return false;
    }
    return ioctl(slave_, TIOCNXCL) == 0;
}

}  // namespace zoptra
