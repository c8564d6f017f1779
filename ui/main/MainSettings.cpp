// Settings between the window's controls and the record: ApplySettingsJson shows a JSON text,
// GatherSettings copies the controls back, and the controls that keep each other in step.

#include <QLineEdit>
#include <QTextEdit>

#include "comm/Connection.h"
#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "core/Colour.h"
#include "core/DisplayInfo.h"
#include "core/Hex.h"
#include "core/SettingsJson.h"
#include "core/TextPad.h"
#include "protocol/LcdSettings.h"
#include "ui/main/ColorPanel.h"
#include "ui/main/QtText.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/TfrmZoptraMain.h"
#include "ui_TfrmZoptraMain.h"

#ifdef ZOPTRA_HAVE_PICTURES
#include "ui/pictures/PictureTab.h"
#endif
#ifdef ZOPTRA_HAVE_TESTTAB
#include "ui/testtab/TestTab.h"
#endif

namespace zoptra {

namespace {

// Converts with the code page of a CodePages row; with no row selected (a number read that is
// in no table) the texts go through code page 437, the page of row 0.
int CodePageOfRow(int row) {
    if (row < 0 || row >= static_cast<int>(CodePages.size())) {
        return CodePages[0].CodePageName;
    }
    return CodePages[static_cast<std::size_t>(row)].CodePageName;
}

// A text box cannot show the lone NUL that decoding no bytes (or one zero byte) gives.
QString BoxText(const std::u16string& text) {
    return text == std::u16string(1, u'\0') ? QString() : Q(text);
}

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

    connect(f.cbb_SerialPort, &QComboBox::activated, this,
            [this] { CommPortName = ui_->cbb_SerialPort->currentText().toStdU16String(); });
    connect(f.cbb_SerialPort, &PortComboBox::aboutToShowPopup, this,
            &TfrmZoptraMain::cbb_SerialPortDropDown);

    connect(f.rg_Down_InterChar, &RadioGroup::itemIndexChanged, this,
            &TfrmZoptraMain::rg_Down_InterCharChange);
    connect(f.rg_Down_CodePage, &RadioGroup::itemIndexChanged, this,
            &TfrmZoptraMain::rg_Down_CodePageChange);
    connect(f.cbb_CodePage, &QComboBox::activated, this, &TfrmZoptraMain::cbb_CodePageChange);

    connect(f.edt_line1, &QLineEdit::textChanged, this,
            [this](const QString& text) { ui_->lbl_mess1_count->setNum(int(text.size())); });
    connect(f.edt_line2, &QLineEdit::textChanged, this,
            [this](const QString& text) { ui_->lbl_mess2_count->setNum(int(text.size())); });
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
#ifdef ZOPTRA_HAVE_TESTTAB
    testTab_->SelectCodePageRow(row);
#endif
}

void TfrmZoptraMain::cbb_CodePageChange(int row) {
    ui_->rg_Down_CodePage->SetItemIndex(row);
    rg_Down_CodePageChange(row);
    DecodeLineFromHex(1);
    DecodeLineFromHex(2);
}

// --- welcome lines and main text ---------------------------------------------------------

void TfrmZoptraMain::ShowLineHex(int line) {
    QLineEdit* box = line == 1 ? ui_->edt_line1 : ui_->edt_line2;
    QTextEdit* memo = line == 1 ? ui_->mmo_line1_hex : ui_->mmo_line2_hex;
    const Result<std::string> bytes = WideToCodePage(Text(box), WelcomeCodePage());
    if (bytes) {
        memo->setPlainText(QString::fromLatin1(Hex(*bytes)));
    }
}

void TfrmZoptraMain::DecodeLineFromHex(int line) {
    QLineEdit* box = line == 1 ? ui_->edt_line1 : ui_->edt_line2;
    QTextEdit* memo = line == 1 ? ui_->mmo_line1_hex : ui_->mmo_line2_hex;
    const std::string bytes = HexTextToBytes(memo->toPlainText().toStdString());
    const Result<std::u16string> text = CodePageToWide(bytes, WelcomeCodePage());
    if (text) {
        box->setText(BoxText(*text));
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
    const TDisplayInfo info = *info_;
    // 1. to 5.
    f.cbb_down_BaudRate->setCurrentIndex(IndexOfBaudRateNo(info.Baud_Rate));
    f.chk_Scroll1->setChecked((info.temp2 & kTemp2Line1NoScroll) == 0);
    f.chk_Scroll2->setChecked((info.temp2 & kTemp2Line2NoScroll) == 0);
    f.rg_Down_InterChar->SetItemIndex(IndexOfInterCharNo(info.Char_No));
    f.rg_Down_CodePage->SetItemIndex(IndexOfCodePageNoNew(info.Expand_Char_No));
    rg_Down_CodePageChange(f.rg_Down_CodePage->ItemIndex());
    f.cbb_down_CommandMode->setCurrentIndex(IndexOfCommandNo(info.Comm_No));
    // 6. and 7.
    const int cp = SelectedCodePage();
    f.edt_line1->setText(BoxText(CodePageToWide(info.wel_mess1, cp).value_or(u"")));
    f.edt_line2->setText(BoxText(CodePageToWide(info.wel_mess2, cp).value_or(u"")));
    ShowLineHex(1);
    ShowLineHex(2);
    // 8.
    f.pnlColorTextText->SetColour(info.font_Foreground_color_888);
    f.pnlColorBgText->SetColour(info.font_Background_color_888);
    f.pnlColorTextFooter->SetColour(info.bm_font_rgb_888);
    f.pnlColorBgFooter->SetColour(info.bm_back_rgb_888);
    f.pnlColorTextHeader->SetColour(info.tp_font_rgb_888);
    f.pnlColorBgHeader->SetColour(info.tp_back_rgb_888);
    // 9.
    f.rg_brightness->SetItemIndex(info.back_light_set - 1);
    // 10. and 14.
#ifdef ZOPTRA_HAVE_PICTURES
    pictureTab_->ApplyPlaySettings(info.pic_reg, info.into_lun_bo, info.lun_time);
#endif
    // 11.
    ShowMainTextLines(info.line_mode == 2 ? 2 : 1);
    (info.line_mode == 2 ? f.rbtnTextLine4 : f.rbtnTextLine2)->setChecked(true);
    // 12.
    (info.tp_mode == kTitleShowsPicture ? f.rbtnHeaderPicture : f.rbtnHeaderText)->setChecked(true);
    // 13.
    const int mainCp = MainTextCodePage();
    QLineEdit* boxes[] = {f.edtMianText1, f.edtMianText2, f.edtMianText3, f.edtMianText4};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t from = k * kMainTextLineWidth;
        const std::string part = from < info.main_str.size()
                                     ? info.main_str.substr(from, kMainTextLineWidth)
                                     : std::string();
        boxes[k]->setText(part.empty() ? QString()
                                       : BoxText(CodePageToWide(part, mainCp).value_or(u"")));
    }
}

void TfrmZoptraMain::GatherSettings() {
    ::Ui::TfrmZoptraMain& f = *ui_;
    TDisplayInfo& info = *info_;
    // 1. to 3.
    info.temp1 = 0;
    const int baudRow = f.cbb_down_BaudRate->currentIndex();
    info.Baud_Rate = baudRow < 0 ? 255 : static_cast<std::uint8_t>(baudRow);
    std::uint8_t temp2 = info.temp2;
    temp2 = f.chk_Scroll1->isChecked() ? temp2 & ~kTemp2Line1NoScroll : temp2 | kTemp2Line1NoScroll;
    temp2 = f.chk_Scroll2->isChecked() ? temp2 & ~kTemp2Line2NoScroll : temp2 | kTemp2Line2NoScroll;
    temp2 = static_cast<std::uint8_t>((temp2 | kTemp2SetOnGather) & ~kTemp2ClearOnGather);
    info.temp2 = temp2;
    // 4. to 6.: a selector without a row keeps the number that was read.
    if (const int row = f.rg_Down_InterChar->ItemIndex(); row >= 0) {
        info.Char_No =
            static_cast<std::uint8_t>(InterChars[static_cast<std::size_t>(row)].InterCharNo);
    }
    if (const int row = f.rg_Down_CodePage->ItemIndex(); row >= 0) {
        info.Expand_Char_No =
            static_cast<std::uint8_t>(CodePages[static_cast<std::size_t>(row)].CodePageNoNew);
    }
    if (const int row = f.cbb_down_CommandMode->currentIndex(); row >= 0) {
        info.Comm_No =
            static_cast<std::uint8_t>(CommandModes[static_cast<std::size_t>(row)].CommandNo);
    }
    // 7. and 8.
    f.edt_line1->setText(Q(PadUnicodeText(Text(f.edt_line1), kWelcomeLine1Width)));
    f.edt_line2->setText(Q(PadUnicodeText(Text(f.edt_line2), kWelcomeLine2Width)));
    const int cp = WelcomeCodePage();
    info.wel_mess1 = WideToCodePage(Text(f.edt_line1), cp).value_or(info.wel_mess1);
    info.wel_mess2 = WideToCodePage(Text(f.edt_line2), cp).value_or(info.wel_mess2);
    // 9.
    info.font_Foreground_color_888 = f.pnlColorTextText->Colour();
    info.font_Background_color_888 = f.pnlColorBgText->Colour();
    info.font_Foreground_color_565 = Rgb888To565(info.font_Foreground_color_888);
    info.font_Background_color_565 = Rgb888To565(info.font_Background_color_888);
    // 10.
    const int brightnessRow = f.rg_brightness->ItemIndex();
    if (brightnessRow < 0) {
        info.back_light_set = 0;
    } else {
        info.back_light_set = static_cast<std::uint8_t>(brightnessRow + 1);
        info.back_light = static_cast<std::uint8_t>(BackLightOfBrightnessRow(brightnessRow));
    }
    // 11.
#ifdef ZOPTRA_HAVE_PICTURES
    info.pic_reg = pictureTab_->PicReg();
#endif
    // 12.
    if (f.rbtnTextLine2->isChecked()) {
        info.line_mode = 1;
        ShowMainTextLines(1);
    } else if (f.rbtnTextLine4->isChecked()) {
        info.line_mode = 2;
        ShowMainTextLines(2);
    }
    // 13.
    info.bm_back_rgb_888 = f.pnlColorBgFooter->Colour();
    info.bm_back_rgb_565 = Rgb888To565(info.bm_back_rgb_888);
    info.bm_font_rgb_888 = f.pnlColorTextFooter->Colour();
    info.bm_font_rgb_565 = Rgb888To565(info.bm_font_rgb_888);
    info.tp_back_rgb_888 = f.pnlColorBgHeader->Colour();
    info.tp_back_rgb_565 = Rgb888To565(info.tp_back_rgb_888);
    info.tp_font_rgb_888 = f.pnlColorTextHeader->Colour();
    info.tp_font_rgb_565 = Rgb888To565(info.tp_font_rgb_888);
    // 14.
    if (f.rbtnHeaderText->isChecked()) {
        info.tp_mode = kTitleShowsText;
    } else if (f.rbtnHeaderPicture->isChecked()) {
        info.tp_mode = kTitleShowsPicture;
    }
    // 15. and 16.
    std::u16string joined;
    for (QLineEdit* box : {f.edtMianText1, f.edtMianText2, f.edtMianText3, f.edtMianText4}) {
        box->setText(Q(PadUnicodeText(Text(box), kMainTextLineWidth)));
        joined += Text(box);
    }
    info.main_str = WideToCodePage(joined, MainTextCodePage()).value_or(info.main_str);
    // 17.
#ifdef ZOPTRA_HAVE_PICTURES
    info.into_lun_bo = static_cast<std::uint8_t>(pictureTab_->StandbySeconds());
    info.lun_time = static_cast<std::uint8_t>(pictureTab_->PlayIntervalSeconds());
#endif
}

}  // namespace zoptra
