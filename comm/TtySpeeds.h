#pragma once
// A line's speeds as the kernel keeps them (termios2). A speed set as a number rather than one
// of termios's speed codes (another program's 250000, or 9600 set that way) does not survive a
// round trip through tcgetattr and tcsetattr: the output speed would stay at whatever was set
// last. Kept apart: the kernel's termios2 header cannot be included together with <termios.h>.

namespace zoptra {

struct TtySpeeds {
    bool numbered = false;  // either speed set as a number; false also when the driver did not say
    unsigned codes = 0;     // the speed bits of the control flags, as the kernel had them
    unsigned input = 0;     // bit/s
    unsigned output = 0;
};

// The speeds of the tty behind fd.
TtySpeeds ReadTtySpeeds(int fd);

// Both speeds given as numbers.
TtySpeeds NumberedSpeeds(unsigned input, unsigned output);

// Sets the speeds of the tty behind fd exactly as `speeds` has them, the rest of its settings
// left as they are; false when refused (or when `speeds` is not numbered).
bool WriteTtySpeeds(int fd, const TtySpeeds& speeds);

}  // namespace zoptra
