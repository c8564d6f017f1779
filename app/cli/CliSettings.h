#pragma once
// Settings records for "get-settings" and "apply": read from a settings file or the display's
// answer on top of the built-in defaults (AsGathered of core/SettingsForm.h then puts them into
// the form the window sends them in).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DisplayInfo.h"
#include "core/Result.h"
#include "core/SettingsCheck.h"

namespace zoptra::cli {

// The bytes of a settings file. A missing, unreadable, empty or oversized file, a directory or
// anything but a regular file fails with a text naming it and the reason.
Result<std::string> ReadSettingsFileBytes(const std::filesystem::path& file);

// The built-in defaults with the settings text read over them, the derived fields filled, the
// members the text held when membersRead is given and the problems of those members
// (CheckSettingsMembers) when problems is given. A text that does not parse fails with the
// reader's text.
Result<TDisplayInfo> SettingsRecordOf(const std::u16string& json,
                                      std::vector<std::string_view>* membersRead = nullptr,
                                      std::vector<SettingsProblem>* problems = nullptr);

// The problems as the JSON array of a run's result: member, problem ("control-character",
// "too-long", "out-of-range"), value, and position or the range.
nlohmann::ordered_json SettingsProblemsObject(const std::vector<SettingsProblem>& problems);

// The record as the JSON object of its settings file: the 21 members in the file's order and
// units (RGB565 colours, texts with one character per byte).
nlohmann::ordered_json SettingsFileObject(const TDisplayInfo& info);

}  // namespace zoptra::cli
