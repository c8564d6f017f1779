#pragma once
// Ways a folder can refuse a settings file, each set up for the lifetime of a guard.

#include <filesystem>
#include <memory>
#include <string>

namespace zoptra::faults {

void SetOwnMountNamespace(bool own);
bool HasOwnMountNamespace();

class DiskFault {
  public:
    virtual ~DiskFault() = default;
};

// Files may grow to `bytes` at most; a longer write fails with EFBIG (SIGXFSZ ignored).
std::unique_ptr<DiskFault> LimitFileSize(std::size_t bytes);
// The folder becomes a file system of `bytes` (already holding what the folder held) that is
// full up to its last block. Needs an own mount namespace; null without one.
std::unique_ptr<DiskFault> FillDisk(const std::filesystem::path& folder);
// The folder cannot be written: its mode (without root) or a read-only bind mount (root).
// Null when neither works.
std::unique_ptr<DiskFault> MakeReadOnly(const std::filesystem::path& folder);

// Runs WriteFileAtomically(path, bytes) in a child process that the kernel kills with SIGXFSZ
// once it has written `killAfter` bytes of the temporary file. True when the child was killed.
bool WriteKilledMidway(const std::filesystem::path& path, const std::string& bytes,
                       std::size_t killAfter);

}  // namespace zoptra::faults
