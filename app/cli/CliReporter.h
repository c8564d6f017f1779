#pragma once
// Everything zoptra-cli says. Plain mode: the system's texts one a line on stdout, errors on
// Everything zoptra-cli says. Plain mode: the system's texts one a line on stdout, errors on
// stderr ("zoptra-cli: " and one line), a progress bar on stderr when it is a terminal. JSON
// mode: one object per line on stdout, each with a "type" ("progress", "log", "message", "line",
// "warning", "error", "result"); errors go to stderr too. Every write is checked: the first that
// fails is kept, so that a run whose output was lost does not end as a success.

#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/EngineHost.h"

namespace zoptra::cli {

class Reporter {
  public:
    Reporter(std::ostream& out, std::ostream& err, bool json, bool progressBar);
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    bool Json() const { return json_; }

    // A line of the command's own output (a port, a setting, a report line).
    void Line(std::u16string_view text);
    void Line(std::string_view utf8);
    // What the window would show in a message box; an error box is also an error line.
    void Message(std::u16string_view text, MsgIcon icon);
    // One line of the transfer log.
    void Log(std::u16string_view text, bool isError);
    // A progress step: the step text and the position of maximum.
    void Progress(std::u16string_view step, int position, int maximum);
    void EndProgress();
    // A one-line error that ends the command.
    void Error(std::u16string_view text);
    void Error(std::string_view utf8);
    // A warning that does not end the command (stderr, "zoptra-cli: warning: ...").
    void Warning(std::u16string_view text);
    // An object of the command's own (JSON mode only; "type" is the caller's).
    void Object(const nlohmann::ordered_json& object);
    // The final object of a JSON run (nothing in plain mode); "type" is set to "result".
    void Result(const nlohmann::ordered_json& result);

    // "cannot write to standard output (No space left on device)" for the first write that
    // failed; empty while every write went through.
    const std::string& OutputFailure() const { return outputFailure_; }

  private:
    void Emit(const nlohmann::ordered_json& object);
    void ClearBar();
    void Flush(std::ostream& stream);

    std::ostream& out_;
    std::ostream& err_;
    bool json_;
    bool progressBar_;
    bool barShown_ = false;
    std::u16string step_;
    std::string bar_;
    std::string outputFailure_;
};

// A text as one error line: line ends and runs of blanks become one blank, none at either end.
std::string ErrorLine(std::string_view utf8);

// Flushes the stream; when it failed, now or before, "cannot write to " and its name with the
// reason.
std::string FlushFailure(std::ostream& stream, std::string_view name);

// The name of an icon in the JSON lines: "information", "warning", "error", "question".
std::string_view IconName(MsgIcon icon);

}  // namespace zoptra::cli
