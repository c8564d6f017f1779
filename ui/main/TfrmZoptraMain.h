#pragma once
// The tool's one window: the connection group, seven tabs, the button row and the status bar
// with the progress display. It owns the interactive state: the chosen port and speed, the
// identified model (the selected row of cbbDisplayMode) and the settings record as edited in
// its controls. The transfer engine reaches it as its EngineHost, the tabs as their TabContext.

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/SettingsJson.h"
#include "engine/AllDownload.h"
#include "engine/EngineHost.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/PortComboBox.h"
#include "ui/main/WindowControls.h"
#include "ui/tabs/TabContext.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace Ui {
class TfrmZoptraMain;
}

namespace zoptra {

class Engine;
class HostOnWindow;
class WindowLine;
struct SweepResult;
class PictureTab;
class TestTab;
class ServiceTab;
class ColorPanel;

class TfrmZoptraMain : public QMainWindow, public EngineHost, public TabContext {
    Q_OBJECT

  public:
    explicit TfrmZoptraMain(MainWindowSeams seams = {}, QWidget* parent = nullptr);
    ~TfrmZoptraMain() override;

    // Settings between the controls and the record.
    bool ApplySettingsJson(const std::u16string& text, std::u16string& errText);
    void GatherSettings() override;
    TDisplayInfo& Settings() { return *info_; }

    void actBtnEnable();
    void actBtnDisable();
    void actDefaultSetting();

    // Seconds counted since the current progress display began.
    int Fwait() const { return fwait_; }

    // EngineHost
    void BeginProgress(const std::u16string& stepText, int maximum, ProgressKind kind) override;
    void EndProgress() override;
    void StepProgress(int position, int itemPos) override;
    void ShowItemProgress(const std::u16string& stepText, const std::u16string& dataText,
                          int itemPos) override;
    void SetProgressMax(int maximum, int itemPos) override;
    void StopProgressClock() override;
    void ShowLogOnRichEdit(const std::u16string& text, bool isError) override;
    MsgAnswer ShowMsg(const std::u16string& text, MsgIcon icon) override;
    void SetWindowEnabled(bool enabled) override;
    std::optional<Pixels> SlotPicture(int slot) override;
    std::string ChosenFile() override;
    void JobFinished(const JobResult& result) override;

    // TabContext
    int ModelRow() const override;
    std::uint16_t LanguageId() const override;
    MsgAnswer ShowMsg(const QString& text, MsgIcon icon) override;
    QString ChooseOpenFile(const QString& filter) override;
    bool ShowImageConvert(int pictureNo, QImage& bitmap) override;
    void RevealServiceTabs() override;
    void CodePageRowChosen(int row) override;
    void StartPictureJob(const std::vector<int>& slotTags) override;
    void StartSingleItemJob(int itemRow, const QString& fileName) override;
    void StartFontJob() override;
    void RunCommands(std::function<CommandResult()> commands,
                     std::function<void(const CommandResult&)> shown) override;

    // The one-second clock of the progress display (tests tick it without waiting).
    void tmr1Timer();

    // The embedded tabs (null when their library is not built).
    PictureTab* Pictures() const { return pictureTab_; }
    TestTab* Testing() const { return testTab_; }
    ServiceTab* Service() const { return serviceTab_; }
    Engine* TransferEngine() const { return engine_.get(); }
    // Where the window's line goes: the chosen port, the speed its jobs open it at, the window's
    // language (window thread; each job gets a copy).
    LineSettings& ConnectionSettings();

    // True while the window waits on the line: a command, a group, All Download, a job.
    bool IsWaitingOnLine() const;
    // True once the window's job was asked to stop (the window closes or is destroyed); any
    // thread, as long as the window's line exists.
    bool IsStoppingLine() const;

  protected:
    // While the window waits on the line the close is held back: the status bar says that it
    // is stopping, a running transfer is broken off, All Download stops before its next command,
    // and the window closes once the display and the port are back at the operator's speed.
    void closeEvent(QCloseEvent* event) override;

  private:
    // Handlers of the window's buttons, reached only by their clicks (WireHandlers).
    void btnConnectClick();
    void cbb_SerialPortDropDown();  // the port list is read again before it opens
    void btn_DefaultClick();
    void btn_savesettingsClick();
    void btn_loadsettingsClick();
    void btn_GetSettingClick();
    void btn_AllDownloadClick();
    void btn_ResetDisplayClick();
    void btn_RestartDisplayClick();
    void btn_commandSetClick();
    void btn_baudrateSetClick();
    void btn_HeaderSetClick();
    void btn_TextSetClick();
    void btn_FooterSetClick();
    void btn_brightness_setClick();
    void btn_DownloadSettingClick();
    void btn_DownloadCodePageClick();
    void btn_welText_centerClick();
    void btn_mainText_centerClick();
    void btn_updateClick();

    // The folder the settings dialogs open in, and the one to keep after a file was chosen.
    QString SettingsDialogFolder() const;
    void KeepSettingsFolder(const QString& chosen);

    void FormCreate();
    void EmbedTabs();
    void WireHandlers();
    void FillLists();
    bool ListPorts(std::vector<PortEntry>& ports, std::u16string& errText);
    void actSelectLanguage();
    void InstallQtTranslations();
    void FillInterChars();
    void SetModelControlsVisible(int modelRow);
    void ClearSlotsNotFitting(int modelRow);
    void SetFirmwareTabVisible(bool visible);
    void SetTabVisible(QWidget* page, bool visible);
    // The button row's buttons that actBtnDisable disables ("Exit" is never disabled).
    std::vector<QWidget*> ButtonRow() const;
    void CatchUpSeconds();
    void PaintProgressSoon();
    void PaintProgressNow();
    void ShowSeconds();

    // The code-page selectors kept in step.
    void rg_Down_InterCharChange(int row);
    void rg_Down_CodePageChange(int row);
    void cbb_CodePageChange(int row);
    int WelcomeCodePage() const;
    int MainTextCodePage() const;
    int SelectedCodePage() const;

    // Welcome lines and main text.
    void ShowLineHex(int line);
    QLineEdit* WelcomeBox(int line) const;
    // A welcome line as the operator typed it: leaving its box shows the text read back from its
    // bytes, with "?" for what the code page cannot hold. Until the box changes again, the hint
    // and the question before sending go by the typed text.
    QString WelcomeLineAsTyped(int line) const;
    // "11 characters of Line 1 will show as ? in CP437.", empty when none will.
    QString LossSentence(const QString& what, const QString& typed, int codePageRow) const;
    // Before a command sends the welcome lines or the main text: when characters would show as
    // "?", asks whether to send anyway (No the default); true when it may send.
    bool MaySendLostCharacters(bool welcome, bool mainText);
    // The characters of the welcome lines that the selected code page turns into "?": the
    // counters' tooltips list them, a red line beside the code-page box counts them, and the
    // box's tooltip names the pages that hold both lines.
    void ShowWelcomeCoverage();
    void DecodeLineFromHex(int line);
    void ShowMainTextLines(int lineMode);
    void PickColour(ColorPanel* panel);

    void ShowSettings();
    // A record read from a settings text (the derived fields not yet filled) into the record
    // and the controls; false with the error text when its texts cannot be shown.
    bool ShowReadSettings(TDisplayInfo read, std::u16string& errText);
    // Load Settings after the file was read: refused, taken, or taken with the members out of
    // range kept at the window's values; the box says which.
    void LoadSettingsText(const QString& fileName, const std::u16string& text);
    static QString ReadFailureText(const QString& fileName, const SettingsReadResult& result);
    void ShowCommandResult(bool ok, const std::u16string& errText);
    void SendGroup(std::string name, std::function<bool(std::u16string&)> group,
                   bool doneBox = true);
    // A "Setting" button: the commands of its groups of the settings record
    // (SettingGroupCommands), sent as one group.
    void SendSettingGroups(std::string name, std::initializer_list<SettingGroup> groups,
                           bool doneBox = true);
    void ConnectSwept(const SweepResult& found);
    void ShowFirmwareVersion(int model, std::uint32_t version);
    MsgAnswer Msg(const QString& text, MsgIcon icon);

    // Submits `work` as a job of the window's line and returns; `then` runs on the window's
    // thread once it is over. Refused (false, nothing runs) while the line is busy. While it
    // runs the window is disabled as during a transfer (actBtnDisable); enabling or disabling
    // meanwhile takes effect after.
    bool OnLine(std::string name, std::function<void()> work, std::function<void()> then = {});
    void LineBusyChanged(bool busy);
    void CloseWhenIdle();
    // Starts a job of the engine on the line thread; `answer` is the operator's answer to the
    // job's question, asked before.
    void StartJob(std::string name, std::function<bool()> start, MsgAnswer answer = MsgAnswer::No);

    std::unique_ptr<::Ui::TfrmZoptraMain> ui_;
    MainWindowSeams seams_;
    MessageBoxes* messages_;
    Dialogs* dialogs_;
    std::unique_ptr<WindowLine> line_;
    std::unique_ptr<WindowCommands> ownCommands_;  // the real ones, without a seam
    std::unique_ptr<TabCommands> ownTabCommands_;  // the same for the tabs
    WindowCommands* lineCommands_ = nullptr;  // the exchanges themselves, run on the line thread
    std::unique_ptr<WindowCommands> stoppingCommands_;
    std::unique_ptr<TabCommands> stoppingTabCommands_;
    WindowCommands* commands_;  // what the jobs call on the line thread: stoppingCommands_
    TabCommands* tabCommands_;
    TDisplayInfo ownInfo_;  // the window's settings record, without a seam
    TDisplayInfo* info_;
    std::unique_ptr<HostOnWindow> engineHost_;  // the window, called from the line thread
    // What the controls follow: a display connected, a job on the line, the window closing.
    std::unique_ptr<WindowControls> controls_;

    PictureTab* pictureTab_ = nullptr;
    TestTab* testTab_ = nullptr;
    ServiceTab* serviceTab_ = nullptr;
    std::vector<QWidget*> embeddedTabs_;
    std::unique_ptr<Engine> engine_;

    QProgressBar* cxProgressBar1_ = nullptr;
    QLabel* panelStep_ = nullptr;
    QLabel* panelData_ = nullptr;
    QLabel* panelSeconds_ = nullptr;
    QTimer tmr1_;
    int fwait_ = 0;
    Clock::time_point progressStart_{};
    QTimer progressPaint_;  // paints a progress change held back by the interval
    Clock::time_point lastProgressPaint_{};

    QTranslator translator_;
    bool translatorInstalled_ = false;
    QTranslator qtTranslator_;  // Qt's own texts in the window's language
    bool qtTranslatorInstalled_ = false;
    QColor lastColour_ = Qt::white;
    std::array<QString, 2> typedWelcome_;      // as typed before the round trip
    std::array<QString, 2> roundTripWelcome_;  // what the box showed after it
};

}  // namespace zoptra
