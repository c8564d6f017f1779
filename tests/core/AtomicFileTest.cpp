#include "core/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "SecondUser.h"
#include "TempDir.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using testing_support::ReadAll;
using testing_support::RunAsSecondUser;
using testing_support::TempDir;

mode_t RightsOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

// The process's umask for one test.
class Umask {
  public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t old_;
};

std::size_t FilesIn(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir);
         it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}

TEST(AtomicFileTest, CreatesAndReplacesWithExactBytes) {
    TempDir dir;
    const auto file = dir.path() / "settings.ini";
    const std::string first("{\r\n\0\xFF}", 6);
    ASSERT_TRUE(WriteFileAtomically(file, first).ok());
    EXPECT_EQ(ReadAll(file), first);
    ASSERT_TRUE(WriteFileAtomically(file, "x").ok());
    EXPECT_EQ(ReadAll(file), "x");
    EXPECT_EQ(FilesIn(dir.path()), 1u) << "no temporary file stays behind";
}

TEST(AtomicFileTest, KeepsTheRightsOfTheReplacedFile) {
    TempDir dir;
    const auto file = dir.Write("a.ini", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(file, "new").ok());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicFileTest, FailureLeavesTheOldFile) {
    TempDir dir;
    // A folder cannot be renamed over; the old content (a folder here) survives.
    std::filesystem::create_directory(dir.path() / "taken");
    dir.Write("taken/inside", "keep");
    const auto status = WriteFileAtomically(dir.path() / "taken", "data");
    ASSERT_FALSE(status.ok());
    EXPECT_NE(Utf16ToUtf8(status.error()).find("taken"), std::string::npos);
    EXPECT_EQ(ReadAll(dir.path() / "taken" / "inside"), "keep");
    EXPECT_EQ(FilesIn(dir.path()), 1u);

    const auto missing = WriteFileAtomically(dir.path() / "no-such-folder" / "a.ini", "x");
    EXPECT_FALSE(missing.ok());
}

// A link is kept and what it points to is replaced, whether it names a file that is there, one
// that is not there yet, or another link.
TEST(AtomicFileTest, ALinkStaysAndItsTargetIsReplaced) {
    struct Case {
        const char* name;
        std::string linkTo;  // relative to the link's folder, as ln -s writes it
        bool targetExists;
    };
    const std::vector<Case> cases = {
        {"file in another folder", "real/till.ini", true},
        {"target not yet there", "real/new.ini", false},
        {"link to a link", "hop.ini", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::create_directory(dir.path() / "real");
        dir.Write("real/till.ini", "old");
        std::filesystem::create_symlink("real/till.ini", dir.path() / "hop.ini");
        const auto link = dir.path() / "link.ini";
        std::filesystem::create_symlink(c.linkTo, link);
        ASSERT_TRUE(WriteFileAtomically(link, "new").ok()) << c.name;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.name;
        std::error_code ec;
        EXPECT_EQ(std::filesystem::read_symlink(link, ec), c.linkTo) << c.name;
        EXPECT_EQ(ReadAll(link), "new") << c.name;
        EXPECT_EQ(ReadAll(dir.path() / "real/till.ini"), c.targetExists ? "new" : "old") << c.name;
        EXPECT_EQ(FilesIn(dir.path() / "real"), c.targetExists ? 1u : 2u) << c.name;
        EXPECT_EQ(FilesIn(dir.path()), 3u) << c.name << ": no temporary file stays behind";
    }
}

// A FIFO (a pipe named on the command line) gets the bytes and stays a FIFO.
TEST(AtomicFileTest, AFifoIsWrittenNotReplaced) {
    TempDir dir;
    const auto fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end, open before the write so that the writer finds a reader.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Status written = WriteFileAtomically(fifo, "settings");
    EXPECT_TRUE(written.ok()) << Utf16ToUtf8(written.error());
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    char got[16] = {};
    const ssize_t n = ::read(reader, got, sizeof got);
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0u), "settings");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    ::close(reader);
}

// /dev/stdout on a pipe is a link to a descriptor whose target names no file ("pipe:[1234]"):
// the pipe itself gets the bytes.
TEST(AtomicFileTest, ALinkToAPipeDescriptorWritesIntoThePipe) {
    TempDir dir;
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    const auto link = dir.path() / "stdout";
    std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), link);
    const Status written = WriteFileAtomically(link, "settings");
    EXPECT_TRUE(written.ok()) << Utf16ToUtf8(written.error());
    char got[16] = {};
    const ssize_t n = ::read(ends[0], got, sizeof got);
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0u), "settings");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    ::close(ends[0]);
    ::close(ends[1]);
}

// A terminal (a character device such as /dev/stdout on a terminal) is written to directly:
// nothing is created in the device folder.
TEST(AtomicFileTest, ATerminalIsWrittenDirectly) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    const int keepOpen = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);  // so the master reads
    ASSERT_GE(keepOpen, 0);
    const Status written = WriteFileAtomically(terminal, "abc");
    EXPECT_TRUE(written.ok()) << Utf16ToUtf8(written.error());
    char got[8] = {};
    const ssize_t n = written.ok() ? ::read(master, got, sizeof got) : -1;
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0u), "abc");
    ::close(keepOpen);
    ::close(master);
}

// Nothing can be written into a socket, and it is not renamed over either.
TEST(AtomicFileTest, ASocketIsRefusedAndStays) {
    TempDir dir;
    const auto path = dir.path() / "socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const Status written = WriteFileAtomically(path, "x");
    EXPECT_FALSE(written.ok());
    EXPECT_NE(Utf16ToUtf8(written.error()).find("socket"), std::string::npos)
        << Utf16ToUtf8(written.error());
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    ::close(fd);
}

// The name itself is what gets replaced: whatever a link there points to is never written, and
// an old regular file keeps its rights.
TEST(AtomicFileTest, ReplacingTheNameReplacesALinkAndKeepsAFilesRights) {
    TempDir dir;
    const auto target = dir.Write("target", "keep me");
    const auto link = dir.path() / "picture.png";
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(ReplaceFileAtomically(link, "new").ok());
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(link), "new");
    EXPECT_EQ(ReadAll(target), "keep me");

    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceFileAtomically(target, "newer").ok());
    EXPECT_EQ(ReadAll(target), "newer");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(FilesIn(dir.path()), 2u) << "no temporary file stays behind";

    const auto folder = dir.path() / "folder";
    std::filesystem::create_directory(folder);
    const Status refused = ReplaceFileAtomically(folder, "x");
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(Utf16ToUtf8(refused.error()).find("folder"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// A new file gets the rights the umask leaves, as every program's files do; a private one is
// the owner's alone, whatever it replaces.
TEST(AtomicFileTest, NewFilesFollowTheUmaskAndPrivateOnesAreTheOwnersAlone) {
    const Umask mask(027);
    TempDir dir;
    const auto settings = dir.path() / "settings.ini";
    ASSERT_TRUE(WriteFileAtomically(settings, "x").ok());
    EXPECT_EQ(RightsOf(settings), 0640u);

    const auto state = dir.Write("state.json", "old");
    ASSERT_EQ(::chmod(state.c_str(), 0644), 0);
    ASSERT_TRUE(WriteFileAtomically(state, "new", FileRights::Private).ok());
    EXPECT_EQ(RightsOf(state), 0600u);
    ASSERT_TRUE(ReplaceFileAtomically(dir.path() / "keys", "k", FileRights::Private).ok());
    EXPECT_EQ(RightsOf(dir.path() / "keys"), 0600u);
    EXPECT_EQ(FilesIn(dir.path()), 3u);
}

// Links are followed as the kernel would follow them for this user: in a folder that everybody
// may write to and that has the sticky bit (/tmp), only a link of the user's own or of the
// folder's owner counts. Another user's link there would steer the write into a file of his
// choosing, or make a new file wherever he likes.
TEST(AtomicFileTest, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
    ZOPTRA_SECOND_USER_OR_SKIP(other);
    struct Case {
        const char* name;
        const char* folder;   // where the link is: "shared" (1777, root's) or "his" (0755, his)
        bool hisLink;         // the link was made by the other user (else by this one)
        const char* target;   // in the folder "private", this user's alone ("": that folder)
        const char* through;  // written past the link: "" (the link itself) or "/NAME"
        bool followed;
    };
    const std::vector<Case> cases = {
        {"his link to my file in /tmp", "shared", true, "mine.ini", "", false},
        {"his dangling link in /tmp", "shared", true, "new.ini", "", false},
        {"my own link in /tmp", "shared", false, "mine.ini", "", true},
        {"his link in a folder of his", "his", true, "mine.ini", "", true},
        {"his link to my folder in /tmp, my file past it", "shared", true, "", "/mine.ini", false},
        {"his link to my folder in /tmp, a new file past it", "shared", true, "", "/new.ini",
         false},
        {"my own link to my folder in /tmp", "shared", false, "", "/mine.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        std::filesystem::create_directory(dir.path() / "private");
        ASSERT_EQ(::chmod((dir.path() / "private").c_str(), 0700), 0);
        const auto mine = dir.Write("private/mine.ini", "my settings");
        std::filesystem::create_directory(dir.path() / "shared");
        ASSERT_EQ(::chmod((dir.path() / "shared").c_str(), 01777), 0);
        std::filesystem::create_directory(dir.path() / "his");
        ASSERT_EQ(::chown((dir.path() / "his").c_str(), other.uid, other.gid), 0);

        const std::string link = (dir.path() / c.folder / "shop-settings.ini").string();
        const std::string linkTarget = (dir.path() / "private" / c.target).string();
        const std::string target =
            *c.through ? (dir.path() / "private").string() + c.through : linkTarget;
        if (c.hisLink) {
            ASSERT_EQ(
                RunAsSecondUser(other, [&] { return ::symlink(linkTarget.c_str(), link.c_str()); }),
                0);
        } else {
            ASSERT_EQ(::symlink(linkTarget.c_str(), link.c_str()), 0);
        }
        const Status written = WriteFileAtomically(link + c.through, "written");
        EXPECT_EQ(written.ok(), c.followed) << Utf16ToUtf8(written.error());
        const bool targetWritten = ReadAll(target) == "written";
        EXPECT_EQ(targetWritten, c.followed);
        if (!c.followed) {
            EXPECT_NE(Utf16ToUtf8(written.error()).find("is a link that another user made"),
                      std::string::npos)
                << Utf16ToUtf8(written.error());
            EXPECT_EQ(ReadAll(mine), "my settings");
            EXPECT_EQ(FilesIn(dir.path() / "private"), 1u) << "nothing was created";
            EXPECT_TRUE(std::filesystem::is_symlink(link));
        }
    }
}

}  // namespace
}  // namespace zoptra
