// The Win32 port: a COM port opened exclusively and overlapped, 8N1 without flow control,
// reads that never wait, writes bounded by the driver's write time-outs.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "comm/PortOpener.h"
#include "comm/Win32PortRules.h"
#include "comm/WireTime.h"
#include "core/Clock.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

// An event for one overlapped operation; every operation has its own, so the receive thread's
// wait and another thread's read or write never complete each other.
class OverlappedEvent {
  public:
    OverlappedEvent() { ov_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~OverlappedEvent() {
        if (ov_.hEvent != nullptr)
            ::CloseHandle(ov_.hEvent);
    }
    OverlappedEvent(const OverlappedEvent&) = delete;
    OverlappedEvent& operator=(const OverlappedEvent&) = delete;

    bool Ready() const { return ov_.hEvent != nullptr; }
    OVERLAPPED* Get() { return &ov_; }

  private:
    OVERLAPPED ov_{};
};

// How the port was when we opened it, so that closing gives it back unchanged. A driver that
// cannot report its control block (wine on a pseudo-terminal, whose modem lines cannot be read)
// gets the line's settings on a zeroed block and is not given back a block it never had.
struct FoundPort {
    bool hasDcb = false;
    DCB dcb{};
    COMMTIMEOUTS timeouts{};
};

class Win32Port final : public SerialPort {
  public:
    Win32Port(HANDLE handle, std::string path, const FoundPort& found)
        : handle_(handle), path_(std::move(path)), found_(found), line_(found.dcb) {}
    ~Win32Port() override {
        if (!hungUp_) {
            Drain();
            if (found_.hasDcb)
                ::SetCommState(handle_, &found_.dcb);
            ::SetCommTimeouts(handle_, &found_.timeouts);
        }
        ::CloseHandle(handle_);
    }
    Win32Port(const Win32Port&) = delete;
    Win32Port& operator=(const Win32Port&) = delete;

    const std::string& Path() const override { return path_; }

    bool SetBaudRate(std::int32_t baudRate) override {
        Drain();
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (!::GetCommState(handle_, &dcb)) {
            const DWORD e = ::GetLastError();
            if (IsVanishedPortError(e))
                return NoteError(e), false;
            dcb = line_;  // the block this port last set
        }
        MakeLine8N1(dcb, baudRate);
        if (!::SetCommState(handle_, &dcb))
            return NoteError(::GetLastError()), false;
        line_ = dcb;
        baud_ = baudRate;
        return true;
    }

    bool ReadWaiting(std::string& data, std::size_t maxBytes) override {
        if (hungUp_)
            return false;
        if (maxBytes == 0)
            return true;
        DWORD errors = 0;
        COMSTAT status{};
        // Also clears a line error (framing, overrun) that would otherwise stop the driver.
        if (!::ClearCommError(handle_, &errors, &status))
            return NoteError(::GetLastError()), false;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(status.cbInQue, maxBytes));
        if (want == 0)
            return true;
        OverlappedEvent op;
        if (!op.Ready())
            return false;
        const std::size_t start = data.size();
        data.resize(start + want);
        DWORD got = 0;
        if (!::ReadFile(handle_, data.data() + start, want, &got, op.Get())) {
            const DWORD e = ::GetLastError();
            // The time-outs make a read return at once with what is waiting.
            if (e != ERROR_IO_PENDING || !::GetOverlappedResult(handle_, op.Get(), &got, TRUE)) {
                data.resize(start);
                return NoteError(e == ERROR_IO_PENDING ? ::GetLastError() : e), false;
            }
        }
        data.resize(start + got);
        return true;
    }

    PortWriteResult WriteAll(std::string_view data) override {
        if (hungUp_)
            return PortWriteResult::HungUp;
        if (data.empty())
            return PortWriteResult::Written;
        OverlappedEvent op;
        if (!op.Ready())
            return PortWriteResult::Failed;
        const DWORD size = static_cast<DWORD>(data.size());
        DWORD written = 0;
        if (!::WriteFile(handle_, data.data(), size, &written, op.Get())) {
            DWORD e = ::GetLastError();
            // The write time-outs (100 ms a byte + 1000 ms) bound this wait.
            if (e == ERROR_IO_PENDING && !::GetOverlappedResult(handle_, op.Get(), &written, TRUE))
                e = ::GetLastError();
            else if (e == ERROR_IO_PENDING)
                e = ERROR_SUCCESS;
            if (e != ERROR_SUCCESS) {
                if (IsVanishedPortError(e))
                    return hungUp_ = true, PortWriteResult::HungUp;
                return e == ERROR_SEM_TIMEOUT ? PortWriteResult::TimedOut : PortWriteResult::Failed;
            }
        }
        NoteWrite(written);
        return written < size ? PortWriteResult::TimedOut : PortWriteResult::Written;
    }

    PortWaitResult WaitReadable(std::chrono::nanoseconds timeout) override {
        if (hungUp_)
            return PortWaitResult::HungUp;
        if (BytesWaiting() > 0)
            return PortWaitResult::Readable;
        if (hungUp_)
            return PortWaitResult::HungUp;
        OverlappedEvent op;
        if (!op.Ready())
            return PortWaitResult::TimedOut;
        DWORD events = 0;
        if (!::WaitCommEvent(handle_, &events, op.Get())) {
            const DWORD e = ::GetLastError();
            if (e != ERROR_IO_PENDING)
                return IsVanishedPortError(e) ? (hungUp_ = true, PortWaitResult::HungUp)
                                              : PortWaitResult::TimedOut;
            const DWORD waited = ::WaitForSingleObject(op.Get()->hEvent, WaitMilliseconds(timeout));
            DWORD ignored = 0;
            if (waited != WAIT_OBJECT_0) {
                ::CancelIoEx(handle_, op.Get());
                ::GetOverlappedResult(handle_, op.Get(), &ignored, TRUE);
            } else if (!::GetOverlappedResult(handle_, op.Get(), &ignored, FALSE) &&
                       IsVanishedPortError(::GetLastError())) {
                return hungUp_ = true, PortWaitResult::HungUp;
            }
        }
        // A byte may have come in just as the wait was given up: the queue decides.
        if (BytesWaiting() > 0)
            return PortWaitResult::Readable;
        return hungUp_ ? PortWaitResult::HungUp : PortWaitResult::TimedOut;
    }

    void DiscardInput() override { ::PurgeComm(handle_, PURGE_RXCLEAR); }

    bool IsHungUp() const override { return hungUp_; }

  private:
    DWORD BytesWaiting() {
        DWORD errors = 0;
        COMSTAT status{};
        if (!::ClearCommError(handle_, &errors, &status)) {
            NoteError(::GetLastError());
            return 0;
        }
        return status.cbInQue;
    }

    // What the driver still holds goes out first; then the line keeps its speed until the last
    // byte written would have left a real wire, which the driver cannot tell (an adapter's own
    // buffer, the UART's FIFO).
    void Drain() {
        ::FlushFileBuffers(handle_);
        Clock::time_point end;
        {
            std::lock_guard<std::mutex> lock(writeMutex_);
            if (lastWriteBytes_ == 0)
                return;
            // The last write's bytes and one character more, since the write returned.
            end = lastWriteEnd_ +
                  std::chrono::duration_cast<Clock::duration>(WireTime(lastWriteBytes_ + 1, baud_));
            lastWriteBytes_ = 0;
        }
        const auto now = ActiveClock().Now();
        if (end > now)
            SleepFor(end - now);
    }

    void NoteWrite(DWORD bytes) {
        std::lock_guard<std::mutex> lock(writeMutex_);
        lastWriteBytes_ = bytes;
        lastWriteEnd_ = ActiveClock().Now();
    }

    void NoteError(DWORD e) {
        if (IsVanishedPortError(e))
            hungUp_ = true;
    }

    static DWORD WaitMilliseconds(std::chrono::nanoseconds d) {
        if (d <= std::chrono::nanoseconds::zero())
            return 0;
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
        return static_cast<DWORD>(std::min<long long>(ms, 24LL * 3600 * 1000));
    }

    HANDLE handle_;
    std::string path_;
    FoundPort found_;
    DCB line_;
    std::atomic<std::int32_t> baud_{0};
    std::atomic<bool> hungUp_{false};
    std::mutex writeMutex_;
    std::size_t lastWriteBytes_ = 0;
    Clock::time_point lastWriteEnd_{};
};

PortOpenOutcome Failed(HANDLE handle, PortOpenFailure failure, DWORD systemError) {
    if (handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle);
    PortOpenOutcome out;
    out.failure = failure;
    out.systemError = static_cast<int>(systemError);
    return out;
}

}  // namespace

PortOpenOutcome OpenWin32Port(const std::string& path, std::int32_t baudRate) {
    if (path.empty())
        return Failed(INVALID_HANDLE_VALUE, PortOpenFailure::NotFound, ERROR_FILE_NOT_FOUND);
    const std::u16string wide = Utf8ToUtf16(path);
    std::wstring name(wide.begin(), wide.end());
    // No sharing: a second open, by us or another program, fails while we hold the port.
    HANDLE handle =
        ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        return Failed(handle, FailureOfOpenError(e), e);
    }
    if (::GetFileType(handle) != FILE_TYPE_CHAR)
        return Failed(handle, PortOpenFailure::NotATerminal, ERROR_INVALID_FUNCTION);
    if (!::SetupComm(handle, kWin32QueueBytes, kWin32QueueBytes)) {
        const DWORD e = ::GetLastError();
        return Failed(handle, PortOpenFailure::SetupFailed, e);
    }
    FoundPort found;
    found.dcb.DCBlength = sizeof found.dcb;
    found.hasDcb = ::GetCommState(handle, &found.dcb) != FALSE;
    if (!found.hasDcb) {
        found.dcb = DCB{};
        found.dcb.DCBlength = sizeof found.dcb;
    }
    if (!::GetCommTimeouts(handle, &found.timeouts)) {
        const DWORD e = ::GetLastError();
        return Failed(handle, PortOpenFailure::SetupFailed, e);
    }
    COMMTIMEOUTS timeouts = PortTimeouts();
    ::SetCommTimeouts(handle, &timeouts);
    ::SetCommMask(handle, EV_RXCHAR);
    // Stale input goes; output is not purged: a port just opened has sent nothing, and the bytes
    // of the run before it have left (its close drained them), except where the other end is a
    // pseudo-terminal that has not read them yet, whose output purge would throw them away.
    ::PurgeComm(handle, PURGE_RXCLEAR);

    PortOpenOutcome out;
    auto port = std::make_unique<Win32Port>(handle, path, found);
    port->SetBaudRate(baudRate);  // a speed the driver refuses leaves the line as it had it
    out.port = std::move(port);
    return out;
}

}  // namespace zoptra
