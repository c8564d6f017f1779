#include "tests/app/cli/CliTestSupport.h"

#include "tests/imaging/TestPictures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "app/cli/CliRun.h"
#include "tests/tools/vdisplay/KeyedDisplays.h"

extern char** environ;

namespace zoptra::cli::testing {

void EnsureCoreApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "cli_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

std::vector<nlohmann::json> CliRun::JsonLines() const {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(object.is_discarded()) << "not JSON: " << line;
        EXPECT_TRUE(object.is_object() && object.contains("type")) << line;
        lines.push_back(std::move(object));
    }
    return lines;
}

CliRun RunCliInProcess(const std::vector<std::string>& args, std::vector<std::string> answers,
                       bool terminal) {
    EnsureCoreApplication();
    std::ostringstream out;
    std::ostringstream err;
    CliIo io{out, err, terminal, false, {}};
    std::size_t next = 0;
    io.readLine = [&]() -> std::optional<std::string> {
        if (next >= answers.size()) {
            return std::nullopt;
        }
        return answers[next++];
    };
    CliRun run;
    run.status = RunCli(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::filesystem::path TempFolder() {
    // Never destroyed: the removal at exit still needs the name.
    static const std::filesystem::path* folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zoptra-cli-tests-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        auto* path = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(TempFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

std::unique_ptr<VirtualDisplay> StartDisplay(const std::string& model, unsigned baud,
                                             DisplayFaults faults, unsigned firmwareVersion,
                                             std::optional<TDisplayInfo> settings) {
    VirtualDisplayOptions options;
    options.modelName = model;
    options.baud = baud;
    options.faults = faults;
    options.firmwareVersion = firmwareVersion;
    options.settings = settings;
    return StartDisplay(options);
}

std::unique_ptr<VirtualDisplay> StartDisplay(VirtualDisplayOptions options) {
    // One key file for the whole test program.
    static const test::KeyedDisplays keyed;
    options.registerPort = false;
    return keyed.Start(options);
}

pid_t SpawnCli(const std::vector<std::string>& args, int out, int err,
               const EnvironmentChanges& changes) {
    return SpawnProgram(ZOPTRA_CLI_PATH, args, out, err, changes);
}

pid_t SpawnProgram(const char* program, const std::vector<std::string>& args, int out, int err,
                   const EnvironmentChanges& changes) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const auto& change) { return change.first == name; });
        if (!changed)
            environment.push_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty())
            environment.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int targets[] = {STDOUT_FILENO, STDERR_FILENO};
    const int sources[] = {out, err};
    for (int i = 0; i < 2; ++i) {
        if (sources[i] < 0) {
            posix_spawn_file_actions_addclose(&actions, targets[i]);
        } else {
            posix_spawn_file_actions_adddup2(&actions, sources[i], targets[i]);
        }
    }
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The descriptors handed over are the run's now; the test's own standard streams stay.
    for (const int fd : sources) {
        if (fd > STDERR_FILENO)
            ::close(fd);
    }
    return pid;
}

int WaitExit(pid_t pid, std::chrono::seconds guard) {
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + guard;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ADD_FAILURE() << "zoptra-cli did not end; killed";
            kill(pid, SIGKILL);
            done = waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(done, pid);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int OpenForOutput(const std::string& name) {
    const int fd =
        ::open((TempFolder() / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0) << name;
    return fd;
}

std::string ReadTestFile(const std::string& name) {
    std::ifstream in(TempFolder() / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string WrittenPicture(const std::string& name, const Pixels& picture) {
    const std::filesystem::path file = TempFolder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << test::Encoded(picture, "PNG");
    return file.string();
}

Clock::time_point QuickClock::Now() const {
    return std::chrono::steady_clock::now() + std::chrono::nanoseconds(skippedNs_.load());
}

void QuickClock::SleepFor(duration d) {
    // The pauses before a read still give the display (a thread of this process, slowed
    // down further under the sanitizers) real time to answer.
    const duration floor = std::chrono::milliseconds(10);
    const duration least = d >= floor ? std::max<duration>(d / 50, floor) : d;
    const auto began = std::chrono::steady_clock::now();
    for (VirtualDisplay* display : followed_) {
        const duration left = d - (std::chrono::steady_clock::now() - began);
        if (left > duration::zero())
            (void)display->WaitQuiet(std::chrono::ceil<std::chrono::milliseconds>(left));
    }
    const duration spent = std::chrono::steady_clock::now() - began;
    if (spent < least)
        std::this_thread::sleep_for(least - spent);
    const duration real = std::max<duration>(std::chrono::steady_clock::now() - began, least);
    if (real < d)
        skippedNs_ += std::chrono::duration_cast<std::chrono::nanoseconds>(d - real).count();
}

}  // namespace zoptra::cli::testing
