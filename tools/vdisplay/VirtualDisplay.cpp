#include "tools/vdisplay/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <QBuffer>
#include <QByteArray>

#include "core/AtomicFile.h"
#include "core/Hex.h"
#include "core/Log.h"
#include "core/Utf.h"
#include "tools/vdisplay/ArrivalSpeeds.h"
#include "tools/vdisplay/DisplayRender.h"
#include "tools/vdisplay/PortLink.h"
#include "tools/vdisplay/PtyLine.h"

namespace zoptra {

namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kReadChunk = 65536;
// Paced input waiting to "arrive": the display reads no more than this ahead, so the tool's
// writes wait as they would on a real line.
constexpr std::size_t kPacedBacklog = 4096;
// Answers are bounded: a tool that never reads cannot make the display grow without end.
constexpr std::size_t kMaxOutbox = 1 << 20;
constexpr milliseconds kIdleTick{100};
constexpr milliseconds kExclusiveCheck{20};
// Paced answers go out in pieces this small, each when its bytes would have crossed the line.
constexpr std::size_t kPacedPiece = 16;
// Paced input is taken in in pieces of this size (22 ms of line at 115200).
constexpr std::size_t kPacedInPiece = 256;
// How often a display that reads late looks at what arrives meanwhile.
constexpr std::chrono::microseconds kArrivalLook{200};
// How long the display must stay quiet before WaitQuiet believes it.
constexpr milliseconds kSettle{10};

Steady::duration LineTime(std::size_t bytes, unsigned baud) {
    if (baud == 0) {
        return Steady::duration::zero();
    }
    return std::chrono::duration_cast<Steady::duration>(
        std::chrono::duration<double>(static_cast<double>(bytes) * 10.0 / baud));
}

DisplaySimulatorOptions SimulatorOptions(const VirtualDisplayOptions& o) {
    DisplaySimulatorOptions s;
    s.modelName = o.modelName;
    s.firmwareVersion = o.firmwareVersion;
    s.baud = o.baud;
    s.keys = o.keys;
    if (s.keys.challenge_key.empty() || s.keys.answer_key.empty() || s.keys.iv.empty()) {
        s.keys = GenerateDisplayKeys();
    }
    s.settings = o.settings;
    s.faults = o.faults;
    s.journal = o.journal;
    return s;
}

}  // namespace

struct VirtualDisplay::Impl {
    explicit Impl(VirtualDisplayOptions o)
        : options(std::move(o)), sim(SimulatorOptions(options)) {}

    struct Outgoing {
        Steady::time_point due;
        std::string bytes;
        bool closeLine = false;
    };
    struct Incoming {
        Steady::time_point arrives;  // when its last byte has crossed the line
        std::string bytes;
        unsigned speed;  // the line's speed when it came into the pty
    };

    VirtualDisplayOptions options;
    mutable std::mutex mu;
    std::condition_variable changed;
    DisplaySimulator sim;
    PtyLine line;
    PortLink link;
    std::string portPath;
    int wake[2] = {-1, -1};
    std::thread thread;
    std::atomic<bool> stopping{false};
    bool running = false;

    // Guarded by mu.
    std::deque<Outgoing> outbox;
    std::size_t outboxBytes = 0;
    std::deque<Incoming> inbox;
    std::size_t inboxBytes = 0;
    bool reading = false;
    ArrivalSpeeds arrivals;  // the reader's own
    // The line's speed as the display saw it change (display clock, speed), oldest first: a
    // paced piece whose time on the line saw a change arrived as garbage.
    std::deque<std::pair<Steady::time_point, unsigned>> speedSeen;
    const Steady::time_point epoch = Steady::now();
    Steady::time_point lastInput = epoch;
    Steady::time_point inLineFree{};
    Steady::time_point outLineFree{};
    Steady::time_point nextWrite = Steady::time_point::max();
    bool gapHandled = true;
    bool giveUpHandled = true;

    // The display's clock: real time since start, sped up by options.clockRate.
    Steady::time_point Now() const { return epoch + (Steady::now() - epoch) * Rate(); }
    Steady::rep Rate() const { return std::max<Steady::rep>(options.clockRate, 1); }

    void Loop();
    void ReadLate(Steady::duration late);
    void TakeInLocked(const std::string& bytes, unsigned speed, Steady::time_point arrivedAt);
    void LookAtSpeedLocked(Steady::time_point now);
    void Trace(const char* what, std::string_view bytes) const;
    bool SpeedHeldLocked(const Incoming& in) const;
    void FeedLocked(const std::string& bytes, Steady::time_point now);
    void LineBusyUntilLocked(Steady::time_point t);
    void Schedule(std::vector<DisplayEmission> emissions, Steady::time_point now);
    void WriteDueLocked(Steady::time_point now, bool& blocked);
    Steady::time_point NextWakeLocked(Steady::time_point now) const;
    bool QuietLocked() const;

    // A killed tool leaves the pty's exclusive flag set; looked at every kExclusiveCheck at
    // most, and at least once per idle tick.
    Steady::time_point nextExclusiveCheck{};
    void ReleaseAbandonedExclusive() {
        const auto now = Steady::now();
        if (now >= nextExclusiveCheck && line.IsOpen()) {
            nextExclusiveCheck = now + kExclusiveCheck;
            line.ReleaseAbandonedExclusive();
        }
    }
};

void VirtualDisplay::Impl::FeedLocked(const std::string& bytes, Steady::time_point now) {
    Trace("in", bytes);
    Schedule(sim.Feed(bytes), now);
}

void VirtualDisplay::Impl::Trace(const char* what, std::string_view bytes) const {
    if (options.trace) {
        options.trace(MonotonicStamp() + " " + what + " " + BytesToHex(bytes));
    }
}

void VirtualDisplay::Impl::LineBusyUntilLocked(Steady::time_point t) {
    lastInput = t;
    gapHandled = false;
    giveUpHandled = false;
}

void VirtualDisplay::Impl::Schedule(std::vector<DisplayEmission> emissions,
                                    Steady::time_point now) {
    Steady::time_point at = now + options.turnaround;
    for (auto& e : emissions) {
        at += e.delay;
        if (outboxBytes + e.bytes.size() > kMaxOutbox) {
            continue;
        }
        outboxBytes += e.bytes.size();
        outbox.push_back({at, std::move(e.bytes), e.closeLine});
    }
}

void VirtualDisplay::Impl::WriteDueLocked(Steady::time_point now, bool& blocked) {
    blocked = false;
    while (!outbox.empty() && outbox.front().due <= now && line.IsOpen()) {
        Outgoing& o = outbox.front();
        std::size_t count = o.bytes.size();
        Steady::time_point done = now;
        if (options.pace) {
            // A piece goes out when its last byte would have crossed the line.
            count = std::min(count, kPacedPiece);
            done = std::max(outLineFree, o.due) + LineTime(count, sim.LineBaud());
            if (done > now) {
                nextWrite = done;
                return;
            }
        }
        // Bytes sent while the tool listens at another speed are lost on the way.
        if (count > 0 && line.Speed() == sim.LineBaud()) {
            const ssize_t n = write(line.MasterFd(), o.bytes.data(), count);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                blocked = true;  // the tool is not reading; wait until the pty takes more
                nextWrite = Steady::time_point::max();
                return;
            }
            // Any other failure: the line is gone, the answer with it.
            count = n < 0 ? o.bytes.size() : static_cast<std::size_t>(n);
            Trace("out", std::string_view(o.bytes).substr(0, count));
        } else if (count > 0) {
            Trace("lost", std::string_view(o.bytes).substr(0, count));
        }
        outLineFree = done;
        o.bytes.erase(0, count);
        outboxBytes -= count;
        if (!o.bytes.empty()) {
            continue;
        }
        const bool close = o.closeLine;
        outbox.pop_front();
        if (close) {
            link.Remove();
            line.Close();
            outbox.clear();
            outboxBytes = 0;
            inbox.clear();
            inboxBytes = 0;
        }
    }
    nextWrite = outbox.empty() ? Steady::time_point::max() : outbox.front().due;
}

Steady::time_point VirtualDisplay::Impl::NextWakeLocked(Steady::time_point now) const {
    Steady::time_point next = now + kIdleTick;
    if (!outbox.empty()) {
        next = std::min(next, nextWrite);
    }
    if (!inbox.empty()) {
        next = std::min(next, inbox.front().arrives);
    }
    // While a short message is on the line the display keeps an eye on its speed; during a
    // transfer its own wake-ups, a piece at a time, are close enough and cost no extra time.
    if (!inbox.empty() && inboxBytes <= kPacedInPiece) {
        next = std::min(next, now + kArrivalLook * Rate());
    }
    if (!gapHandled && sim.WaitsForGap()) {
        next = std::min(next, lastInput + DisplaySimulator::kMessageGap);
    }
    return next;
}

bool VirtualDisplay::Impl::QuietLocked() const {
    return !reading && inbox.empty() && outbox.empty() && !sim.WaitsForGap() && line.Unread() == 0;
}

void VirtualDisplay::Impl::Loop() {
    std::string chunk(kReadChunk, '\0');
    while (!stopping.load()) {
        bool blocked = false;
        bool wantInput = true;
        Steady::duration timeout{};
        {
            std::lock_guard lock(mu);
            const auto now = Now();
            LookAtSpeedLocked(now);
            while (!inbox.empty() && inbox.front().arrives <= now) {
                // The line was busy until these bytes arrived: quiet time counts from here.
                const Incoming& in = inbox.front();
                LineBusyUntilLocked(in.arrives);
                inboxBytes -= in.bytes.size();
                // A speed that changed while the bytes were still on the line made them
                // garbage, as at a speed that was wrong from the start.
                if (in.speed == sim.LineBaud() && SpeedHeldLocked(in)) {
                    FeedLocked(in.bytes, now);
                } else {
                    Trace("garbled", in.bytes);
                }
                inbox.pop_front();
            }
            const auto quiet = std::chrono::duration_cast<milliseconds>(now - lastInput);
            // Bytes still in the pty are on their way: a display that is late to read them has
            // not seen a quiet line.
            const bool idle = inbox.empty() && line.Unread() == 0;
            if (idle && !gapHandled && quiet >= DisplaySimulator::kMessageGap) {
                gapHandled = true;
                Schedule(sim.LineQuiet(quiet), now);
            }
            if (idle && !giveUpHandled && quiet >= DisplaySimulator::kTransferGiveUp) {
                giveUpHandled = true;
                Schedule(sim.LineQuiet(quiet), now);
            }
            WriteDueLocked(now, blocked);
            wantInput = line.IsOpen() && (!options.pace || inboxBytes < kPacedBacklog);
            const auto next = NextWakeLocked(now);
            timeout = std::max(next - now, Steady::duration::zero()) / Rate();
            reading = wantInput && line.Unread() > 0;
        }
        changed.notify_all();

        ReleaseAbandonedExclusive();

        pollfd fds[2] = {{wake[0], POLLIN, 0}, {-1, 0, 0}};
        if (line.IsOpen()) {
            fds[1].fd = line.MasterFd();
            fds[1].events = static_cast<short>((wantInput ? POLLIN : 0) | (blocked ? POLLOUT : 0));
        }
        // Nanoseconds, not whole milliseconds: a rounded-up wait before every answer costs a
        // block-request transfer about a millisecond per block.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count();
        const timespec wait{static_cast<time_t>(ns / 1000000000),
                            static_cast<long>(ns % 1000000000)};
        if (!reading && ppoll(fds, 2, &wait, nullptr) < 0 && errno != EINTR) {
            break;
        }
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (read(wake[0], drain, sizeof drain) > 0) {
            }
        }
        if (!wantInput || !line.IsOpen()) {
            std::lock_guard lock(mu);
            reading = false;
            continue;
        }
        int readLateMs = 0;
        std::size_t room = chunk.size();
        {
            std::lock_guard lock(mu);
            reading = true;  // until the bytes are fed, the display is not quiet
            readLateMs = sim.Faults().readLateMs;
            // A paced display reads no further ahead than its backlog: bytes taken early would
            // sit in the inbox for seconds while the tool's later bytes wait in the pty.
            if (options.pace) {
                room = kPacedBacklog - std::min(inboxBytes, kPacedBacklog);
            }
        }
        // The speed is taken as the bytes arrive, before any late read.
        arrivals.Note(line);
        const auto arrivedAt = Now();
        {
            std::lock_guard lock(mu);
            LookAtSpeedLocked(arrivedAt);
        }
        if (readLateMs > 0 && arrivals.Total() > 0) {
            ReadLate(milliseconds(readLateMs));
        }
        // Only bytes whose speed was seen are read; later ones wait for the next round.
        room = std::min(room, arrivals.Total());
        const ssize_t n = room == 0 ? 0 : read(line.MasterFd(), chunk.data(), room);
        std::lock_guard lock(mu);
        reading = false;
        if (n <= 0) {
            continue;
        }
        std::size_t at = 0;
        for (const auto& [count, speed] : arrivals.Take(static_cast<std::size_t>(n))) {
            TakeInLocked(chunk.substr(at, count), speed, arrivedAt);
            at += count;
        }
    }
}

void VirtualDisplay::Impl::ReadLate(Steady::duration late) {
    // The display is busy, its line is not: the bytes that come in meanwhile are still taken
    // at the speed of their arrival, looked at every kArrivalLook.
    const auto end = Steady::now() + late / Rate();
    while (!stopping.load()) {
        const auto now = Steady::now();
        if (now >= end) {
            break;
        }
        std::this_thread::sleep_for(std::min<Steady::duration>(end - now, kArrivalLook));
        arrivals.Note(line);
        std::lock_guard lock(mu);
        LookAtSpeedLocked(Now());
    }
}

void VirtualDisplay::Impl::LookAtSpeedLocked(Steady::time_point now) {
    const unsigned speed = line.Speed();
    if (speedSeen.empty() || speedSeen.back().second != speed) {
        speedSeen.emplace_back(now, speed);
    }
    // What no piece on the line can still need: all but the last change before the oldest.
    const auto oldest = inbox.empty() ? now
                                      : inbox.front().arrives - LineTime(inbox.front().bytes.size(),
                                                                         inbox.front().speed);
    while (speedSeen.size() > 1 && speedSeen[1].first <= oldest) {
        speedSeen.pop_front();
    }
}

bool VirtualDisplay::Impl::SpeedHeldLocked(const Incoming& in) const {
    // A receiver takes a byte in the middle of its stop bit: the speed must hold until then.
    const auto start = in.arrives - LineTime(in.bytes.size(), in.speed);
    const auto whole = in.arrives - LineTime(1, in.speed) / 20;
    for (const auto& [at, speed] : speedSeen) {
        if (at > start && at <= whole && speed != in.speed) {
            return false;
        }
    }
    return true;
}

void VirtualDisplay::Impl::TakeInLocked(const std::string& bytes, unsigned speed,
                                        Steady::time_point arrivedAt) {
    if (options.pace) {
        // Each piece arrives on its own, so room for the next read opens while bytes are
        // still on their way: the line never stands idle between reads, and a display that
        // reads a little late does not fall behind the line's speed. Its speed is judged once
        // its last byte has crossed the line.
        inLineFree = std::max(inLineFree, arrivedAt);
        for (std::size_t at = 0; at < bytes.size(); at += kPacedInPiece) {
            std::string piece = bytes.substr(at, kPacedInPiece);
            inLineFree += LineTime(piece.size(), speed);
            inboxBytes += piece.size();
            inbox.push_back({inLineFree, std::move(piece), speed});
        }
        return;
    }
    LineBusyUntilLocked(Now());
    // Another speed: framing errors, nothing the display can read; the line was busy.
    if (speed == sim.LineBaud()) {
        FeedLocked(bytes, Now());
    } else {
        Trace("garbled", bytes);
    }
}

VirtualDisplay::VirtualDisplay(VirtualDisplayOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

VirtualDisplay::~VirtualDisplay() {
    Stop();
}

bool VirtualDisplay::Start(std::string* error) {
    Impl& d = *impl_;
    if (d.running) {
        return true;
    }
    if (!d.line.Open(d.sim.LineBaud(), error)) {
        return false;
    }
    d.portPath = d.line.SlavePath();
    if (d.options.foundBaud != 0 && !d.line.SetSpeed(d.options.foundBaud)) {
        if (error) {
            *error = "cannot set the line's speed to " + std::to_string(d.options.foundBaud);
        }
        d.line.Close();
        return false;
    }
    if (pipe2(d.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error) {
            *error = "pipe2 failed";
        }
        d.line.Close();
        return false;
    }
    if (d.options.registerPort && !d.link.Create(d.options.modelName, d.portPath, error)) {
        d.line.Close();
        close(d.wake[0]);
        close(d.wake[1]);
        d.wake[0] = d.wake[1] = -1;
        return false;
    }
    d.stopping = false;
    d.running = true;
    d.thread = std::thread([&d] { d.Loop(); });
    return true;
}

void VirtualDisplay::Stop() {
    Impl& d = *impl_;
    if (!d.running) {
        return;
    }
    d.stopping = true;
    const char c = 1;
    (void)!write(d.wake[1], &c, 1);
    d.thread.join();
    d.running = false;
    d.link.Remove();
    d.line.Close();
    close(d.wake[0]);
    close(d.wake[1]);
    d.wake[0] = d.wake[1] = -1;
}

std::string VirtualDisplay::PortPath() const {
    return impl_->portPath;
}

std::string VirtualDisplay::LinkPath() const {
    std::lock_guard lock(impl_->mu);
    return impl_->link.Path().string();
}

bool VirtualDisplay::WaitQuiet(std::chrono::milliseconds limit) {
    Impl& d = *impl_;
    const auto deadline = Steady::now() + limit;
    std::unique_lock lock(d.mu);
    // Bytes the tool wrote reach the master's queue a moment later (the kernel moves them on in
    // a work queue), so the display counts as quiet only when it stays so for a short while.
    std::uint64_t seen = ~std::uint64_t{0};
    Steady::time_point quietSince{};
    for (;;) {
        const auto now = Steady::now();
        const std::uint64_t taken = d.sim.Counters().bytesIn;
        if (!d.QuietLocked() || taken != seen) {
            seen = taken;
            quietSince = now;
        } else if (now - quietSince >= kSettle) {
            return true;
        }
        if (now >= deadline) {
            return false;
        }
        d.changed.wait_for(lock, milliseconds(2));
    }
}

TDisplayInfo VirtualDisplay::Settings() const {
    std::lock_guard lock(impl_->mu);
    return impl_->sim.Settings();
}
DisplayScreen VirtualDisplay::Screen() const {
    std::lock_guard lock(impl_->mu);
    return impl_->sim.Screen();
}
unsigned VirtualDisplay::FirmwareVersion() const {
    std::lock_guard lock(impl_->mu);
    return impl_->sim.FirmwareVersion();
}
unsigned VirtualDisplay::LineBaud() const {
    std::lock_guard lock(impl_->mu);
    return impl_->sim.LineBaud();
}
TransferPhase VirtualDisplay::Phase() const {
    std::lock_guard lock(impl_->mu);
    return impl_->sim.Phase();
}
DisplayCounters VirtualDisplay::Counters() const {
    std::lock_guard lock(impl_->mu);
    return impl_->sim.Counters();
}
std::map<std::uint32_t, std::string> VirtualDisplay::Flash() const {
    std::lock_guard lock(impl_->mu);
    return impl_->sim.Flash();
}
std::map<std::string, std::string> VirtualDisplay::Files() const {
    std::lock_guard lock(impl_->mu);
    return impl_->sim.Files();
}
DisplayKeys VirtualDisplay::Keys() const {
    std::lock_guard lock(impl_->mu);
    return impl_->sim.Keys();
}
void VirtualDisplay::SetFaults(DisplayFaults faults) {
    std::lock_guard lock(impl_->mu);
    impl_->sim.SetFaults(std::move(faults));
}

bool VirtualDisplay::RenderPng(const std::filesystem::path& file, std::string* error) const {
    QImage image;
    {
        std::lock_guard lock(impl_->mu);
        image = RenderDisplay(impl_->sim);
    }
    if (image.isNull()) {
        if (error) {
            *error = "drawing needs a QGuiApplication";
        }
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        if (error) {
            *error = "cannot encode the picture as PNG";
        }
        return false;
    }
    // A reader of the file never sees half a picture, and a link planted at its name is replaced
    // instead of having what it points to overwritten.
    const Status written = ReplaceFileAtomically(
        file, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    if (!written.ok()) {
        if (error) {
            *error = Utf16ToUtf8(written.error());
        }
        return false;
    }
    return true;
}

}  // namespace zoptra
