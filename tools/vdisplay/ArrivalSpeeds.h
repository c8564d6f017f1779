#pragma once
// The speeds at which the bytes still unread in the display's pty arrived. The pty keeps no such
// record, so the display looks at the line's speed whenever it sees more bytes waiting than it
// has counted: as its reader wakes, and while it reads late.

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "tools/vdisplay/PtyLine.h"

namespace zoptra {

// Runs of (bytes, speed), oldest first, covering every byte unread in the pty when last looked.
class ArrivalSpeeds {
  public:
    // Counts the bytes that came since the last look, at the speed the line has now.
    void Note(const PtyLine& line);
    std::size_t Total() const { return total_; }
    // The runs of the next `bytes` bytes, taken off.
    std::vector<std::pair<std::size_t, unsigned>> Take(std::size_t bytes);

  private:
    std::deque<std::pair<std::size_t, unsigned>> runs_;
    std::size_t total_ = 0;
};

}  // namespace zoptra
