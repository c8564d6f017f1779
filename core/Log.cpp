#include "core/Log.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

#include "core/Hex.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

std::mutex g_mutex;
// Held through a shared pointer so that a line being written while another thread swaps the
// sink still runs the old sink to its end.
std::shared_ptr<const LogSink> g_sink;

std::shared_ptr<const LogSink> CurrentSink() {
    std::lock_guard lock(g_mutex);
    return g_sink;
}

void LogBytes(std::u16string_view prefix, std::string_view bytes) {
    const auto sink = CurrentSink();
    if (!sink || !*sink)
        return;  // the hex text is only built when someone listens
    std::u16string line(prefix);
    line += Latin1ToText(BytesToHex(bytes));
    (*sink)(line);
}

}  // namespace

std::string MonotonicStamp() {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    char text[40];
    std::snprintf(text, sizeof text, "[%lld.%06lld]", static_cast<long long>(us / 1000000),
                  static_cast<long long>(us % 1000000));
    return text;
}

void AddLog(std::u16string_view line) {
    if (line.empty())
        return;
    const auto sink = CurrentSink();
    if (sink && *sink)
        (*sink)(line);
}

void LogSent(std::string_view message) {
    LogBytes(u"----> ", message);
}

void LogReceived(std::string_view reply) {
    LogBytes(u"<---- ", reply);
}

LogSink SetLogSink(LogSink sink) {
    auto next = std::make_shared<const LogSink>(std::move(sink));
    std::lock_guard lock(g_mutex);
    LogSink previous = g_sink ? *g_sink : LogSink{};
    g_sink = std::move(next);
    return previous;
}

ScopedLogSink::ScopedLogSink(LogSink sink) : previous_(SetLogSink(std::move(sink))) {}

ScopedLogSink::~ScopedLogSink() {
    SetLogSink(std::move(previous_));
}

}  // namespace zoptra
