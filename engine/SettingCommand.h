#pragma once
// One setting command of the display as a value: what it is and the values it sends. "All
// Download" is a list of these; DisplayLine::SendSetting puts one on the line. Two commands
// are equal when they would send the same bytes.

#include <cstdint>
#include <string>

namespace zoptra {

enum class SettingKind : std::uint8_t {
    Brightness,     // direct command, level 1 to 4
    TextColour,     // area, colour; echoed
    BackColour,     // area, colour; echoed
    TitleMode,      // header mode; echoed
    MainTextLines,  // line mode; echoed
    WelcomeLine1,   // text
    WelcomeLine2,   // text
    WelcomeScroll,  // scroll flags
    InterChar,      // direct command, set number
    CodePage,       // direct command, code-page number
    // The settings that All Download leaves out, each through its own command.
    MainText,         // text: the four lines joined
    PlaySelection,    // mask: the pictures of the picture show
    StandbySeconds,   // number: seconds before the picture show starts
    IntervalSeconds,  // number: seconds between two pictures
    CommandMode,      // number: row of the command-set list
    BaudRate,         // number: row of the baud list; later exchanges run at the new speed
};

struct SettingCommand {
    SettingKind kind = SettingKind::Brightness;
    std::uint8_t area = 0;    // colour commands: 2 header, 3 main text, 4 footer
    std::uint8_t number = 0;  // level, mode, line mode, scroll flags, set or page number
    std::uint8_t red = 0, green = 0, blue = 0;  // colour commands
    std::uint16_t mask = 0;                     // the picture show's selection
    std::string text;  // welcome lines and main text, in the display's code page

    bool operator==(const SettingCommand&) const = default;
};

// True for the commands whose success the display confirms with an echo. The others are
// only written; whether the display took them shows in the wait that follows.
constexpr bool DisplayEchoes(SettingKind kind) {
    return kind == SettingKind::TextColour || kind == SettingKind::BackColour ||
           kind == SettingKind::TitleMode || kind == SettingKind::MainTextLines;
}

}  // namespace zoptra
