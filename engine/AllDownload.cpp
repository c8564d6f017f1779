#include "engine/AllDownload.h"

#include <algorithm>
#include <chrono>

#include "core/Catalogues.h"
#include "core/Clock.h"
#include "core/Colour.h"
#include "core/DisplayInfo.h"
#include "core/TextPad.h"
#include "engine/DisplayLine.h"
#include "engine/SettingSender.h"
#include "protocol/LcdSettings.h"

namespace zoptra {
namespace {

constexpr int kLabelWidth = 30;
constexpr std::chrono::milliseconds kCodePagePause{1000};

SettingCommand Number(SettingKind kind, std::uint8_t number) {
    SettingCommand command;
    command.kind = kind;
    command.number = number;
    return command;
}

SettingCommand Text(SettingKind kind, const std::string& text) {
    SettingCommand command;
    command.kind = kind;
    command.text = text;
    return command;
}

SettingCommand Colour(SettingKind kind, std::uint8_t area, std::int32_t value) {
    const ColourChannels channels = ChannelsOfColour(value);
    SettingCommand command;
    command.kind = kind;
    command.area = area;
    command.red = channels.red;
    command.green = channels.green;
    command.blue = channels.blue;
    return command;
}

}  // namespace

std::vector<AllDownloadCommand> AllDownloadCommands(const TDisplayInfo& i) {
    using K = SettingKind;
    using G = SettingGroup;
    using W = GroupWait;
    return {
        {u"Brightness adjustment ...", u"Brightness adjustment :",
         Number(K::Brightness, i.back_light_set), 100, true, G::Brightness, W::None},
        {u"Header Settings ...", u"Header TextColor :",
         Colour(K::TextColour, kAreaHeader, i.tp_font_rgb_888), 30, true, G::Header, W::None},
        {u"", u"Header BackgroudColor :", Colour(K::BackColour, kAreaHeader, i.tp_back_rgb_888), 60,
         true, G::Header, W::None},
        {u"", u"Header Mode :", Number(K::TitleMode, i.tp_mode), 100, true, G::Header, W::None},
        {u"Main Settings ...", u"Text TextColor :",
         Colour(K::TextColour, kAreaMainText, i.font_Foreground_color_888), 30, true, G::Main,
         W::None},
        {u"", u"Text BackgroudColor :",
         Colour(K::BackColour, kAreaMainText, i.font_Background_color_888), 60, true, G::Main,
         W::None},
        {u"", u"Main Mode :", Number(K::MainTextLines, i.line_mode), 100, true, G::Main, W::None},
        {u"Footer Settings ...", u"Footer TextColor :",
         Colour(K::TextColour, kAreaFooter, i.bm_font_rgb_888), 50, true, G::Footer, W::None},
        {u"", u"Footer BackgroudColor :", Colour(K::BackColour, kAreaFooter, i.bm_back_rgb_888),
         100, true, G::Footer, W::None},
        {u"Welcome Message Settings ...", u"Line1 Setting :", Text(K::WelcomeLine1, i.wel_mess1),
         kProgressUnchanged, true, G::Welcome, W::Display},
        {u"", u"Line2 Setting :", Text(K::WelcomeLine2, i.wel_mess2), kProgressUnchanged, true,
         G::Welcome, W::Display},
        {u"", u"Line2 Scroll Setting :", Number(K::WelcomeScroll, i.temp2), 100, true, G::Welcome,
         W::None},
        {u"CodePage Settings ...", u"InterChar Setting :", Number(K::InterChar, i.Char_No), 50,
         false, G::CodePage, W::None},
        {u"", u"CodePage Setting :", Number(K::CodePage, i.Expand_Char_No), 100, true, G::CodePage,
         W::Pause},
    };
}

std::vector<AllDownloadCommand> RestOfSettingsCommands(const TDisplayInfo& i) {
    using K = SettingKind;
    using G = SettingGroup;
    using W = GroupWait;
    SettingCommand selection;
    selection.kind = K::PlaySelection;
    selection.mask = i.pic_reg;
    std::vector<AllDownloadCommand> commands = {
        {u"Main Text Settings ...", u"Main Text :", Text(K::MainText, i.main_str), 100, true,
         G::MainText, W::None},
        {u"Picture Show Settings ...", u"Picture Selection :", selection, 30, false, G::PictureShow,
         W::None},
        {u"", u"Standby Time :", Number(K::StandbySeconds, i.into_lun_bo), 60, false,
         G::PictureShow, W::None},
        {u"", u"Play Interval :", Number(K::IntervalSeconds, i.lun_time), 100, true, G::PictureShow,
         W::None},
    };
    const int commandRow = IndexOfCommandNo(i.Comm_No);
    const int baudRow = IndexOfBaudRateNo(i.Baud_Rate);
    if (commandRow >= 0) {
        commands.push_back({u"Basic Settings ...", u"Command Mode :",
                            Number(K::CommandMode, static_cast<std::uint8_t>(commandRow)), 50, true,
                            G::Basic, W::None});
    }
    if (baudRow >= 0) {
        commands.push_back({commandRow >= 0 ? u"" : u"Basic Settings ...", u"Baud Rate :",
                            Number(K::BaudRate, static_cast<std::uint8_t>(baudRow)), 100, true,
                            G::Basic, W::None});
    }
    return commands;
}

std::vector<AllDownloadCommand> SettingGroupCommands(const TDisplayInfo& info,
                                                     std::initializer_list<SettingGroup> groups) {
    std::vector<AllDownloadCommand> all = AllDownloadCommands(info);
    for (AllDownloadCommand& rest : RestOfSettingsCommands(info)) {
        all.push_back(std::move(rest));
    }
    std::vector<AllDownloadCommand> chosen;
    for (AllDownloadCommand& c : all) {
        if (std::find(groups.begin(), groups.end(), c.group) != groups.end()) {
            chosen.push_back(std::move(c));
        }
    }
    return chosen;
}

bool SendSettingGroup(const std::vector<AllDownloadCommand>& commands, SettingSender& sender,
                      const std::function<bool(std::u16string&)>& waitDisplay,
                      std::u16string& errText) {
    for (const AllDownloadCommand& c : commands) {
        if (!SendSettingCommand(sender, c.command, errText)) {
            return false;
        }
        switch (c.groupWait) {
            case GroupWait::None:
                break;
            case GroupWait::Display:
                if (!waitDisplay(errText)) {
                    errText = u"Not found the devies:" + errText;
                    return false;
                }
                break;
            case GroupWait::Pause:
                SleepFor(kCodePagePause);
                break;
        }
    }
    return true;
}

AllDownloadRun::AllDownloadRun(std::vector<AllDownloadCommand> commands, DisplayLine& line,
                               EngineHost& host, std::function<bool()> stop)
    : commands_(std::move(commands)), line_(line), host_(host), stop_(std::move(stop)) {}

void AllDownloadRun::Begin() {
    host_.BeginProgress(u"All Settings Downloading......", 100, ProgressKind::Settings);
}

void AllDownloadRun::SendNext() {
    if (AtEnd()) {
        return;
    }
    const AllDownloadCommand& step = commands_[next_++];
    if (!step.section.empty()) {
        host_.ShowItemProgress(step.section, u"", 0);
        host_.StepProgress(0, 0);
    }
    if (step.skip) {
        verdicts_.push_back(Verdict::Skipped);
    } else {
        const bool sent = static_cast<bool>(line_.SendSetting(step.command));
        verdicts_.push_back(!sent                              ? Verdict::Failed
                            : DisplayEchoes(step.command.kind) ? Verdict::Succeeded
                                                               : Verdict::Unconfirmed);
    }
    if (step.progressAfter != kProgressUnchanged) {
        host_.StepProgress(step.progressAfter, 0);
    }
    const bool awaited =
        std::find(verdicts_.begin(), verdicts_.end(), Verdict::Unconfirmed) != verdicts_.end();
    if (step.waitAfter && (!step.skip || awaited)) {
        const bool answered =
            static_cast<bool>(stop_ ? line_.WaitDeviceUnless(stop_) : line_.WaitDevice(false));
        for (Verdict& verdict : verdicts_) {
            if (verdict == Verdict::Unconfirmed) {
                verdict = answered ? Verdict::Succeeded : Verdict::Failed;
            }
        }
    }
}

AllDownloadReport AllDownloadRun::Finish() {
    host_.EndProgress();
    AllDownloadReport report;
    report.jobReport = u"Download: \r\n\r\n";
    for (std::size_t i = 0; i < verdicts_.size(); ++i) {
        // A last command without a wait after it keeps the word of its write.
        const bool ok = verdicts_[i] != Verdict::Failed;
        const char16_t* word = verdicts_[i] == Verdict::Skipped ? u"Skipped "
                               : ok                             ? u"Success "
                                                                : u"Failed ";
        std::u16string line = PadUnicodeText(commands_[i].label, kLabelWidth) + word;
        report.jobReport += line + u"\r\n";
        report.lines.push_back(std::move(line));
        report.anyFailed = report.anyFailed || !ok;
    }
    report.icon = report.jobReport.find(u"Failed") != std::u16string::npos ? MsgIcon::Warning
                                                                           : MsgIcon::Information;
    return report;
}

AllDownloadReport RunAllDownload(std::vector<AllDownloadCommand> commands, DisplayLine& line,
                                 EngineHost& host) {
    AllDownloadRun run(std::move(commands), line, host);
    run.Begin();
    while (!run.AtEnd()) {
        run.SendNext();
    }
    return run.Finish();
}

}  // namespace zoptra
