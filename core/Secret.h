#pragma once
// Keys in memory: the buffers that held them are wiped when they go, and while the tool holds
// them a crash leaves no core dump with them in it.

#include <cstddef>
#include <string>

namespace zoptra {

// Overwrites the bytes so that the compiler cannot drop the writes as dead stores.
void WipeBytes(void* p, std::size_t n);
// The whole buffer of the text (its capacity, not just its size), then empties it.
void WipeText(std::string& text);

// While at least one guard lives, the process leaves no core dump (PR_SET_DUMPABLE 0, which
// also keeps other processes of the user from attaching a debugger to read its memory); the
// last one to go puts the old setting back. Any thread may hold one.
class NoCoreDumps {
  public:
    NoCoreDumps();
    ~NoCoreDumps();
    NoCoreDumps(const NoCoreDumps&) = delete;
    NoCoreDumps& operator=(const NoCoreDumps&) = delete;
};

}  // namespace zoptra
