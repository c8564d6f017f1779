#include "core/SettingsMemberValue.h"

#include "core/SettingsMembers.h"

namespace zoptra {

// The member table's names are qualified: in a unity build a using-declaration here would
// reach the other files of the library.
std::optional<std::int64_t> SettingsMemberNumber(const TDisplayInfo& info,
                                                 std::string_view member) {
    const settings_detail::Member* m = settings_detail::FindMember(member);
    if (m == nullptr) {
        return std::nullopt;
    }
    switch (m->kind) {
        case settings_detail::Kind::Byte:
            return info.*m->byte;
        case settings_detail::Kind::Word:
            return info.*m->word;
        case settings_detail::Kind::Colour:
            return info.*m->colour;
        case settings_detail::Kind::Text:
            break;
    }
    return std::nullopt;
}

bool CopySettingsMember(std::string_view member, const TDisplayInfo& from, TDisplayInfo& to) {
    const settings_detail::Member* m = settings_detail::FindMember(member);
    if (m == nullptr) {
        return false;
    }
    switch (m->kind) {
        case settings_detail::Kind::Byte:
            to.*m->byte = from.*m->byte;
            break;
        case settings_detail::Kind::Word:
            to.*m->word = from.*m->word;
            break;
        case settings_detail::Kind::Colour:
            to.*m->colour = from.*m->colour;
            break;
        case settings_detail::Kind::Text:
            to.*m->text = from.*m->text;
            break;
    }
    return true;
}

}  // namespace zoptra
