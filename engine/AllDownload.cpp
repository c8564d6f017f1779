#include "engine/AllDownload.h"

#include <algorithm>

#include "core/Catalogues.h"
#include "core/Colour.h"
#include "core/DisplayInfo.h"
#include "core/TextPad.h"
#include "engine/DisplayLine.h"
#include "protocol/LcdSettings.h"

namespace zoptra {
namespace {

constexpr int kLabelWidth = 30;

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
    return {
        {u"Brightness adjustment ...", u"Brightness adjustment :",
         Number(K::Brightness, i.back_light_set), 100, true},
        {u"Header Settings ...", u"Header TextColor :",
         Colour(K::TextColour, kAreaHeader, i.tp_font_rgb_888), 30, true},
        {u"", u"Header BackgroudColor :", Colour(K::BackColour, kAreaHeader, i.tp_back_rgb_888), 60,
         true},
        {u"", u"Header Mode :", Number(K::TitleMode, i.tp_mode), 100, true},
        {u"Main Settings ...", u"Text TextColor :",
         Colour(K::TextColour, kAreaMainText, i.font_Foreground_color_888), 30, true},
        {u"", u"Text BackgroudColor :",
         Colour(K::BackColour, kAreaMainText, i.font_Background_color_888), 60, true},
        {u"", u"Main Mode :", Number(K::MainTextLines, i.line_mode), 100, true},
        {u"Footer Settings ...", u"Footer TextColor :",
         Colour(K::TextColour, kAreaFooter, i.bm_font_rgb_888), 50, true},
        {u"", u"Footer BackgroudColor :", Colour(K::BackColour, kAreaFooter, i.bm_back_rgb_888),
         100, true},
        {u"Welcome Message Settings ...", u"Line1 Setting :", Text(K::WelcomeLine1, i.wel_mess1),
         kProgressUnchanged, true},
        {u"", u"Line2 Setting :", Text(K::WelcomeLine2, i.wel_mess2), kProgressUnchanged, true},
        {u"", u"Line2 Scroll Setting :", Number(K::WelcomeScroll, i.temp2), 100, true},
        {u"CodePage Settings ...", u"InterChar Setting :", Number(K::InterChar, i.Char_No), 50,
         false},
        {u"", u"CodePage Setting :", Number(K::CodePage, i.Expand_Char_No), 100, true},
    };
}

std::vector<AllDownloadCommand> RestOfSettingsCommands(const TDisplayInfo& i) {
    using K = SettingKind;
    SettingCommand selection;
    selection.kind = K::PlaySelection;
    selection.mask = i.pic_reg;
    std::vector<AllDownloadCommand> commands = {
        {u"Main Text Settings ...", u"Main Text :", Text(K::MainText, i.main_str), 100, true},
        {u"Picture Show Settings ...", u"Picture Selection :", selection, 30, false},
        {u"", u"Standby Time :", Number(K::StandbySeconds, i.into_lun_bo), 60, false},
        {u"", u"Play Interval :", Number(K::IntervalSeconds, i.lun_time), 100, true},
    };
    const int commandRow = IndexOfCommandNo(i.Comm_No);
    const int baudRow = IndexOfBaudRateNo(i.Baud_Rate);
    if (commandRow >= 0) {
        commands.push_back({u"Basic Settings ...", u"Command Mode :",
                            Number(K::CommandMode, static_cast<std::uint8_t>(commandRow)), 50,
                            true});
    }
    if (baudRow >= 0) {
        commands.push_back({commandRow >= 0 ? u"" : u"Basic Settings ...", u"Baud Rate :",
                            Number(K::BaudRate, static_cast<std::uint8_t>(baudRow)), 100, true});
    }
    return commands;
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
