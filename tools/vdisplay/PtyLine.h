#pragma once
// The display's end of a pseudo-terminal pair. The display holds the master and one slave fd of
// its own: without that the master reads EIO whenever the tool has the port closed.

#include <string>

namespace zoptra {

class PtyLine {
  public:
    PtyLine() = default;
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    // Opens a fresh pair, raw 8N1 at `baud`. False with a text on failure.
    bool Open(unsigned baud, std::string* error);
    // Closes both ends; the tool's end hangs up.
    void Close();
    bool IsOpen() const { return master_ >= 0; }

    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

    // The line speed the termios of the pair holds now (the tool's end sets it); 0 if unknown.
    unsigned Speed() const;
    // Sets the line's speed, as the tool's end would; false when refused.
    bool SetSpeed(unsigned baud);
    // Bytes the tool has written that the display has not read yet.
    int Unread() const;

    // Clears the exclusive flag (TIOCEXCL) that a tool left set when it ended without closing
    // the port (killed): the flag belongs to the pty, which the display keeps open, so it would
    // refuse every later open by a user who is not root. A tool that still holds its lock on
    // the port keeps its flag. True when a flag was cleared.
    bool ReleaseAbandonedExclusive();

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace zoptra
