#pragma once
// The 21 JSON members of TDisplayInfo in the order of the default text (private to core).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DisplayInfo.h"

namespace zoptra::settings_detail {

enum class Kind { Byte, Word, Colour, Text };

struct Member {
    std::string_view name;
    Kind kind;
    std::uint8_t TDisplayInfo::*byte = nullptr;
    std::uint16_t TDisplayInfo::*word = nullptr;
    std::int32_t TDisplayInfo::*colour = nullptr;
    std::string TDisplayInfo::*text = nullptr;
};

constexpr Member ByteMember(std::string_view name, std::uint8_t TDisplayInfo::*field) {
    return {name, Kind::Byte, field, nullptr, nullptr, nullptr};
}
constexpr Member WordMember(std::string_view name, std::uint16_t TDisplayInfo::*field) {
    return {name, Kind::Word, nullptr, field, nullptr, nullptr};
}
constexpr Member ColourMember(std::string_view name, std::int32_t TDisplayInfo::*field) {
    return {name, Kind::Colour, nullptr, nullptr, field, nullptr};
}
constexpr Member TextMember(std::string_view name, std::string TDisplayInfo::*field) {
    return {name, Kind::Text, nullptr, nullptr, nullptr, field};
}

inline constexpr std::array<Member, 21> kMembers{{
    ByteMember("temp1", &TDisplayInfo::temp1),
    ByteMember("Baud_Rate", &TDisplayInfo::Baud_Rate),
    ByteMember("temp2", &TDisplayInfo::temp2),
    ByteMember("Char_No", &TDisplayInfo::Char_No),
    ByteMember("Expand_Char_No", &TDisplayInfo::Expand_Char_No),
    ByteMember("Comm_No", &TDisplayInfo::Comm_No),
    TextMember("wel_mess1", &TDisplayInfo::wel_mess1),
    TextMember("wel_mess2", &TDisplayInfo::wel_mess2),
    ColourMember("font_Foreground_color", &TDisplayInfo::font_Foreground_color_565),
    ColourMember("font_Background_color", &TDisplayInfo::font_Background_color_565),
    ByteMember("back_light", &TDisplayInfo::back_light),
    WordMember("pic_reg", &TDisplayInfo::pic_reg),
    ByteMember("line_mode", &TDisplayInfo::line_mode),
    ColourMember("bm_back_rgb", &TDisplayInfo::bm_back_rgb_565),
    ColourMember("bm_font_rgb", &TDisplayInfo::bm_font_rgb_565),
    ColourMember("tp_back_rgb", &TDisplayInfo::tp_back_rgb_565),
    ColourMember("tp_font_rgb", &TDisplayInfo::tp_font_rgb_565),
    ByteMember("tp_mode", &TDisplayInfo::tp_mode),
    TextMember("main_str", &TDisplayInfo::main_str),
    ByteMember("into_lun_bo", &TDisplayInfo::into_lun_bo),
    ByteMember("lun_time", &TDisplayInfo::lun_time),
}};

inline const Member* FindMember(std::string_view name) {
    for (const auto& member : kMembers) {
        if (member.name == name)
            return &member;
    }
    return nullptr;
}

}  // namespace zoptra::settings_detail
