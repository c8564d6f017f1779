#include "ui/servicetab/ServiceTab.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "protocol/LcdSettings.h"
#include "resources/DownloadItems.h"
#include "ui/tabs/TabCommands.h"
#include "ui/tabs/TabContext.h"
#include "ui_ServiceTab.h"

namespace zoptra {

namespace {

const QString kItemFileFilter = QStringLiteral(
    QT_TRANSLATE_NOOP("FileDialog", "Bin Files(*.bin)|*.bin|JPEG Image File (*.jpg)|*.jpg"));

QString FromLatin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ServiceTab::ServiceTab(TabContext& context, TabCommands& commands, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::ServiceTab>()),
      context_(context),
      commands_(commands) {
    ui_->setupUi(this);
    for (const TDownloadItem& item : DownloadItems) {
        ui_->cbbCharset->addItem(FromLatin1(item.Name).trimmed());
    }
    ui_->cbbCharset->setCurrentIndex(-1);
    connect(ui_->cbbCharset, &QComboBox::currentIndexChanged, this, &ServiceTab::cbbCharsetChange);
    connect(ui_->btn_CharacterSetSelectFile, &QPushButton::clicked, this,
            &ServiceTab::btn_CharacterSetSelectFileClick);
    connect(ui_->btn_CharacterSetDownSingle, &QPushButton::clicked, this,
            &ServiceTab::btn_CharacterSetDownSingleClick);
    connect(ui_->btn_CharacterSetDownAll, &QPushButton::clicked, this,
            &ServiceTab::btn_CharacterSetDownAllClick);
    connect(ui_->btn_Format, &QPushButton::clicked, this, &ServiceTab::btn_FormatClick);
    cbbCharsetChange(-1);
}

ServiceTab::~ServiceTab() = default;

void ServiceTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui_->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}

void ServiceTab::ShowLogOnRichEdit(const QString& text, bool isError) {
    if (isError) {
        ui_->redt_log->setTextColor(Qt::red);
    }
    ui_->redt_log->append(text);
    QScrollBar* bar = ui_->redt_log->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void ServiceTab::ClearLog() {
    ui_->redt_log->clear();
}

QString ServiceTab::LogText() const {
    return ui_->redt_log->toPlainText();
}

int ServiceTab::SelectedItemRow() const {
    return ui_->cbbCharset->currentIndex();
}

QString ServiceTab::ChosenFile() const {
    return ui_->pnlCharsetFilename->text();
}

void ServiceTab::cbbCharsetChange(int row) {
    const bool selected = row >= 0 && row < kDownloadItemCount;
    ui_->btn_CharacterSetSelectFile->setEnabled(selected);
    ui_->btn_CharacterSetDownSingle->setEnabled(selected && !ChosenFile().isEmpty());
    ui_->edt_addr->setText(selected ? FromLatin1(DownloadItems[row].FlashAddress) : QString());
    ui_->edt_filename->setText(selected ? FromLatin1(DownloadItems[row].FileName) : QString());
}

void ServiceTab::btn_CharacterSetSelectFileClick() {
    const QString fileName = context_.ChooseOpenFile(kItemFileFilter);
    ui_->pnlCharsetFilename->setText(fileName);
    ui_->btn_CharacterSetDownSingle->setEnabled(!fileName.isEmpty() && SelectedItemRow() >= 0);
}

void ServiceTab::btn_CharacterSetDownSingleClick() {
    const int row = SelectedItemRow();
    if (row < 0 || row >= kDownloadItemCount) {
        return;
    }
    context_.StartSingleItemJob(row, ChosenFile());
}

void ServiceTab::btn_CharacterSetDownAllClick() {
    context_.StartFontJob();
}

void ServiceTab::btn_FormatClick() {
    const QString question =
        QString::fromUtf16(kFormatQuestion.data(), static_cast<qsizetype>(kFormatQuestion.size()));
    if (context_.ShowMsg(question, MsgIcon::Question) != MsgAnswer::Yes) {
        return;
    }
    // Nothing is shown afterwards, whatever the result.
    context_.RunCommands([this] { return commands_.FormatStorage(); }, [](const CommandResult&) {});
}

}  // namespace zoptra
