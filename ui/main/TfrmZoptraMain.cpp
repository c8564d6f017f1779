#include "ui/main/TfrmZoptraMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "comm/PortList.h"
#include "core/Catalogues.h"
#include "core/Clock.h"
#include "core/CodePage.h"
#include "core/Crc16.h"
#include "core/DisplayInfo.h"
#include "core/SystemLanguage.h"
#include "core/Version.h"
#include "engine/Engine.h"
#include "engine/QueueRules.h"
#include "protocol/DisplayModels.h"
#include "protocol/LcdConnect.h"
#include "resources/DownloadPositions.h"
#include "ui/imageconvert/ImageConvert.h"
#include "ui/imageconvert/ImageConvertHost.h"
#include "ui/main/FileDialog.h"
#include "ui/main/HostOnWindow.h"
#include "ui/main/LengthLimit.h"
#include "ui/main/QtText.h"
#include "ui/main/StoppingCommands.h"
#include "ui/main/WindowLine.h"
#include "ui/main/WindowTexts.h"
#include "ui/pictures/PictureTab.h"
#include "ui/pixels/QtPixels.h"
#include "ui/servicetab/ServiceTab.h"
#include "ui/tabs/TabCommands.h"
#include "ui/testtab/TestTab.h"
#include "ui_TfrmZoptraMain.h"

namespace zoptra {

namespace {

constexpr int kChineseLanguageId = 2052;

// The application's style with half its horizontal room around a tab caption.
class CompactTabs : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

// One for every window, owned by the application: a widget does not own its style.
QStyle& CompactTabStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new CompactTabs;
        style->setParent(QCoreApplication::instance());
    }
    return *style;
}

}  // namespace

TfrmZoptraMain::TfrmZoptraMain(MainWindowSeams seams, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<::Ui::TfrmZoptraMain>()),
      seams_(std::move(seams)),
      messages_(seams_.messages ? seams_.messages : &StandardMessageBoxes()),
      dialogs_(seams_.dialogs ? seams_.dialogs : &StandardDialogs()),
      line_(std::make_unique<WindowLine>([this](bool busy) { LineBusyChanged(busy); })),
      info_(seams_.info ? seams_.info : &ownInfo_),
      engineHost_(std::make_unique<HostOnWindow>(*this, *line_)) {
    // The real commands talk on the line of the window's jobs.
    if (seams_.commands == nullptr) {
        ownCommands_ = MakeDisplayWindowCommands(line_->JobLine());
    }
    if (seams_.tabCommands == nullptr) {
        ownTabCommands_ = MakeProtocolCommands(line_->JobLine());
    }
    lineCommands_ = seams_.commands ? seams_.commands : ownCommands_.get();
    const std::function<bool()> stopping = [this] { return line_->Stopping(); };
    stoppingCommands_ = StoppingWindowCommands(*lineCommands_, stopping);
    commands_ = stoppingCommands_.get();
    stoppingTabCommands_ =
        StoppingTabCommands(seams_.tabCommands ? *seams_.tabCommands : *ownTabCommands_, stopping);
    tabCommands_ = stoppingTabCommands_.get();
    // A close during a job breaks a transfer off on the line thread (nothing happens without
    // one); All Download and a group of commands see the stop themselves.
    line_->SetStopHandler([this] { engine_->Abort(); });
    ui_->setupUi(this);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    setFont(font);
    // Fixed border: system menu and minimise only.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(856, 671);
    // Once the service code has revealed the two hidden tabs, seven captions share the 840
    // pixels of the tab bar: tighter tab padding keeps every caption whole, without scroll
    // arrows.
    ui_->PageControl1->tabBar()->setStyle(&CompactTabStyle());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    // Status bar: panel 0 hosts the main progress bar, then the step text, the item data and
    // the elapsed seconds.
    auto* panel0 = new QWidget(ui_->StatusBar1);
    panel0->setObjectName(QStringLiteral("StatusPanel0"));
    panel0->setFixedWidth(400);
    cxProgressBar1_ = new QProgressBar(panel0);
    cxProgressBar1_->setObjectName(QStringLiteral("cxProgressBar1"));
    cxProgressBar1_->setTextVisible(false);
    auto* panel0Layout = new QHBoxLayout(panel0);
    panel0Layout->setContentsMargins(0, 0, 2, 0);
    panel0Layout->addWidget(cxProgressBar1_);
    panelStep_ = new QLabel(ui_->StatusBar1);
    panelStep_->setObjectName(QStringLiteral("StatusPanel1"));
    panelStep_->setFixedWidth(200);
    panelData_ = new QLabel(ui_->StatusBar1);
    panelData_->setObjectName(QStringLiteral("StatusPanel2"));
    panelData_->setFixedWidth(100);
    panelSeconds_ = new QLabel(ui_->StatusBar1);
    panelSeconds_->setObjectName(QStringLiteral("StatusPanel3"));
    panelSeconds_->setFixedWidth(50);
    ui_->StatusBar1->addWidget(panel0);
    ui_->StatusBar1->addWidget(panelStep_);
    ui_->StatusBar1->addWidget(panelData_);
    ui_->StatusBar1->addWidget(panelSeconds_);
    tmr1_.setParent(this);
    tmr1_.setObjectName(QStringLiteral("tmr1"));
    tmr1_.setTimerType(Qt::PreciseTimer);  // the count is kept in step with whole seconds
    tmr1_.setInterval(1000);
    connect(&tmr1_, &QTimer::timeout, this, &TfrmZoptraMain::tmr1Timer);
    progressPaint_.setSingleShot(true);
    connect(&progressPaint_, &QTimer::timeout, this, &TfrmZoptraMain::PaintProgressNow);

    controls_ = std::make_unique<WindowControls>(
        ui_->PageControl1, ui_->grp_Settings, ButtonRow(),
        [this](bool clicks) { pictureTab_->SetShowClicksEnabled(clicks); });
    EmbedTabs();
    WireHandlers();
    FormCreate();
}

TfrmZoptraMain::~TfrmZoptraMain() {
    // A job still running is asked to stop; the engine lives on the line thread and goes there,
    // after it. Nothing that the line posts reaches the window afterwards.
    line_->Stop();
    line_->CallOnLine([this] { engine_.reset(); });
    line_.reset();
    if (translatorInstalled_) {
        QCoreApplication::removeTranslator(&translator_);
    }
    if (qtTranslatorInstalled_) {
        QCoreApplication::removeTranslator(&qtTranslator_);
    }
}

bool TfrmZoptraMain::IsWaitingOnLine() const {
    return line_ && line_->Busy();
}

bool TfrmZoptraMain::IsStoppingLine() const {
    return line_ && line_->Stopping();
}

bool TfrmZoptraMain::OnLine(std::string name, std::function<void()> work,
                            std::function<void()> then) {
    return line_->Submit(std::move(name), std::move(work), [this, then = std::move(then)] {
        if (then) {
            then();
        }
        CloseWhenIdle();
    });
}

void TfrmZoptraMain::StartJob(std::string name, std::function<bool()> start, MsgAnswer answer) {
    if (IsWaitingOnLine()) {
        return;  // refused; what the running job was given stays as it was
    }
    std::map<int, Pixels> pictures;
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        if (std::optional<Pixels> picture = SlotPicture(slot)) {
            pictures[slot] = *picture;
        }
    }
    engineHost_->PrepareJob(answer, std::move(pictures), ChosenFile());
    line_->SubmitTransfer(std::move(name), std::move(start), [this] { CloseWhenIdle(); });
}

void TfrmZoptraMain::closeEvent(QCloseEvent* event) {
    if (!IsWaitingOnLine()) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    if (controls_->Closing()) {
        return;
    }
    controls_->SetClosing();
    panelStep_->setText(StoppingText());
    line_->Stop();
}

void TfrmZoptraMain::CloseWhenIdle() {
    if (controls_->Closing() && !IsWaitingOnLine()) {
        // After the handler that waited has returned.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TfrmZoptraMain::LineBusyChanged(bool busy) {
    controls_->SetBusy(busy);
}

void TfrmZoptraMain::JobFinished(const JobResult& result) {
    (void)result;  // the line's job of the transfer ends with it
}

void TfrmZoptraMain::RunCommands(std::function<CommandResult()> commands,
                                 std::function<void(const CommandResult&)> shown) {
    auto result = std::make_shared<CommandResult>();
    OnLine(
        "tab", [commands = std::move(commands), result] { *result = commands(); },
        [shown = std::move(shown), result] { shown(*result); });
}

void TfrmZoptraMain::EmbedTabs() {
    TabCommands& tabCommands = *tabCommands_;
    pictureTab_ = new PictureTab(*this, tabCommands, ui_->tsPictureManagement);
    ui_->tsPictureManagement->layout()->addWidget(pictureTab_);
    embeddedTabs_.push_back(pictureTab_);
    testTab_ = new TestTab(*this, tabCommands, ui_->tsDisplayTest);
    ui_->tsDisplayTest->layout()->addWidget(testTab_);
    embeddedTabs_.push_back(testTab_);
    serviceTab_ = new ServiceTab(*this, tabCommands, ui_->tsDownloadFile);
    ui_->tsDownloadFile->layout()->addWidget(serviceTab_);
    embeddedTabs_.push_back(serviceTab_);
    line_->CallOnLine(
        [this] { engine_ = std::make_unique<Engine>(*engineHost_, line_->JobLine()); });
}

void TfrmZoptraMain::FormCreate() {
    // The caption carries the program's version; the progress display starts hidden.
    setWindowTitle(QStringLiteral("Zoptra v") + Latin(kCaptionVersion));
    EndProgress();
    // The first tab shows; the two service tabs stay hidden until the service code is typed.
    ui_->PageControl1->setCurrentWidget(ui_->tsBasicSet);
    SetTabVisible(ui_->tsDownloadFile, false);
    SetTabVisible(ui_->tsFirmwareUpdates, false);
    // The system language chooses the captions and the error texts.
    line_->Settings().language = seams_.languageId ? seams_.languageId() : SystemLanguageId();
    // The lists from the catalogues, the captions in that language, the built-in default
    // settings in the form, and the CRC table. The test and picture tabs fill their own controls
    // when they are built.
    FillLists();
    actSelectLanguage();
    actDefaultSetting();
    Crc16Init();
    // The serial ports found now; a list that cannot be read is said once, here.
    std::vector<PortEntry> ports;
    std::u16string errText;
    if (!ListPorts(ports, errText)) {
        Msg(Q(errText), MsgIcon::Error);
    }
    ui_->cbb_SerialPort->SetPorts(ports);
    // The connection values start from the selected port and speed.
    line_->Settings().port = ui_->cbb_SerialPort->CurrentPort().toStdU16String();
    line_->Settings().baudRate = ui_->cbb_BaudRate->currentText().toInt();
    // Until Connect finds a display only the connection controls work.
    actBtnDisable();
    controls_->FreeConnection();
    ui_->cbb_BaudRate->setEnabled(false);
    ui_->cbbDisplayMode->setEnabled(false);
    // The first welcome line offers no scrolling, and the text boxes take no more characters
    // than their display fields hold.
    ui_->chk_Scroll1->setVisible(false);
    ui_->edt_line1->setValidator(new LengthLimit(ui_->edt_line1, kWelcomeLine1Width));
    ui_->edt_line2->setValidator(new LengthLimit(ui_->edt_line2, kWelcomeLine2Width));
    for (QLineEdit* box :
         {ui_->edtMianText1, ui_->edtMianText2, ui_->edtMianText3, ui_->edtMianText4}) {
        box->setValidator(new LengthLimit(box, kMainTextLineWidth));
    }
    // The newest firmware version the tool knows, shown on the firmware tab.
    ui_->lbl_show_latestVersion->setText(QStringLiteral("V%1").arg(kLatestFirmwareVersion));
}

bool TfrmZoptraMain::ListPorts(std::vector<PortEntry>& ports, std::u16string& errText) {
    std::vector<PortIdentity> found;
    const bool listed =
        seams_.portList ? seams_.portList(found, errText) : ListSerialPorts(found, errText);
    ports.clear();
    if (listed) {
        for (const PortIdentity& port : found) {
            ports.push_back(
                {QString::fromStdString(port.path), PortEntryLabel(port), PortEntryTip(port)});
        }
    }
    return listed;
}

void TfrmZoptraMain::cbb_SerialPortDropDown() {
    // A list that cannot be read now stays as it was; its error was shown at start-up.
    std::vector<PortEntry> ports;
    std::u16string errText;
    if (!ListPorts(ports, errText)) {
        return;
    }
    ui_->cbb_SerialPort->SetPorts(ports);
    line_->Settings().port = ui_->cbb_SerialPort->CurrentPort().toStdU16String();
}

void TfrmZoptraMain::FillLists() {
    ui_->cbb_down_BaudRate->clear();
    for (const TBaudRates& rate : DisplayBaudRates) {
        ui_->cbb_down_BaudRate->addItem(Latin(rate.BaudRateName).trimmed());
    }
    ui_->cbb_BaudRate->clear();
    for (const TBaudRates& rate : PortBaudRates) {
        ui_->cbb_BaudRate->addItem(Latin(rate.BaudRateName).trimmed());
    }
    ui_->cbb_BaudRate->setCurrentIndex(0);
    ui_->cbb_down_CommandMode->clear();
    for (const TCommandModes& mode : CommandModes) {
        ui_->cbb_down_CommandMode->addItem(Latin(mode.CommandName).trimmed());
    }
    QStringList codePages;
    for (const TCodePages& page : CodePages) {
        codePages << Q(page.DisplayName).trimmed();
    }
    ui_->rg_Down_CodePage->SetItems(codePages);
    ui_->cbb_CodePage->clear();
    ui_->cbb_CodePage->addItems(codePages);
    ui_->cbb_codepage_maintext->clear();
    ui_->cbb_codepage_maintext->addItems(codePages);
    // The test tab fills its own code-page list and the service tab its item list.
    ui_->cbbDisplayMode->clear();
    for (std::string_view model : DisplayModels) {
        ui_->cbbDisplayMode->addItem(Latin(model).trimmed());
    }
    ui_->cbbDisplayMode->setCurrentIndex(-1);
    ui_->rg_brightness->SetItems({QStringLiteral("20%"), QStringLiteral("40%"),
                                  QStringLiteral("60%"), QStringLiteral("100%")});
}

void TfrmZoptraMain::InstallQtTranslations() {
    // Qt's own texts: the buttons of the boxes, the file and colour dialogs. Where the system
    // lacks them (Debian's qt6-translations-l10n) they stay English.
    if (!qtTranslatorInstalled_ &&
        qtTranslator_.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                           QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTranslator_);
        qtTranslatorInstalled_ = true;
    }
}

void TfrmZoptraMain::actSelectLanguage() {
    if (line_->Settings().language == kChineseLanguageId) {
        InstallQtTranslations();
    }
    if (line_->Settings().language == kChineseLanguageId && !translatorInstalled_ &&
        translator_.load(QStringLiteral(":/i18n/zoptra_zh_CN.qm"))) {
        QCoreApplication::installTranslator(&translator_);
        translatorInstalled_ = true;
        ui_->retranslateUi(this);
        // The application only posts its language change; the tabs are told at once, so that
        // the window is complete when its creation ends.
        for (QWidget* tab : embeddedTabs_) {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(tab, &change);
        }
    }
    FillInterChars();
}

void TfrmZoptraMain::FillInterChars() {
    const bool chinese = line_->Settings().language == kChineseLanguageId;
    const int noted = ui_->rg_Down_InterChar->ItemIndex();
    QStringList names;
    for (const TInterChars& set : InterChars) {
        if (chinese) {
            names << Q(CodePageToWide(set.DisplayNameZh, 936).value_or(u"")).trimmed();
        } else {
            names << Latin(set.DisplayNameEn).trimmed();
        }
    }
    const QSignalBlocker block(ui_->rg_Down_InterChar);
    ui_->rg_Down_InterChar->SetItems(names);
    ui_->rg_Down_InterChar->SetItemIndex(noted);
}

void TfrmZoptraMain::actBtnEnable() {
    SetWindowEnabled(true);
}
void TfrmZoptraMain::actBtnDisable() {
    SetWindowEnabled(false);
}

std::vector<QWidget*> TfrmZoptraMain::ButtonRow() const {
    return {ui_->btn_Default,       ui_->btn_loadsettings, ui_->btn_savesettings,
            ui_->btn_GetSetting,    ui_->btn_AllDownload,  ui_->btn_ResetDisplay,
            ui_->btn_RestartDisplay};
}

void TfrmZoptraMain::SetWindowEnabled(bool enabled) {
    controls_->SetConnected(enabled);
}

void TfrmZoptraMain::SetTabVisible(QWidget* page, bool visible) {
    ui_->PageControl1->setTabVisible(ui_->PageControl1->indexOf(page), visible);
}

void TfrmZoptraMain::SetFirmwareTabVisible(bool visible) {
    SetTabVisible(ui_->tsFirmwareUpdates, visible);
}

void TfrmZoptraMain::RevealServiceTabs() {
    SetTabVisible(ui_->tsDownloadFile, true);
    SetTabVisible(ui_->tsFirmwareUpdates, true);
}

void TfrmZoptraMain::SetModelControlsVisible(int modelRow) {
    pictureTab_->SetGuestSlotVisible(ModelStoresFilesByName(modelRow));
    testTab_->SetQrOverPictureVisible(ModelDrawsQrOverPicture(modelRow));
}

std::uint16_t TfrmZoptraMain::LanguageId() const {
    return line_->Settings().language;
}

LineSettings& TfrmZoptraMain::ConnectionSettings() {
    return line_->Settings();
}

int TfrmZoptraMain::ModelRow() const {
    return ui_->cbbDisplayMode->currentIndex();
}

void TfrmZoptraMain::btnConnectClick() {
    SetModelControlsVisible(-1);
    SetFirmwareTabVisible(false);
    // The whole sweep, its pauses included, runs on the line thread; the speed being tried
    // shows as it goes. The speed that answered last time on this port comes first.
    const std::vector<std::int32_t> speeds = ConnectSpeedsFor(line_->Settings().port);
    std::vector<int> rows;  // the baud box's row of each speed, found here on the window's thread
    for (const std::int32_t speed : speeds) {
        rows.push_back(ui_->cbb_BaudRate->findText(QString::number(speed)));
    }
    auto found = std::make_shared<SweepResult>();
    OnLine(
        "Connect",
        [this, speeds, rows, found] {
            *found = LcdSweepSpeeds(
                line_->JobLine().settings, speeds, *commands_, [this, rows](std::size_t index) {
                    line_->ToWindow(
                        [this, row = rows[index]] { ui_->cbb_BaudRate->setCurrentIndex(row); });
                });
        },
        [this, found] { ConnectSwept(*found); });
}

void TfrmZoptraMain::ConnectSwept(const SweepResult& found) {
    if (!found.Found()) {
        QString text = Q(found.hint.empty() ? found.errText : found.errText + u"\n" + found.hint);
        // The port's owner, its holders, ModemManager and each speed: one command explains.
        text +=
            (line_->Settings().language == kLangChinesePrc ? QStringLiteral("\n\n查看原因：")
                                                           : QStringLiteral("\n\nTo see why: ")) +
            QStringLiteral("zoptra-cli doctor") +
            (line_->Settings().port.empty() ? QString()
                                            : QStringLiteral(" -p ") + Q(line_->Settings().port));
        Msg(text, MsgIcon::Error);
        return;
    }
    RememberConnectSpeed(line_->Settings().port, found.baud);
    const int model = found.model;
    ui_->cbbDisplayMode->setCurrentIndex(model);
    actBtnEnable();
    SetModelControlsVisible(model);
    ClearSlotsNotFitting(model);
    // The box between the clear and the firmware version: the line's job ends at the clear and
    // the window submits the rest once the operator has seen it.
    OnLine(
        "Connect", [this] { LcdConnectClear(*commands_); },
        [this, model] {
            Msg(Q(ConnectedText(model)), MsgIcon::Information);
            SetFirmwareTabVisible(false);
            if (!ConnectReadsFirmwareVersion(model)) {
                return;
            }
            auto version = std::make_shared<std::uint32_t>(0);
            OnLine(
                "firmware version", [this, version] { *version = commands_->GetFirmwareVersion(); },
                [this, model, version] { ShowFirmwareVersion(model, *version); });
        });
}

void TfrmZoptraMain::ShowFirmwareVersion(int model, std::uint32_t version) {
    ui_->lbl_show_deviceModel->setText(Latin(DisplayModels[static_cast<std::size_t>(model)]));
    ui_->lbl_show_currentVersion->setText(QStringLiteral("V%1").arg(version));
    if (FirmwareIsOutdated(version)) {
        SetFirmwareTabVisible(true);
        Msg(Q(kFirmwareOutdatedText), MsgIcon::Warning);
    }
}

// Pictures made for another model's slot sizes would go out at the wrong size: they are taken
// out, and the log says which.
void TfrmZoptraMain::ClearSlotsNotFitting(int modelRow) {
    const auto sizeText = [](QSize size) {
        return QStringLiteral("%1*%2").arg(size.width()).arg(size.height());
    };
    for (const PictureTab::ClearedSlot& cleared : pictureTab_->ClearSlotsNotFitting(modelRow)) {
        const QString line =
            (cleared.slot.isEmpty()
                 ? QCoreApplication::translate(
                       "WindowTexts",
                       "%1: the picture is %2, this display has no such slot; the slot is cleared")
                       .arg(Latin(ItemName(PosOfSlot(cleared.tag))), sizeText(cleared.picture))
                 : QCoreApplication::translate(
                       "WindowTexts",
                       "%1: the picture is %2, this display takes %3; the slot is cleared")
                       .arg(Latin(ItemName(PosOfSlot(cleared.tag))), sizeText(cleared.picture),
                            sizeText(cleared.slot)));
        ShowLogOnRichEdit(line.toStdU16String(), false);
    }
}

MsgAnswer TfrmZoptraMain::Msg(const QString& text, MsgIcon icon) {
    if (controls_->Closing()) {
        // The operator has closed the window: nothing more is asked or shown.
        return icon == MsgIcon::Question ? MsgAnswer::No : MsgAnswer::Ok;
    }
    return messages_->Show(this, QStringLiteral("Zoptra"), text, icon);
}

MsgAnswer TfrmZoptraMain::ShowMsg(const std::u16string& text, MsgIcon icon) {
    return Msg(Q(text), icon);
}

MsgAnswer TfrmZoptraMain::ShowMsg(const QString& text, MsgIcon icon) {
    return Msg(text, icon);
}

QString TfrmZoptraMain::ChooseOpenFile(const QString& filter) {
    return dialogs_->OpenFileName(this, QString(), filter);
}

namespace {

// The image dialog's boxes and file dialogs go through the window's seams too.
class WindowImageConvertHost : public ImageConvertHost {
  public:
    WindowImageConvertHost(QWidget* window, MessageBoxes& messages, Dialogs& dialogs)
        : window_(window), messages_(messages), dialogs_(dialogs) {}
    void ShowError(const QString& text) override {
        messages_.Show(window_, QStringLiteral("Zoptra"), text, MsgIcon::Error);
    }
    QString ChooseOpenPicture(const QString& filter) override {
        return dialogs_.OpenFileName(window_, QString(), filter);
    }
    QString ChooseSavePicture(const QString& fileName, const QString& filter) override {
        QString chosen = dialogs_.SaveFileName(window_, QString(), fileName, filter);
        if (!chosen.isEmpty() && QFileInfo::exists(chosen) &&
            messages_.Show(window_, QStringLiteral("Zoptra"), ReplaceFileQuestion(chosen),
                           MsgIcon::Question) != MsgAnswer::Yes) {
            return {};
        }
        return chosen;
    }

  private:
    QWidget* window_;
    MessageBoxes& messages_;
    Dialogs& dialogs_;
};

}  // namespace

bool TfrmZoptraMain::ShowImageConvert(int pictureNo, QImage& bitmap) {
    if (seams_.imageConvert) {
        return seams_.imageConvert(pictureNo, bitmap);
    }
    WindowImageConvertHost host(this, *messages_, *dialogs_);
    return zoptra::ShowImageConvert(this, pictureNo, bitmap, host);
}

void TfrmZoptraMain::CodePageRowChosen(int row) {
    ui_->rg_Down_CodePage->SetItemIndex(row);
    ui_->cbb_CodePage->setCurrentIndex(row);
    ui_->cbb_codepage_maintext->setCurrentIndex(row);
}

void TfrmZoptraMain::StartPictureJob(const std::vector<int>& slotTags) {
    GatherSettings();
    const int model = ModelRow();
    StartJob("pictures",
             [this, model, slotTags] { return engine_->StartPictureDownload(model, slotTags); });
}

void TfrmZoptraMain::StartSingleItemJob(int itemRow, const QString& fileName) {
    (void)fileName;  // the engine asks for it through ChosenFile
    const int model = ModelRow();
    StartJob("item",
             [this, model, itemRow] { return engine_->StartSingleDownload(model, itemRow); });
}

void TfrmZoptraMain::StartFontJob() {
    const int model = ModelRow();
    StartJob("fonts", [this, model] { return engine_->StartFontDownload(model); });
}

void TfrmZoptraMain::btn_updateClick() {
    // The engine's question, asked here before the job: a job never waits for the window.
    if (IsWaitingOnLine() ||
        Msg(QString::fromUtf16(kUpgradeQuestion.data(),
                               static_cast<qsizetype>(kUpgradeQuestion.size())),
            MsgIcon::Question) != MsgAnswer::Yes) {
        return;
    }
    const int model = ModelRow();
    StartJob(
        "firmware", [this, model] { return engine_->StartFirmwareUpdate(model); }, MsgAnswer::Yes);
}

std::optional<Pixels> TfrmZoptraMain::SlotPicture(int slot) {
    const QImage picture = pictureTab_->SlotPicture(slot);
    if (!picture.isNull()) {
        return ToPixels(picture);
    }
    return std::nullopt;
}

std::string TfrmZoptraMain::ChosenFile() {
    return QFile::encodeName(serviceTab_->ChosenFile()).toStdString();
}

void TfrmZoptraMain::ShowLogOnRichEdit(const std::u16string& text, bool isError) {
    serviceTab_->ShowLogOnRichEdit(Q(text), isError);
}

}  // namespace zoptra
