#include "core/SettingsMemberValue.h"

#include "core/SettingsMembers.h"

namespace zoptra {

using settings_detail::FindMember;
using settings_detail::Kind;
using settings_detail::Member;

std::optional<std::int64_t> SettingsMemberNumber(const TDisplayInfo& info,
                                                 std::string_view member) {
    const Member* m = FindMember(member);
    if (m == nullptr) {
        return std::nullopt;
    }
    switch (m->kind) {
        case Kind::Byte:
            return info.*m->byte;
        case Kind::Word:
            return info.*m->word;
        case Kind::Colour:
            return info.*m->colour;
        case Kind::Text:
            break;
    }
    return std::nullopt;
}

bool CopySettingsMember(std::string_view member, const TDisplayInfo& from, TDisplayInfo& to) {
    const Member* m = FindMember(member);
    if (m == nullptr) {
        return false;
    }
    switch (m->kind) {
        case Kind::Byte:
            to.*m->byte = from.*m->byte;
            break;
        case Kind::Word:
            to.*m->word = from.*m->word;
            break;
        case Kind::Colour:
            to.*m->colour = from.*m->colour;
            break;
        case Kind::Text:
            to.*m->text = from.*m->text;
            break;
    }
    return true;
}

}  // namespace zoptra
