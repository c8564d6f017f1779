#include "ui/testtab/TestTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "core/CodePageCoverage.h"
#include "core/SystemLanguage.h"
#include "core/TextPad.h"
#include "protocol/DisplayModels.h"
#include "protocol/LcdQrPicture.h"
#include "ui/tabs/CoverageTexts.h"
#include "ui/tabs/TabCommands.h"
#include "ui/tabs/TabContext.h"
#include "ui_TestTab.h"

namespace zoptra {

namespace {

constexpr int kTestTextWidth = 20;

const QString kPictureFilter = QStringLiteral(QT_TRANSLATE_NOOP(
    "FileDialog",
    "All (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp|Portable Network Graphics "
    "(*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps "
    "(*.bmp)|*.bmp"));

bool DisplayDrawsQr(int modelRow) {
    return ModelDrawsQrOverPicture(modelRow);
}

bool QrGoesAsPicture(int modelRow) {
    return modelRow >= 0 && modelRow < kDisplayModelCount && !ModelDrawsQrOverPicture(modelRow);
}

std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QString FromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TestTab::TestTab(TabContext& context, TabCommands& commands, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TestTab>()),
      context_(context),
      commands_(commands) {
    ui_->setupUi(this);
    for (const TCodePages& row : CodePages) {
        ui_->cbb_codepage_test->addItem(FromU16(row.DisplayName).trimmed());
    }
    connect(ui_->btn_TextSend, &QPushButton::clicked, this, &TestTab::btn_TextSendClick);
    connect(ui_->btn_ClearDisplay, &QPushButton::clicked, this, &TestTab::btn_ClearDisplayClick);
    connect(ui_->btn_textText_center, &QPushButton::clicked, this,
            &TestTab::btn_textText_centerClick);
    connect(ui_->cbb_codepage_test, &QComboBox::activated, this, &TestTab::cbb_codepage_testClick);
    connect(ui_->btn_ShowQrCode, &QPushButton::clicked, this, &TestTab::btn_ShowQrCodeClick);
    connect(ui_->btn_ShowQrCodeAt, &QPushButton::clicked, this, &TestTab::btn_ShowQrCodeAtClick);
    connect(ui_->edt_Text, &QLineEdit::textChanged, this, &TestTab::edt_TextChange);
    connect(ui_->cbb_codepage_test, &QComboBox::currentIndexChanged, this,
            &TestTab::ShowTextCoverage);
    actButtonCreatExecute();
    SetQrOverPictureVisible(false);
    edt_TextChange(ui_->edt_Text->text());
}

TestTab::~TestTab() = default;

void TestTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui_->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}

void TestTab::actButtonCreatExecute() {
    const std::pair<QPushButton*, int> buttons[] = {
        {ui_->btn_203F, 101}, {ui_->btn_405F, 102}, {ui_->btn_607F, 103}, {ui_->btn_809F, 201},
        {ui_->btn_A0BF, 202}, {ui_->btn_C0DF, 203}, {ui_->btn_E0FF, 204},
    };
    for (const auto& [button, tag] : buttons) {
        button->setProperty("tag", tag);
        connect(button, &QPushButton::clicked, this, &TestTab::actCodePageTestExecute);
    }
}

void TestTab::SetQrOverPictureVisible(bool visible) {
    ui_->lbl_PicNo->setVisible(visible);
    ui_->edt_PicNo->setVisible(visible);
    ui_->btn_ShowQrCodeAt->setVisible(visible);
}

void TestTab::SelectCodePageRow(int row) {
    ui_->cbb_codepage_test->setCurrentIndex(row);
}

int TestTab::CodePageRow() const {
    return ui_->cbb_codepage_test->currentIndex();
}

void TestTab::ShowFailure(const QString& errText) {
    context_.ShowMsg(errText, MsgIcon::Error);
}

int TestTab::Alignment() const {
    if (ui_->rg_QrCodeAlign_Left->isChecked()) {
        return 1;
    }
    return ui_->rg_QrCodeAlign_Right->isChecked() ? 3 : 2;
}

void TestTab::btn_TextSendClick() {
    const int row = CodePageRow();
    if (row < 0 || row >= static_cast<int>(CodePages.size())) {
        return;
    }
    const auto bytes = WideToCodePage(ToU16(ui_->edt_Text->text()), CodePages[row].CodePageName);
    if (!bytes.ok()) {
        ShowFailure(FromU16(bytes.error()));
        return;
    }
    const bool at = ui_->chk_PositionAt->isChecked();
    const int textRow = ui_->edt_Row->value();
    const int column = ui_->edt_Column->value();
    Send([this, at, textRow, column, text = *bytes] {
        return at ? commands_.SendTextAt(textRow, column, text) : commands_.SendText(text);
    });
}

void TestTab::Send(std::function<CommandResult()> command) {
    context_.RunCommands(std::move(command), [this](const CommandResult& result) {
        if (!result.ok) {
            ShowFailure(result.errText);
        }
    });
}

void TestTab::btn_ClearDisplayClick() {
    Send([this] { return commands_.ClearDisplay(); });
}

void TestTab::btn_textText_centerClick() {
    ui_->edt_Text->setText(FromU16(CentreText(ToU16(ui_->edt_Text->text()), kTestTextWidth)));
}

void TestTab::cbb_codepage_testClick(int row) {
    context_.CodePageRowChosen(row);
}

void TestTab::actCodePageTestExecute() {
    const std::string bytes = CharacterRangeOfTag(sender()->property("tag").toInt());
    if (bytes.empty()) {
        return;
    }
    Send([this, bytes] { return commands_.SendRaw(bytes); });
}

void TestTab::btn_ShowQrCodeClick() {
    const int modelRow = context_.ModelRow();
    if (QrGoesAsPicture(modelRow)) {
        ShowQrPicture(Alignment());
        return;
    }
    if (!DisplayDrawsQr(modelRow)) {
        return;
    }
    const auto text =
        WideToCodePage(ToU16(ui_->edt_Text->text()), AnsiCodePageOfLanguage(context_.LanguageId()));
    if (!text.ok()) {
        ShowFailure(FromU16(text.error()));
        return;
    }
    Send([this, alignment = Alignment(), qr = *text] {
        return commands_.ShowQrCode(alignment, qr);
    });
}

// The display draws no QR codes: the operator's picture goes out through the QR picture flow
// (protocol/LcdQrPicture.h) on the tab's commands.
void TestTab::ShowQrPicture(int alignment) {
    const QString fileName = context_.ChooseOpenFile(kPictureFilter);
    if (fileName.isEmpty()) {
        return;
    }
    // A port that could not be opened shows nothing, as a flow that went out.
    Send([this, fileName, alignment] {
        const std::optional<int> code = commands_.ShowQrPictureFlow(fileName, alignment);
        if (code && *code != 0) {
            return CommandResult{false, FromU16(QrPictureErrorText(*code))};
        }
        return CommandResult{true, QStringLiteral("OK")};
    });
}

void TestTab::btn_ShowQrCodeAtClick() {
    if (!DisplayDrawsQr(context_.ModelRow())) {
        return;
    }
    const auto text =
        WideToCodePage(ToU16(ui_->edt_Text->text()), AnsiCodePageOfLanguage(context_.LanguageId()));
    if (!text.ok()) {
        ShowFailure(FromU16(text.error()));
        return;
    }
    Send([this, alignment = Alignment(), pictureNo = ui_->edt_PicNo->value(), qr = *text] {
        return commands_.ShowQrCodeAt(alignment, pictureNo, qr);
    });
}

void TestTab::ShowTextCoverage() {
    const std::u16string text = ToU16(ui_->edt_Text->text());
    const int row = CodePageRow();
    const std::u16string lost =
        row < 0 || row >= static_cast<int>(CodePages.size())
            ? std::u16string()
            : CharactersNotInCodePage(text, CodePages[static_cast<std::size_t>(row)].CodePageName)
                  .value_or(u"");
    const std::size_t count = lost.empty()
                                  ? 0
                                  : CountCharactersNotInCodePage(
                                        text, CodePages[static_cast<std::size_t>(row)].CodePageName)
                                        .value_or(0);
    ui_->lbl_text_coverage->setText(lost.empty() ? QString()
                                                 : CharactersBecomeQuestionMarks(count));
    ui_->lbl_text_coverage->setToolTip(lost.empty() ? QString() : LostCharactersTip(count, lost));
    const std::vector<int> rows = CodePageRowsHolding(text);
    ui_->cbb_codepage_test->setToolTip(
        rows.empty() ? QCoreApplication::translate("CoverageTexts",
                                                   "No code page of the list holds the whole text")
                     : QCoreApplication::translate("CoverageTexts", "The whole text fits in: %1")
                           .arg(CodePageRowList(rows)));
}

void TestTab::edt_TextChange(const QString& text) {
    // The box takes no more than the display's field: the counter says how full it is.
    ui_->lbl_text_count->setText(
        QStringLiteral("%1/%2").arg(text.size()).arg(ui_->edt_Text->maxLength()));
    ShowTextCoverage();
    if (text == QString::fromUtf16(kServiceCode)) {
        context_.RevealServiceTabs();
    }
}

}  // namespace zoptra
