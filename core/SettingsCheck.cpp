#include "core/SettingsCheck.h"

#include <algorithm>
#include <array>

#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "core/Hex.h"
#include "core/SettingsForm.h"
#include "core/SettingsMemberValue.h"
#include "core/SettingsMembers.h"
#include "core/Utf.h"

namespace zoptra {

namespace {

using settings_detail::FindMember;
using settings_detail::Kind;

struct NamedRange {
    std::string_view member;
    SettingsRange range;
};

// The members whose setting takes less than their field could hold: the speed codes of the
// display, its backlight codes, the ten picture slots of the show, the two line modes, the two
// header modes and the limits of the picture show's times.
constexpr std::array<NamedRange, 7> kNarrowRanges{{
    {"Baud_Rate", {0, static_cast<std::int64_t>(DisplayBaudRates.size()) - 1}},
    {"back_light", {1, 6}},
    {"pic_reg", {0, kShowSlotsMask}},
    {"line_mode", {1, 2}},
    {"tp_mode", {kTitleShowsPicture, kTitleShowsText}},
    {"into_lun_bo", {0, kMaxStandbySeconds}},
    {"lun_time", {kMinIntervalSeconds, kMaxIntervalSeconds}},
}};

constexpr std::array<std::pair<std::string_view, int>, 3> kTextWidths{{
    {"wel_mess1", kWelcomeLine1Width},
    {"wel_mess2", kWelcomeLine2Width},
    {"main_str", 4 * kMainTextLineWidth},
}};

constexpr SettingsRange kRgb565Range{0, 0xFFFF};

bool IsControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

std::u16string Number(std::int64_t value) {
    return Utf8ToUtf16(std::to_string(value));
}

std::u16string HexByte(unsigned char byte) {
    return u"0x" + Utf8ToUtf16(IntToHexLen(byte, 2));
}

// The characters a text's bytes make in the record's code page (a pair of a multi-byte page is
// one); bytes the page cannot decode count one each.
std::int64_t CharacterCount(const std::string& bytes, const TDisplayInfo& info) {
    const int page = CodePageOfRow(IndexOfCodePageNoNew(info.Expand_Char_No));
    const Result<std::u16string> text = CodePageToWide(bytes, page);
    if (!text || bytes.empty()) {
        return static_cast<std::int64_t>(bytes.size());
    }
    const auto lowHalves = std::count_if(text->begin(), text->end(), IsLowSurrogate);
    return static_cast<std::int64_t>(text->size()) - lowHalves;
}

void CheckText(std::string_view member, const std::string& bytes, const TDisplayInfo& info,
               std::vector<SettingsProblem>& problems) {
    const std::u16string name = Utf8ToUtf16(member);
    const auto control = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        return IsControlByte(static_cast<unsigned char>(c));
    });
    if (control != bytes.end()) {
        const auto byte = static_cast<unsigned char>(*control);
        const auto position = static_cast<std::size_t>(control - bytes.begin()) + 1;
        problems.push_back({SettingsProblemKind::ControlCharacter,
                            member,
                            byte,
                            position,
                            {},
                            0,
                            name + u" holds the control character " + HexByte(byte) +
                                u" at position " + Number(static_cast<std::int64_t>(position)) +
                                u" (the display would take it as a command)"});
    }
    const int width = WidthOfSettingsText(member).value_or(0);
    const std::int64_t length = CharacterCount(bytes, info);
    if (length > width) {
        problems.push_back({SettingsProblemKind::TooLong,
                            member,
                            length,
                            0,
                            {0, width},
                            0,
                            name + u" is " + Number(length) +
                                u" characters long, longer than its field of " + Number(width)});
    }
}

void CheckNumber(const SettingsNumberRead& number, const TDisplayInfo& info,
                 std::vector<SettingsProblem>& problems) {
    const SettingsRange range = RangeOfSettingsMember(number.member).value_or(SettingsRange{});
    if (number.value >= range.low && number.value <= range.high) {
        return;
    }
    problems.push_back({SettingsProblemKind::OutOfRange, number.member, number.value, 0, range,
                        SettingsMemberNumber(info, number.member).value_or(0),
                        Utf8ToUtf16(number.member) + u" is " + Number(number.value) +
                            u", out of its range " + Number(range.low) + u" to " +
                            Number(range.high)});
}

// True when no later member of the text sets the same field.
template <typename List>
bool IsLastOf(const List& list, std::size_t at, std::string_view member) {
    for (std::size_t later = at + 1; later < list.size(); ++later) {
        if (list[later] == member) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<SettingsRange> RangeOfSettingsMember(std::string_view member) {
    for (const NamedRange& narrow : kNarrowRanges) {
        if (narrow.member == member) {
            return narrow.range;
        }
    }
    const settings_detail::Member* m = FindMember(member);
    if (m == nullptr) {
        return std::nullopt;
    }
    switch (m->kind) {
        case Kind::Byte:
            return SettingsRange{0, 0xFF};
        case Kind::Word:
            return SettingsRange{0, 0xFFFF};
        case Kind::Colour:
            return kRgb565Range;
        case Kind::Text:
            break;
    }
    return std::nullopt;
}

std::optional<int> WidthOfSettingsText(std::string_view member) {
    for (const auto& [name, width] : kTextWidths) {
        if (name == member) {
            return width;
        }
    }
    return std::nullopt;
}

std::vector<SettingsProblem> CheckSettingsMembers(const TDisplayInfo& info,
                                                  const SettingsReadResult& read) {
    std::vector<SettingsProblem> problems;
    if (!read.ok()) {
        return problems;
    }
    std::size_t nextNumber = 0;
    for (std::size_t at = 0; at < read.membersRead.size(); ++at) {
        const std::string_view member = read.membersRead[at];
        const settings_detail::Member* m = FindMember(member);
        if (m == nullptr || !IsLastOf(read.membersRead, at, member)) {
            nextNumber += m != nullptr && m->kind != Kind::Text ? 1 : 0;
            continue;
        }
        if (m->kind == Kind::Text) {
            CheckText(member, info.*m->text, info, problems);
        } else {
            CheckNumber(read.numbersRead[nextNumber++], info, problems);
        }
    }
    return problems;
}

}  // namespace zoptra
