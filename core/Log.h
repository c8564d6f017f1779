#pragma once
// The protocol log: a replaceable sink. The front end installs one (the window routes it to a
// logging category, the command line to stderr); without one the lines go nowhere.
// Thread-safe: workers of the transfer engine log too.

#include <functional>
#include <string>
#include <string_view>

namespace zoptra {

using LogSink = std::function<void(std::u16string_view line)>;

// Passes a non-empty line to the installed sink; an empty line is not written.
void AddLog(std::u16string_view line);

// "----> " / "<---- " followed by BytesToHex of the bytes.
void LogSent(std::string_view message);
void LogReceived(std::string_view reply);

// "[12345.678901]": the system's monotonic clock in seconds, as the tool's verbose log and the
// virtual display's trace print it, so that the two sides of a line can be laid side by side.
std::string MonotonicStamp();

// Installs sink (an empty function: discard everything). Returns the previous sink.
LogSink SetLogSink(LogSink sink);

// Installs a sink for the lifetime of the guard (tests); restores the previous one.
class ScopedLogSink {
  public:
    explicit ScopedLogSink(LogSink sink);
    ~ScopedLogSink();
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

  private:
    LogSink previous_;
};

}  // namespace zoptra
