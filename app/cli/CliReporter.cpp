#include "app/cli/CliReporter.h"

#include <algorithm>

#include "core/Utf.h"

namespace zoptra::cli {

namespace {

constexpr int kBarWidth = 30;

std::string Utf8(std::u16string_view text) {
    return Utf16ToUtf8(text);
}

}  // namespace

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

void Reporter::Emit(const nlohmann::ordered_json& object) {
    out_ << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
}

void Reporter::ClearBar() {
    if (barShown_) {
        err_ << "\r\033[K";
        err_.flush();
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
    out_.flush();
}

void Reporter::Message(std::u16string_view text, MsgIcon icon) {
    if (json_) {
        Emit({{"type", "message"}, {"text", Utf8(text)}, {"icon", IconName(icon)}});
        return;
    }
    ClearBar();
    // A box's CR LF line ends become the terminal's.
    std::string lines = Utf8(text);
    for (std::size_t at = lines.find("\r\n"); at != std::string::npos;
         at = lines.find("\r\n", at)) {
        lines.erase(at, 1);
    }
    std::ostream& to = icon == MsgIcon::Error ? err_ : out_;
    to << lines << '\n';
    to.flush();
}

void Reporter::Log(std::u16string_view text, bool isError) {
    if (json_) {
        Emit({{"type", "log"}, {"text", Utf8(text)}, {"error", isError}});
        return;
    }
    ClearBar();
    out_ << Utf8(text) << '\n';
    out_.flush();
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
    err_.flush();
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
    std::string line(utf8);
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    err_ << "zoptra-cli: " << line << '\n';
    err_.flush();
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

void Reporter::Result(nlohmann::ordered_json result) {
    if (!json_) {
        return;
    }
    nlohmann::ordered_json object = {{"type", "result"}};
    object.update(result);
    Emit(object);
}

}  // namespace zoptra::cli
