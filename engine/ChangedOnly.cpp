#include "engine/ChangedOnly.h"

#include <algorithm>

#include "core/DisplayInfo.h"
#include "core/SettingsForm.h"
#include "protocol/LcdSettings.h"

namespace zoptra {

namespace {

std::vector<std::string_view> ColourMembers(const SettingCommand& command) {
    const bool text = command.kind == SettingKind::TextColour;
    switch (command.area) {
        case kAreaHeader:
            return {text ? "tp_font_rgb" : "tp_back_rgb"};
        case kAreaMainText:
            return {text ? "font_Foreground_color" : "font_Background_color"};
        case kAreaFooter:
            return {text ? "bm_font_rgb" : "bm_back_rgb"};
        default:
            return {};
    }
}

}  // namespace

std::vector<std::string_view> MembersOfCommand(const SettingCommand& command) {
    switch (command.kind) {
        case SettingKind::Brightness:
            return {};
        case SettingKind::TextColour:
        case SettingKind::BackColour:
            return ColourMembers(command);
        case SettingKind::TitleMode:
            return {"tp_mode"};
        case SettingKind::MainTextLines:
            return {"line_mode"};
        // The bytes of a welcome line depend on the code page they were gathered in.
        case SettingKind::WelcomeLine1:
            return {"wel_mess1", "Expand_Char_No"};
        case SettingKind::WelcomeLine2:
            return {"wel_mess2", "Expand_Char_No"};
        case SettingKind::WelcomeScroll:
            return {"temp2"};
        case SettingKind::InterChar:
            return {"Char_No"};
        case SettingKind::CodePage:
            return {"Expand_Char_No"};
        case SettingKind::MainText:
            return {"main_str", "Expand_Char_No"};
        case SettingKind::PlaySelection:
            return {"pic_reg"};
        case SettingKind::StandbySeconds:
            return {"into_lun_bo"};
        case SettingKind::IntervalSeconds:
            return {"lun_time"};
        case SettingKind::CommandMode:
            return {"Comm_No"};
        case SettingKind::BaudRate:
            return {"Baud_Rate"};
    }
    return {};
}

std::vector<std::string_view> MembersSentBy(const std::vector<AllDownloadCommand>& commands) {
    std::vector<std::string_view> sent;
    const auto add = [&sent](std::string_view member) {
        if (std::find(sent.begin(), sent.end(), member) == sent.end()) {
            sent.push_back(member);
        }
    };
    for (const AllDownloadCommand& c : commands) {
        for (const std::string_view member : MembersOfCommand(c.command)) {
            add(member);
        }
        if (c.command.kind == SettingKind::Brightness) {
            add("back_light");
        }
    }
    return sent;
}

void SkipHeldCommands(std::vector<AllDownloadCommand>& commands, const TDisplayInfo& held,
                      const std::vector<std::string_view>& heldMembers) {
    const TDisplayInfo gathered = AsGathered(held);
    std::vector<AllDownloadCommand> holding = AllDownloadCommands(gathered);
    for (AllDownloadCommand& rest : RestOfSettingsCommands(gathered)) {
        holding.push_back(std::move(rest));
    }
    const auto wasRead = [&](std::string_view member) {
        return std::find(heldMembers.begin(), heldMembers.end(), member) != heldMembers.end();
    };
    for (AllDownloadCommand& wanted : commands) {
        const std::vector<std::string_view> members = MembersOfCommand(wanted.command);
        if (members.empty() || !std::all_of(members.begin(), members.end(), wasRead)) {
            continue;
        }
        const auto same = std::find_if(holding.begin(), holding.end(), [&](const auto& h) {
            return h.command.kind == wanted.command.kind && h.command.area == wanted.command.area;
        });
        wanted.skip = same != holding.end() && same->command == wanted.command;
    }
}

}  // namespace zoptra
