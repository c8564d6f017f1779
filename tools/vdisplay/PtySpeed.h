#pragma once
// Line speeds of a tty through termios2, which carries any speed as a number. Kept apart:
// the kernel's termios2 header cannot be included together with <termios.h>.

namespace zoptra {

// The output speed of the tty behind fd, 0 when it cannot be read.
unsigned ReadTtySpeed(int fd);
// Sets both speeds of the tty behind fd; false when refused.
bool WriteTtySpeed(int fd, unsigned baud);

}  // namespace zoptra
