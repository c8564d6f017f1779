#include "ui/pictures/PictureTab.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "resources/BuiltinResources.h"
#include "resources/SlotSizes.h"
#include "ui/tabs/TabCommands.h"
#include "ui/tabs/TabContext.h"
#include "ui_PictureTab.h"

namespace zoptra {

namespace {

constexpr int kFirstShowTag = 76;
constexpr int kLastShowTag = 85;

bool IsSlotTag(int tag) {
    return tag >= kFirstSlotTag && tag <= kLastSlotTag;
}
bool IsShowTag(int tag) {
    return tag >= kFirstShowTag && tag <= kLastShowTag;
}
int IndexOf(int tag) {
    return tag - kFirstSlotTag;
}

// The pair of "-" / "+" buttons of a slot, as on the form.
std::pair<int, int> ButtonsOfSlot(int tag) {
    switch (tag) {
        case 73:
            return {21, 22};
        case 74:
            return {23, 24};
        case 75:
            return {25, 26};
        case 86:
            return {27, 28};
        default:
            return {2 * (tag - kFirstShowTag) + 1, 2 * (tag - kFirstShowTag) + 2};
    }
}

}  // namespace

PictureTab::PictureTab(TabContext& context, TabCommands& commands, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::PictureTab>()),
      context_(context),
      commands_(commands) {
    ui_->setupUi(this);
    WireSlots();
    for (int tag = kFirstSlotTag; tag <= kLastSlotTag; ++tag) {
        LoadPlaceholder(tag);
    }
    SetGuestSlotVisible(false);
}

PictureTab::~PictureTab() = default;

void PictureTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui_->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}

void PictureTab::WireSlots() {
    for (int tag = kFirstSlotTag; tag <= kLastSlotTag; ++tag) {
        const auto [minus, plus] = ButtonsOfSlot(tag);
        auto* minusButton = findChild<QPushButton*>(QStringLiteral("Button%1").arg(minus));
        auto* plusButton = findChild<QPushButton*>(QStringLiteral("Button%1").arg(plus));
        connect(minusButton, &QPushButton::clicked, this, &PictureTab::Button21Click);
        connect(plusButton, &QPushButton::clicked, this, &PictureTab::Button22Click);
        if (IsShowTag(tag)) {
            connect(Box(tag), &QCheckBox::toggled, this, &PictureTab::CheckBox76Click);
            Image(tag)->installEventFilter(this);
            Image(tag)->setCursor(Qt::PointingHandCursor);
        }
    }
    connect(ui_->chkSelectALL, &QCheckBox::toggled, this, &PictureTab::chkSelectALLClick);
    connect(ui_->btn_SetToPlay, &QPushButton::clicked, this, &PictureTab::btn_SetToPlayClick);
    connect(ui_->btn_DownloadPictrue, &QPushButton::clicked, this,
            &PictureTab::btn_DownloadPictrueClick);
}

QLabel* PictureTab::Image(int tag) const {
    return findChild<QLabel*>(QStringLiteral("cxImage%1").arg(tag));
}

QCheckBox* PictureTab::Box(int tag) const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(tag));
}

int PictureTab::TagOf(const QObject* sender) {
    return sender == nullptr ? 0 : sender->property("tag").toInt();
}

void PictureTab::ShowInSlot(int tag, const QImage& picture) {
    QLabel* image = Image(tag);
    if (picture.isNull()) {
        image->setPixmap(QPixmap());
        return;
    }
    image->setPixmap(QPixmap::fromImage(picture.scaled(
        image->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void PictureTab::LoadPlaceholder(int tag) {
    QImage placeholder;
    const auto bytes = BuiltinResourceBytes("IMG" + std::to_string(tag));
    if (bytes) {
        placeholder.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                                 static_cast<int>(bytes->size()), "JPEG");
    }
    ShowInSlot(tag, placeholder);
}

void PictureTab::SetGuestSlotVisible(bool visible) {
    for (const char* name : {"cxImage86", "CheckBox86", "Button27", "Button28"}) {
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(visible);
    }
}

bool PictureTab::IsSlotChecked(int tag) const {
    return IsSlotTag(tag) && Box(tag)->isChecked();
}

void PictureTab::SetSlotChecked(int tag, bool checked) {
    if (IsSlotTag(tag)) {
        Box(tag)->setChecked(checked);
    }
}

bool PictureTab::SlotHoldsPicture(int tag) const {
    return IsSlotTag(tag) && !pictures_[IndexOf(tag)].isNull();
}

QImage PictureTab::SlotPicture(int tag) const {
    return IsSlotTag(tag) ? pictures_[IndexOf(tag)] : QImage();
}

bool PictureTab::IsSlotChanged(int tag) const {
    return IsSlotTag(tag) && picList_[IndexOf(tag)];
}

QRect PictureTab::ThumbnailGeometry(int tag) const {
    if (!IsSlotTag(tag)) {
        return {};
    }
    const QLabel* image = Image(tag);
    return QRect(image->mapTo(this, QPoint(0, 0)), image->size());
}

std::vector<int> PictureTab::CollectDownloadSlots() {
    std::vector<int> marked;
    for (int tag = kFirstSlotTag; tag <= kLastSlotTag; ++tag) {
        if (!IsSlotChecked(tag) || !SlotHoldsPicture(tag)) {
            continue;
        }
        if (picList_[IndexOf(tag)]) {
            marked.push_back(tag);
        } else {
            SetSlotChecked(tag, false);
        }
    }
    return marked;
}

std::uint16_t PictureTab::PicReg() const {
    std::uint16_t mask = 0;
    for (int tag = kFirstShowTag; tag <= kLastShowTag; ++tag) {
        if (Box(tag)->isChecked()) {
            mask = static_cast<std::uint16_t>(mask | (1u << (tag - kFirstShowTag)));
        }
    }
    return mask;
}

int PictureTab::StandbySeconds() const {
    return ui_->edt_StandbyTime->value();
}

int PictureTab::PlayIntervalSeconds() const {
    return ui_->edt_PlayInterval->value();
}

void PictureTab::ApplyPlaySettings(std::uint16_t picReg, int standbySeconds,
                                   int playIntervalSeconds) {
    ui_->edt_StandbyTime->setValue(standbySeconds);
    ui_->edt_PlayInterval->setValue(playIntervalSeconds);
    for (int tag = kFirstShowTag; tag <= kLastShowTag; ++tag) {
        Box(tag)->setChecked((picReg >> (tag - kFirstShowTag)) & 1u);
    }
    CheckBox76Click();
}

QProgressBar* PictureTab::SlotProgressBar() const {
    return ui_->cxProgressBar2;
}

void PictureTab::ShowSlotProgress(int tag) {
    if (!IsSlotTag(tag)) {
        return;
    }
    ui_->cxProgressBar2->setGeometry(Image(tag)->geometry());
    ui_->cxProgressBar2->raise();
    ui_->cxProgressBar2->show();
}

void PictureTab::SetSlotProgressMax(int maximum) {
    ui_->cxProgressBar2->setMaximum(maximum);
}

void PictureTab::SetSlotProgress(int position) {
    ui_->cxProgressBar2->setValue(position);
    if (position >= ui_->cxProgressBar2->maximum()) {
        ui_->cxProgressBar2->hide();
    }
}

void PictureTab::HideSlotProgress() {
    ui_->cxProgressBar2->setValue(0);
    ui_->cxProgressBar2->hide();
}

void PictureTab::Button22Click() {
    const int tag = TagOf(sender());
    const SlotSize slot = SlotPictureSize(tag, context_.ModelRow());
    if (!slot.Offered()) {
        return;
    }
    const QSize size(slot.width, slot.height);
    QImage bitmap(size, QImage::Format_RGB888);
    bitmap.fill(Qt::white);
    if (!context_.ShowImageConvert(tag, bitmap)) {
        return;
    }
    // The dialog promises the slot size; anything else would be sent with the wrong geometry.
    if (bitmap.size() != size) {
        context_.ShowMsg(QStringLiteral("The picture is not %1*%2: the slot is left as it was.")
                             .arg(size.width())
                             .arg(size.height()),
                         MsgIcon::Error);
        return;
    }
    pictures_[IndexOf(tag)] = bitmap.convertToFormat(QImage::Format_RGB888);
    ShowInSlot(tag, pictures_[IndexOf(tag)]);
    picList_[IndexOf(tag)] = true;
    Box(tag)->setChecked(true);
}

void PictureTab::Button21Click() {
    const int tag = TagOf(sender());
    if (!IsSlotTag(tag)) {
        return;
    }
    RestorePlaceholder(tag);
}

void PictureTab::RestorePlaceholder(int tag) {
    pictures_[IndexOf(tag)] = QImage();
    ShowInSlot(tag, QImage());
    Box(tag)->setChecked(false);
    picList_[IndexOf(tag)] = false;
    LoadPlaceholder(tag);
}

std::vector<PictureTab::ClearedSlot> PictureTab::ClearSlotsNotFitting(int modelRow) {
    std::vector<ClearedSlot> cleared;
    for (int tag = kFirstSlotTag; tag <= kLastSlotTag; ++tag) {
        const QImage& picture = pictures_[IndexOf(tag)];
        const SlotSize slot = SlotPictureSize(tag, modelRow);
        if (picture.isNull() || picture.size() == QSize(slot.width, slot.height)) {
            continue;
        }
        cleared.push_back({tag, picture.size(), QSize(slot.width, slot.height)});
        RestorePlaceholder(tag);
    }
    return cleared;
}

void PictureTab::CheckBox76Click() {
    int count = 0;
    for (int tag = kFirstShowTag; tag <= kLastShowTag; ++tag) {
        count += Box(tag)->isChecked() ? 1 : 0;
    }
    ui_->lbl_selected_nums->setText(QString::number(count));
}

void PictureTab::chkSelectALLClick() {
    const bool all = ui_->chkSelectALL->isChecked();
    for (QCheckBox* box : ui_->grpPicManagement->findChildren<QCheckBox*>()) {
        box->setChecked(all);
    }
}

bool PictureTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const int tag = TagOf(watched);
        if (IsShowTag(tag)) {
            if (showClicks_) {
                cxImage76Click(tag);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PictureTab::cxImage76Click(int tag) {
    context_.RunCommands([this, tag] { return commands_.ShowPicture(tag - 75); },
                         [this](const CommandResult& result) {
                             if (!result.ok) {
                                 context_.ShowMsg(result.errText, MsgIcon::Error);
                             }
                         });
}

void PictureTab::btn_SetToPlayClick() {
    context_.GatherSettings();
    const int selection = PicReg();
    const int standby = StandbySeconds();
    const int interval = PlayIntervalSeconds();
    context_.RunCommands(
        [this, selection, standby, interval] {
            CommandResult result = commands_.SetPlaySelection(selection);
            if (result.ok) {
                result = commands_.SetStandbySeconds(standby);
            }
            if (result.ok) {
                result = commands_.SetIntervalSeconds(interval);
            }
            return result;
        },
        [this](const CommandResult& result) {
            if (result.ok) {
                context_.ShowMsg(QStringLiteral("Done!"), MsgIcon::Information);
            } else {
                context_.ShowMsg(result.errText, MsgIcon::Error);
            }
        });
}

void PictureTab::btn_DownloadPictrueClick() {
    context_.GatherSettings();
    const std::vector<int> marked = CollectDownloadSlots();
    if (!marked.empty()) {
        context_.StartPictureJob(marked);
    }
}

}  // namespace zoptra
