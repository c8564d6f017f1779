#include "app/cli/CliReporter.h"

#include <algorithm>
#include <cerrno>

#include "core/SystemError.h"
#include "core/Utf.h"

namespace zoptra::cli {

namespace {

constexpr int kBarWidth = 30;

std::string Utf8(std::u16string_view text) {
    return Utf16ToUtf8(text);
}

}  // namespace

std::string ErrorLine(std::string_view utf8) {
    std::string line;
    for (const char c : utf8) {
        const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        if (!blank) {
            line += c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    if (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

std::string FlushFailure(std::ostream& stream, std::string_view name) {
    if (!stream.fail()) {
        errno = 0;
        stream.flush();
        if (!stream.fail()) {
            return {};
        }
    }
    const int error = errno;
    return "cannot write to " + std::string(name) + " (" +
           (error != 0 ? SystemErrorText(error) : std::string("write failed")) + ")";
}

std::string_view IconName(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return "information";
        case MsgIcon::Warning:
            return "warning";
        case MsgIcon::Error:
            return "error";
        case MsgIcon::Question:
            return "question";
    }
    return "information";
}

Reporter::Reporter(std::ostream& out, std::ostream& err, bool json, bool progressBar)
    : out_(out), err_(err), json_(json), progressBar_(progressBar && !json) {}

void Reporter::Flush(std::ostream& stream) {
    // A stream that failed once stays failed; its first reason is the one kept.
    if (!outputFailure_.empty()) {
        stream.flush();
        return;
    }
    outputFailure_ = FlushFailure(stream, &stream == &out_ ? "standard output" : "standard error");
}

void Reporter::Emit(const nlohmann::ordered_json& object) {
    out_ << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    Flush(out_);
}

void Reporter::ClearBar() {
    if (barShown_) {
        err_ << "\r\033[K";
        Flush(err_);
        barShown_ = false;
    }
}

void Reporter::Line(std::u16string_view text) {
    Line(std::string_view(Utf8(text)));
}

void Reporter::Line(std::string_view utf8) {
    if (json_) {
        Emit({{"type", "line"}, {"text", std::string(utf8)}});
        return;
    }
    ClearBar();
    out_ << utf8 << '\n';
    Flush(out_);
}

void Reporter::Message(std::u16string_view text, MsgIcon icon) {
    if (json_) {
        Emit({{"type", "message"}, {"text", Utf8(text)}, {"icon", IconName(icon)}});
    }
    if (icon == MsgIcon::Error) {
        Error(text);
        return;
    }
    if (json_) {
        return;
    }
    ClearBar();
    // A box's CR LF line ends become the terminal's.
    std::string lines = Utf8(text);
    for (std::size_t at = lines.find("\r\n"); at != std::string::npos;
         at = lines.find("\r\n", at)) {
        lines.erase(at, 1);
    }
    out_ << lines << '\n';
    Flush(out_);
}

void Reporter::Log(std::u16string_view text, bool isError) {
    if (json_) {
        Emit({{"type", "log"}, {"text", Utf8(text)}, {"error", isError}});
        return;
    }
    ClearBar();
    out_ << Utf8(text) << '\n';
    Flush(out_);
}

void Reporter::Progress(std::u16string_view step, int position, int maximum) {
    if (!step.empty()) {
        step_ = std::u16string(step);
    }
    if (json_) {
        Emit({{"type", "progress"},
              {"step", Utf8(step_)},
              {"position", position},
              {"maximum", maximum}});
        return;
    }
    if (!progressBar_ || maximum <= 0) {
        return;
    }
    const int clamped = std::clamp(position, 0, maximum);
    const int filled = static_cast<int>(static_cast<long long>(clamped) * kBarWidth / maximum);
    const int percent = static_cast<int>(static_cast<long long>(clamped) * 100 / maximum);
    const std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " +
                            std::to_string(percent) + "% " + Utf8(step_);
    if (barShown_ && bar == bar_) {
        return;  // nothing the eye would see changed
    }
    bar_ = bar;
    err_ << "\r\033[K" << bar;
    Flush(err_);
    barShown_ = true;
}

void Reporter::EndProgress() {
    step_.clear();
    ClearBar();
}

void Reporter::Error(std::u16string_view text) {
    Error(std::string_view(Utf8(text)));
}

void Reporter::Error(std::string_view utf8) {
    ClearBar();
    // Multi-line texts of the display layers become one line.
    const std::string line = ErrorLine(utf8);
    err_ << "zoptra-cli: " << line << '\n';
    Flush(err_);
    if (json_) {
        Emit({{"type", "error"}, {"text", line}});
    }
}

void Reporter::Warning(std::u16string_view text) {
    ClearBar();
    const std::string line = Utf8(text);
    err_ << "zoptra-cli: warning: " << line << '\n';
    err_.flush();
    if (json_) {
        Emit({{"type", "warning"}, {"text", line}});
    }
}

void Reporter::Object(const nlohmann::ordered_json& object) {
    if (json_) {
        Emit(object);
    }
}

void Reporter::Result(const nlohmann::ordered_json& result) {
    if (!json_) {
        return;
    }
    nlohmann::ordered_json object = {{"type", "result"}};
    object.update(result);
    Emit(object);
}

}  // namespace zoptra::cli
