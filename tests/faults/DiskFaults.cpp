#include "tests/faults/DiskFaults.h"

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>

#include "core/AtomicFile.h"

namespace zoptra::faults {
namespace {

bool ownNamespace = false;

class FileSizeLimit : public DiskFault {
  public:
    explicit FileSizeLimit(std::size_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() override {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

std::map<std::filesystem::path, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::filesystem::path, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

class Mounted : public DiskFault {
  public:
    explicit Mounted(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~Mounted() override { ::umount2(folder_.c_str(), MNT_DETACH); }

  private:
    std::filesystem::path folder_;
};

class ModeChanged : public DiskFault {
  public:
    ModeChanged(std::filesystem::path folder, std::filesystem::perms old)
        : folder_(std::move(folder)), old_(old) {}
    ~ModeChanged() override { std::filesystem::permissions(folder_, old_); }

  private:
    std::filesystem::path folder_;
    std::filesystem::perms old_;
};

}  // namespace

void SetOwnMountNamespace(bool own) {
    ownNamespace = own;
}
bool HasOwnMountNamespace() {
    return ownNamespace;
}

std::unique_ptr<DiskFault> LimitFileSize(std::size_t bytes) {
    return std::make_unique<FileSizeLimit>(bytes);
}

std::unique_ptr<DiskFault> FillDisk(const std::filesystem::path& folder) {
    if (!ownNamespace)
        return nullptr;
    const auto kept = Snapshot(folder);
    if (::mount("zoptra-full", folder.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0)
        return nullptr;
    auto guard = std::make_unique<Mounted>(folder);
    for (const auto& [name, bytes] : kept)
        std::ofstream(folder / name, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    // Fill every block that is left.
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(512, 'x');
    while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
    }
    return guard;
}

std::unique_ptr<DiskFault> MakeReadOnly(const std::filesystem::path& folder) {
    if (::geteuid() != 0) {
        const auto old = std::filesystem::status(folder).permissions();
        std::filesystem::permissions(
            folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        return std::make_unique<ModeChanged>(folder, old);
    }
    if (!ownNamespace)
        return nullptr;
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return nullptr;
    auto guard = std::make_unique<Mounted>(folder);
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return nullptr;
    return guard;
}

bool WriteKilledMidway(const std::filesystem::path& path, const std::string& bytes,
                       std::size_t killAfter) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = killAfter;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        (void)WriteFileAtomically(path, bytes);
        ::_exit(0);  // not reached: the write past the limit kills the process
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

}  // namespace zoptra::faults
