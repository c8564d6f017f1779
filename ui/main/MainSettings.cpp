// Settings between the window's controls and the record: ApplySettingsJson shows a JSON text,
// GatherSettings copies the controls back, and the controls that keep each other in step.

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTextEdit>

#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "core/CodePageCoverage.h"
#include "core/DisplayInfo.h"
#include "core/Hex.h"
#include "core/SettingsForm.h"
#include "core/SettingsJson.h"
#include "core/TextPad.h"
#include "ui/main/ColorPanel.h"
#include "ui/main/QtText.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/TfrmZoptraMain.h"
#include "ui/main/WindowLine.h"
#include "ui/main/WindowTexts.h"
#include "ui/pictures/PictureTab.h"
#include "ui/tabs/CoverageTexts.h"
#include "ui/testtab/TestTab.h"
#include "ui_TfrmZoptraMain.h"

namespace zoptra {

namespace {

std::string Hex(const std::string& bytes) {
    return BytesToHexSpaced(bytes);
}

std::u16string Text(const QLineEdit* box) {
    return box->text().toStdU16String();
}

}  // namespace

int TfrmZoptraMain::SelectedCodePage() const {
    return CodePageOfRow(ui_->rg_Down_CodePage->ItemIndex());
}
int TfrmZoptraMain::WelcomeCodePage() const {
    return CodePageOfRow(ui_->cbb_CodePage->currentIndex());
}
int TfrmZoptraMain::MainTextCodePage() const {
    return CodePageOfRow(ui_->cbb_codepage_maintext->currentIndex());
}

void TfrmZoptraMain::WireHandlers() {
    ::Ui::TfrmZoptraMain& f = *ui_;
    const auto click = [this](QPushButton* button, void (TfrmZoptraMain::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(f.btnConnect, &TfrmZoptraMain::btnConnectClick);
    click(f.btn_Default, &TfrmZoptraMain::btn_DefaultClick);
    click(f.btn_savesettings, &TfrmZoptraMain::btn_savesettingsClick);
    click(f.btn_loadsettings, &TfrmZoptraMain::btn_loadsettingsClick);
    click(f.btn_GetSetting, &TfrmZoptraMain::btn_GetSettingClick);
    click(f.btn_AllDownload, &TfrmZoptraMain::btn_AllDownloadClick);
    click(f.btn_ResetDisplay, &TfrmZoptraMain::btn_ResetDisplayClick);
    click(f.btn_RestartDisplay, &TfrmZoptraMain::btn_RestartDisplayClick);
    click(f.btn_commandSet, &TfrmZoptraMain::btn_commandSetClick);
    click(f.btn_baudrateSet, &TfrmZoptraMain::btn_baudrateSetClick);
    click(f.btn_HeaderSet, &TfrmZoptraMain::btn_HeaderSetClick);
    click(f.btn_TextSet, &TfrmZoptraMain::btn_TextSetClick);
    click(f.btn_FooterSet, &TfrmZoptraMain::btn_FooterSetClick);
    click(f.btn_brightness_set, &TfrmZoptraMain::btn_brightness_setClick);
    click(f.btn_DownloadSetting, &TfrmZoptraMain::btn_DownloadSettingClick);
    click(f.btn_DownloadCodePage, &TfrmZoptraMain::btn_DownloadCodePageClick);
    click(f.btn_welText_center, &TfrmZoptraMain::btn_welText_centerClick);
    click(f.btn_mainText_center, &TfrmZoptraMain::btn_mainText_centerClick);
    click(f.btn_update, &TfrmZoptraMain::btn_updateClick);
    connect(f.btn_Exit, &QPushButton::clicked, this, &QWidget::close);

    connect(f.cbb_SerialPort, &QComboBox::activated, this, [this] {
        line_->Settings().port = ui_->cbb_SerialPort->CurrentPort().toStdU16String();
    });
    connect(f.cbb_SerialPort, &PortComboBox::aboutToShowPopup, this,
            &TfrmZoptraMain::cbb_SerialPortDropDown);

    connect(f.rg_Down_InterChar, &RadioGroup::itemIndexChanged, this,
            &TfrmZoptraMain::rg_Down_InterCharChange);
    connect(f.rg_Down_CodePage, &RadioGroup::itemIndexChanged, this,
            &TfrmZoptraMain::rg_Down_CodePageChange);
    connect(f.cbb_CodePage, &QComboBox::activated, this, &TfrmZoptraMain::cbb_CodePageChange);

    connect(f.edt_line1, &QLineEdit::textChanged, this, [this](const QString& text) {
        ui_->lbl_mess1_count->setNum(int(text.size()));
        ShowWelcomeCoverage();
    });
    connect(f.edt_line2, &QLineEdit::textChanged, this, [this](const QString& text) {
        ui_->lbl_mess2_count->setNum(int(text.size()));
        ShowWelcomeCoverage();
    });
    connect(f.edt_line1, &QLineEdit::editingFinished, this, [this] { ShowLineHex(1); });
    connect(f.edt_line2, &QLineEdit::editingFinished, this, [this] { ShowLineHex(2); });
    connect(f.mmo_line1_hex, &QTextEdit::textChanged, this, [this] { DecodeLineFromHex(1); });
    connect(f.mmo_line2_hex, &QTextEdit::textChanged, this, [this] { DecodeLineFromHex(2); });

    connect(f.rbtnTextLine2, &QRadioButton::clicked, this, [this] { ShowMainTextLines(1); });
    connect(f.rbtnTextLine4, &QRadioButton::clicked, this, [this] { ShowMainTextLines(2); });

    for (ColorPanel* panel : {f.pnlColorTextHeader, f.pnlColorBgHeader, f.pnlColorTextText,
                              f.pnlColorBgText, f.pnlColorTextFooter, f.pnlColorBgFooter}) {
        connect(panel, &ColorPanel::pressed, this, [this, panel] { PickColour(panel); });
    }
    ShowWelcomeCoverage();
}

// --- code-page selectors ---------------------------------------------------------------

void TfrmZoptraMain::rg_Down_InterCharChange(int row) {
    if (row < 0) {
        return;
    }
    const int codePageRow = CodePageRowOfInterChar(row);
    ui_->rg_Down_CodePage->SetItemIndex(codePageRow);
    // Selecting the row that is already selected changes nothing, yet the lists follow.
    rg_Down_CodePageChange(ui_->rg_Down_CodePage->ItemIndex());
}

void TfrmZoptraMain::rg_Down_CodePageChange(int row) {
    ui_->cbb_CodePage->setCurrentIndex(row);
    ui_->cbb_codepage_maintext->setCurrentIndex(row);
    ShowWelcomeCoverage();
    testTab_->SelectCodePageRow(row);
}

void TfrmZoptraMain::cbb_CodePageChange(int row) {
    ui_->rg_Down_CodePage->SetItemIndex(row);
    rg_Down_CodePageChange(row);
    DecodeLineFromHex(1);
    DecodeLineFromHex(2);
}

// --- welcome lines and main text ---------------------------------------------------------

QLineEdit* TfrmZoptraMain::WelcomeBox(int line) const {
    return line == 1 ? ui_->edt_line1 : ui_->edt_line2;
}

QString TfrmZoptraMain::WelcomeLineAsTyped(int line) const {
    const auto k = static_cast<std::size_t>(line - 1);
    const QString shown = WelcomeBox(line)->text();
    return !roundTripWelcome_[k].isNull() && shown == roundTripWelcome_[k] ? typedWelcome_[k]
                                                                           : shown;
}

void TfrmZoptraMain::ShowWelcomeCoverage() {
    ::Ui::TfrmZoptraMain& f = *ui_;
    const int page = WelcomeCodePage();
    QStringList losses;
    QLabel* counters[] = {f.lbl_mess1_count, f.lbl_mess2_count};
    for (int line = 1; line <= 2; ++line) {
        const std::u16string typed = WelcomeLineAsTyped(line).toStdU16String();
        const std::u16string lost = CharactersNotInCodePage(typed, page).value_or(u"");
        const std::size_t count = CountCharactersNotInCodePage(typed, page).value_or(0);
        counters[line - 1]->setToolTip(lost.empty() ? QString() : LostCharactersTip(count, lost));
        if (!lost.empty()) {
            losses << WelcomeLineLoss(line, count);
        }
    }
    const QString pages = PagesHoldingBothLines(
        CodePageRowsHolding((WelcomeLineAsTyped(1) + WelcomeLineAsTyped(2)).toStdU16String()));
    const QString hint = losses.join(QStringLiteral("   ")) + QStringLiteral("   ") + pages;
    f.lbl_welcome_coverage->setText(f.lbl_welcome_coverage->fontMetrics().elidedText(
        hint, Qt::ElideRight, f.lbl_welcome_coverage->width()));
    f.lbl_welcome_coverage->setToolTip(hint);
    f.lbl_welcome_coverage->setVisible(!losses.isEmpty());
    f.lbl_codepage_hint_welmsg->setVisible(losses.isEmpty());
    f.cbb_CodePage->setToolTip(pages);
}

void TfrmZoptraMain::ShowLineHex(int line) {
    QLineEdit* box = WelcomeBox(line);
    QTextEdit* memo = line == 1 ? ui_->mmo_line1_hex : ui_->mmo_line2_hex;
    const QString typed = box->text();
    const Result<std::string> bytes = WideToCodePage(typed.toStdU16String(), WelcomeCodePage());
    if (bytes) {
        // Setting the bytes shows them read back in the code page (the round trip).
        memo->setPlainText(QString::fromLatin1(Hex(*bytes)));
    }
    const auto k = static_cast<std::size_t>(line - 1);
    typedWelcome_[k] = typed;
    roundTripWelcome_[k] = box->text();
    ShowWelcomeCoverage();
}

QString TfrmZoptraMain::LossSentence(const QString& what, const QString& typed,
                                     int codePageRow) const {
    const int page = CodePageOfRow(codePageRow);
    const std::size_t count =
        CountCharactersNotInCodePage(typed.toStdU16String(), page).value_or(0);
    if (count == 0) {
        return {};
    }
    const QString pageName =
        codePageRow >= 0 && codePageRow < static_cast<int>(CodePages.size())
            ? Q(CodePages[static_cast<std::size_t>(codePageRow)].DisplayName).trimmed()
            : QStringLiteral("CP437");
    return (count == 1 ? QCoreApplication::translate("WindowTexts",
                                                     "1 character of %1 will show as ? in %2.")
                             .arg(what, pageName)
                       : QCoreApplication::translate("WindowTexts",
                                                     "%1 characters of %2 will show as ? in %3.")
                             .arg(QString::number(count), what, pageName));
}

bool TfrmZoptraMain::MaySendLostCharacters(bool welcome, bool mainText) {
    QStringList sentences;
    if (welcome) {
        sentences << LossSentence(QCoreApplication::translate("WindowTexts", "Line 1"),
                                  WelcomeLineAsTyped(1), ui_->cbb_CodePage->currentIndex())
                  << LossSentence(QCoreApplication::translate("WindowTexts", "Line 2"),
                                  WelcomeLineAsTyped(2), ui_->cbb_CodePage->currentIndex());
    }
    if (mainText) {
        QLineEdit* boxes[] = {ui_->edtMianText1, ui_->edtMianText2, ui_->edtMianText3,
                              ui_->edtMianText4};
        for (int k = 0; k < 4; ++k) {
            // Hidden lines are sent too (the main text is all four boxes).
            sentences << LossSentence(
                QCoreApplication::translate("WindowTexts", "main text line %1").arg(k + 1),
                boxes[k]->text(), ui_->cbb_codepage_maintext->currentIndex());
        }
    }
    sentences.removeAll(QString());
    if (sentences.isEmpty()) {
        return true;
    }
    return Msg(sentences.join(u'\n') + u'\n' +
                   QCoreApplication::translate("WindowTexts", "Send anyway?"),
               MsgIcon::Question) == MsgAnswer::Yes;
}

void TfrmZoptraMain::DecodeLineFromHex(int line) {
    QLineEdit* box = WelcomeBox(line);
    QTextEdit* memo = line == 1 ? ui_->mmo_line1_hex : ui_->mmo_line2_hex;
    const std::string bytes = HexTextToBytes(memo->toPlainText().toStdString());
    const Result<std::u16string> text = CodePageToWide(bytes, WelcomeCodePage());
    if (text) {
        box->setText(Q(BoxTextOf(*text)));
    }
}

void TfrmZoptraMain::ShowMainTextLines(int lineMode) {
    ui_->edtMianText1->setVisible(true);
    ui_->edtMianText2->setVisible(true);
    ui_->edtMianText3->setVisible(lineMode == 2);
    ui_->edtMianText4->setVisible(lineMode == 2);
}

void TfrmZoptraMain::btn_welText_centerClick() {
    ui_->edt_line1->setText(Q(CentreText(Text(ui_->edt_line1), kWelcomeLine1Width)));
    const std::u16string line2 = Text(ui_->edt_line2);
    const int indent = (kWelcomeLine1Width - static_cast<int>(line2.size())) / 2;
    ui_->edt_line2->setText(Q(PadUnicodeText(IndentText(line2, indent), kWelcomeLine2Width)));
}

void TfrmZoptraMain::btn_mainText_centerClick() {
    for (QLineEdit* box :
         {ui_->edtMianText1, ui_->edtMianText2, ui_->edtMianText3, ui_->edtMianText4}) {
        box->setText(Q(CentreText(Text(box), kMainTextLineWidth)));
    }
}

void TfrmZoptraMain::PickColour(ColorPanel* panel) {
    const std::optional<QColor> chosen = dialogs_->Colour(this, lastColour_);
    if (!chosen) {
        return;
    }
    lastColour_ = *chosen;
    panel->SetColour(QColorToColour(*chosen));
}

// --- the record and the controls ---------------------------------------------------------

void TfrmZoptraMain::btn_DefaultClick() {
    actDefaultSetting();
}

void TfrmZoptraMain::actDefaultSetting() {
    std::u16string errText;
    (void)ApplySettingsJson(GetDefaultSettingsJson(), errText);
}

bool TfrmZoptraMain::ApplySettingsJson(const std::u16string& text, std::u16string& errText) {
    if (text.empty()) {
        errText = kGetSettingsError;
        return false;
    }
    // Read into a copy: a text refused half-way leaves the record as the window shows it.
    TDisplayInfo read = *info_;
    const SettingsReadResult result = ReadSettingsJson(text, read);
    if (!result.ok()) {
        errText = result.errText;
        return false;
    }
    return ShowReadSettings(read, errText);
}

bool TfrmZoptraMain::ShowReadSettings(TDisplayInfo read, std::u16string& errText) {
    DeriveReadFields(read);
    *info_ = read;
    ShowSettings();
    const TDisplayInfo& info = *info_;
    const int cp = SelectedCodePage();
    const Result<std::u16string> line1 = CodePageToWide(info.wel_mess1, cp);
    const Result<std::u16string> line2 = CodePageToWide(info.wel_mess2, cp);
    if (!line1 || !line2) {
        errText = u"Get Settings Failed:" + (line1 ? line2.error() : line1.error());
        return false;
    }
    return true;
}

void TfrmZoptraMain::ShowSettings() {
    ::Ui::TfrmZoptraMain& f = *ui_;
    const SettingsForm form = FormOfSettings(*info_);
    // The selectors; the code-page lists and the test tab follow the code-page row.
    f.cbb_down_BaudRate->setCurrentIndex(form.baudRow);
    f.chk_Scroll1->setChecked(form.scrollLine1);
    f.chk_Scroll2->setChecked(form.scrollLine2);
    f.rg_Down_InterChar->SetItemIndex(form.interCharRow);
    f.rg_Down_CodePage->SetItemIndex(form.codePageRow);
    rg_Down_CodePageChange(f.rg_Down_CodePage->ItemIndex());
    f.cbb_down_CommandMode->setCurrentIndex(form.commandRow);
    // The welcome lines, with their bytes in hex beside them.
    f.edt_line1->setText(Q(form.welcomeLine1));
    f.edt_line2->setText(Q(form.welcomeLine2));
    ShowLineHex(1);
    ShowLineHex(2);
    f.pnlColorTextText->SetColour(form.textColour);
    f.pnlColorBgText->SetColour(form.textBackColour);
    f.pnlColorTextFooter->SetColour(form.footerTextColour);
    f.pnlColorBgFooter->SetColour(form.footerBackColour);
    f.pnlColorTextHeader->SetColour(form.headerTextColour);
    f.pnlColorBgHeader->SetColour(form.headerBackColour);
    f.rg_brightness->SetItemIndex(form.brightnessRow);
    pictureTab_->ApplyPlaySettings(form.picReg, form.standbySeconds, form.intervalSeconds);
    // Two-line mode hides the last two main text boxes.
    ShowMainTextLines(form.lineMode);
    (form.lineMode == 2 ? f.rbtnTextLine4 : f.rbtnTextLine2)->setChecked(true);
    (form.headerMode == kTitleShowsPicture ? f.rbtnHeaderPicture : f.rbtnHeaderText)
        ->setChecked(true);
    QLineEdit* boxes[] = {f.edtMianText1, f.edtMianText2, f.edtMianText3, f.edtMianText4};
    for (std::size_t k = 0; k < form.mainText.size(); ++k) {
        boxes[k]->setText(Q(form.mainText[k]));
    }
}

void TfrmZoptraMain::GatherSettings() {
    ::Ui::TfrmZoptraMain& f = *ui_;
    // Starts from the record's own form so that what has no control here is kept.
    SettingsForm form = FormOfSettings(*info_);
    form.baudRow = f.cbb_down_BaudRate->currentIndex();
    form.scrollLine1 = f.chk_Scroll1->isChecked();
    form.scrollLine2 = f.chk_Scroll2->isChecked();
    form.interCharRow = f.rg_Down_InterChar->ItemIndex();
    form.codePageRow = f.rg_Down_CodePage->ItemIndex();
    form.welcomeCodePageRow = f.cbb_CodePage->currentIndex();
    form.mainTextCodePageRow = f.cbb_codepage_maintext->currentIndex();
    form.commandRow = f.cbb_down_CommandMode->currentIndex();
    form.welcomeLine1 = Text(f.edt_line1);
    form.welcomeLine2 = Text(f.edt_line2);
    QLineEdit* boxes[] = {f.edtMianText1, f.edtMianText2, f.edtMianText3, f.edtMianText4};
    for (std::size_t k = 0; k < form.mainText.size(); ++k) {
        form.mainText[k] = Text(boxes[k]);
    }
    form.textColour = f.pnlColorTextText->Colour();
    form.textBackColour = f.pnlColorBgText->Colour();
    form.footerTextColour = f.pnlColorTextFooter->Colour();
    form.footerBackColour = f.pnlColorBgFooter->Colour();
    form.headerTextColour = f.pnlColorTextHeader->Colour();
    form.headerBackColour = f.pnlColorBgHeader->Colour();
    form.brightnessRow = f.rg_brightness->ItemIndex();
    form.lineMode = f.rbtnTextLine2->isChecked() ? 1 : f.rbtnTextLine4->isChecked() ? 2 : 0;
    form.headerMode = f.rbtnHeaderText->isChecked()      ? kTitleShowsText
                      : f.rbtnHeaderPicture->isChecked() ? kTitleShowsPicture
                                                         : 0;
    form.picReg = pictureTab_->PicReg();
    form.standbySeconds = pictureTab_->StandbySeconds();
    form.intervalSeconds = pictureTab_->PlayIntervalSeconds();
    GatherForm(form, *info_);
    // The boxes show their texts padded to the fields, as they were sent; a line that shows
    // its round trip keeps what was typed, padded alike.
    const QString typed[] = {WelcomeLineAsTyped(1), WelcomeLineAsTyped(2)};
    const bool roundTrip[] = {typed[0] != f.edt_line1->text(), typed[1] != f.edt_line2->text()};
    f.edt_line1->setText(Q(form.welcomeLine1));
    f.edt_line2->setText(Q(form.welcomeLine2));
    const int widths[] = {kWelcomeLine1Width, kWelcomeLine2Width};
    for (int k = 0; k < 2; ++k) {
        if (roundTrip[k]) {
            typedWelcome_[static_cast<std::size_t>(k)] =
                Q(PadUnicodeText(typed[k].toStdU16String(), widths[k]));
            roundTripWelcome_[static_cast<std::size_t>(k)] = WelcomeBox(k + 1)->text();
        }
    }
    ShowWelcomeCoverage();
    for (std::size_t k = 0; k < form.mainText.size(); ++k) {
        boxes[k]->setText(Q(form.mainText[k]));
    }
    if (form.lineMode != 0) {
        ShowMainTextLines(form.lineMode);
    }
}

}  // namespace zoptra
