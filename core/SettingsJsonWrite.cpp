#include <string>

#include "core/CodePage.h"
#include "core/SettingsJson.h"
#include "core/SettingsMembers.h"
#include "core/SystemLanguage.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using settings_detail::Kind;
using settings_detail::kMembers;
using settings_detail::Member;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The bytes of a text as a JSON string: quotation marks, backslashes and control characters
// escaped, every other byte as it is.
std::string QuotedBytes(std::string_view bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (b < 0x20) {
                    out += "\\u00";
                    out.push_back(kHexDigits[b >> 4]);
                    out.push_back(kHexDigits[b & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out += '"';
    return out;
}

std::string ValueText(const TDisplayInfo& info, const Member& member) {
    switch (member.kind) {
        case Kind::Byte:
            return std::to_string(static_cast<unsigned>(info.*member.byte));
        case Kind::Word:
            return std::to_string(static_cast<unsigned>(info.*member.word));
        case Kind::Colour:
            return std::to_string(info.*member.colour);
        case Kind::Text:
            return QuotedBytes(info.*member.text);
    }
    return {};
}

}  // namespace

std::u16string GetDefaultSettingsJson() {
    return u"{\"temp1\":0,\n"
           u"\"Baud_Rate\":0,\n"
           u"\"temp2\":0,\n"
           u"\"Char_No\":0,\n"
           u"\"Expand_Char_No\":0,\n"
           u"\"Comm_No\":255,\n"
           u"\"wel_mess1\":\"*** TFT DISPLAY *** \",\n"
           u"\"wel_mess2\":\"**HAVE A NICE DAY AND THANK YOU**\",\n"
           u"\"font_Foreground_color\":2047,\n"
           u"\"font_Background_color\":0,\n"
           u"\"back_light\":5,\n"
           u"\"pic_reg\":0,\n"
           u"\"line_mode\":1,\n"
           u"\"bm_back_rgb\":65535,\n"
           u"\"bm_font_rgb\":31,\n"
           u"\"tp_back_rgb\":31,\n"
           u"\"tp_font_rgb\":65535,\n"
           u"\"tp_mode\":10,\n"
           u"\"main_str\":\"*** TFT DISPLAY  ***  HAVE A NICE DAY!  *** TFT DISPLAY  ***  HAVE A "
           u"NICE DAY!  \",\n"
           u"\"into_lun_bo\":0,\n"
           u"\"lun_time\":1\n"
           u"}";
}

std::string SettingsFileBytes(const TDisplayInfo& info) {
    std::string out = "{";
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        out += "\r\n    \"";
        out += kMembers[i].name;
        out += "\": ";
        out += ValueText(info, kMembers[i]);
        if (i + 1 < kMembers.size())
            out += ',';
    }
    out += "\r\n}";
    return out;
}

std::u16string SettingsBytesToText(std::string_view bytes) {
    return Latin1ToText(bytes);
}

std::string SettingsTextToBytes(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] <= 0xFF) {
            out.push_back(static_cast<char>(text[i]));
            ++i;
            continue;
        }
        // Characters beyond U+00FF (not written by us) go through the system ANSI code page.
        std::size_t width = 1;
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
            text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            width = 2;
        }
        out += WideToCodePage(text.substr(i, width), SystemAnsiCodePage()).value_or("?");
        i += width;
    }
    return out;
}

}  // namespace zoptra
