// The progress display of the status bar, driven by the transfer engine.
//
// The elapsed seconds: tmr1 adds one each second while the event loop runs (the queue jobs).
// "All Download" runs inside its click and holds the event loop, so tmr1 cannot tick; every
// progress operation therefore also brings the count up to the whole seconds measured on the
// clock since BeginProgress, and the next tick is moved to the next whole second so that the
// tick it held back does not count the same second twice.
//
// Painting: progress comes once per block, thousands of times a second on a fast line, and
// painting each step cost far more than the transfer. While a progress display runs, the status
// bar and the slot bar therefore take their new values at once but do not paint them (updates
// off; Qt's backing store still shows what was painted last when the window is uncovered); they
// are painted at most every kPaintInterval (about 30 times a second): by progressPaint_ once the
// event loop runs, or by the next call after the interval while the loop is held. The start and
// the end of a progress display are painted at once.

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>
#include <chrono>

#include "core/Clock.h"
#include "resources/DownloadPositions.h"
#include "ui/main/QtText.h"
#include "ui/main/TfrmZoptraMain.h"
#include "ui/pictures/PictureTab.h"
#include "ui/servicetab/ServiceTab.h"
#include "ui_TfrmZoptraMain.h"

namespace zoptra {

namespace {

constexpr std::chrono::milliseconds kSecond(1000);
constexpr std::chrono::milliseconds kPaintInterval(33);

}  // namespace

void TfrmZoptraMain::BeginProgress(const std::u16string& stepText, int maximum, ProgressKind kind) {
    panelStep_->setText(Q(stepText));
    panelData_->clear();
    panelSeconds_->clear();
    fwait_ = 0;
    progressStart_ = ActiveClock().Now();
    tmr1_.start(kSecond);
    cxProgressBar1_->setMaximum(maximum);
    cxProgressBar1_->setValue(0);
    cxProgressBar1_->setVisible(true);
    if (kind == ProgressKind::Items) {
        serviceTab_->ClearLog();
    }
    if (kind == ProgressKind::Pictures) {
        pictureTab_->SetSlotProgressMax(maximum);
        pictureTab_->SetSlotProgress(0);
    }
    PaintProgressNow();
}

void TfrmZoptraMain::EndProgress() {
    tmr1_.stop();
    panelStep_->clear();
    panelData_->clear();
    panelSeconds_->clear();
    cxProgressBar1_->setValue(0);
    cxProgressBar1_->setVisible(false);
    if (pictureTab_) {
        pictureTab_->SetSlotProgress(0);
        pictureTab_->HideSlotProgress();
    }
    PaintProgressNow();
}

void TfrmZoptraMain::StepProgress(int position, int itemPos) {
    CatchUpSeconds();
    cxProgressBar1_->setValue(position);
    if (IsPicturePos(itemPos)) {
        pictureTab_->SetSlotProgress(position);
    }
    PaintProgressSoon();
}

void TfrmZoptraMain::ShowItemProgress(const std::u16string& stepText,
                                      const std::u16string& dataText, int itemPos) {
    CatchUpSeconds();
    panelStep_->setText(Q(stepText));
    panelData_->setText(Q(dataText));
    if (IsPicturePos(itemPos)) {
        pictureTab_->ShowSlotProgress(SlotOfPos(itemPos));
    } else {
        pictureTab_->HideSlotProgress();  // the picture before this item is over
    }
    PaintProgressSoon();
}

void TfrmZoptraMain::SetProgressMax(int maximum, int itemPos) {
    CatchUpSeconds();
    cxProgressBar1_->setMaximum(maximum);
    if (IsPicturePos(itemPos)) {
        pictureTab_->SetSlotProgressMax(maximum);
    }
    PaintProgressSoon();
}

void TfrmZoptraMain::StopProgressClock() {
    tmr1_.stop();
    // The job is over and its final box follows. A picture whose size is a whole number of
    // 256-byte blocks ends one step below the bar's maximum (size div 256 + 1), so the bar
    // would still show its last step beside "Done!".
    pictureTab_->HideSlotProgress();
}

void TfrmZoptraMain::PaintProgressSoon() {
    const Clock::duration since = ActiveClock().Now() - lastProgressPaint_;
    if (since >= kPaintInterval) {
        PaintProgressNow();
    } else if (!progressPaint_.isActive()) {
        progressPaint_.start(std::chrono::ceil<std::chrono::milliseconds>(kPaintInterval - since));
    }
}

void TfrmZoptraMain::PaintProgressNow() {
    progressPaint_.stop();
    lastProgressPaint_ = ActiveClock().Now();
    QWidget* const painted[] = {ui_->StatusBar1, pictureTab_->SlotProgressBar()};
    for (QWidget* widget : painted) {
        widget->setUpdatesEnabled(true);
        if (widget->isVisible()) {
            widget->repaint();
        }
        // Between two paints the values change without painting.
        widget->setUpdatesEnabled(!cxProgressBar1_->isVisible());
    }
}

void TfrmZoptraMain::tmr1Timer() {
    ++fwait_;
    ShowSeconds();
    PaintProgressSoon();
    if (tmr1_.isActive() && tmr1_.interval() != kSecond.count()) {
        tmr1_.start(kSecond);
    }
}

void TfrmZoptraMain::CatchUpSeconds() {
    if (!tmr1_.isActive()) {
        return;
    }
    const Clock::duration elapsed = ActiveClock().Now() - progressStart_;
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    if (whole.count() <= fwait_) {
        return;
    }
    fwait_ = static_cast<int>(whole.count());
    ShowSeconds();
    const auto untilNext = std::chrono::ceil<std::chrono::milliseconds>(
        progressStart_ + whole + kSecond - ActiveClock().Now());
    tmr1_.start(std::max(untilNext, std::chrono::milliseconds(1)));
}

void TfrmZoptraMain::ShowSeconds() {
    panelSeconds_->setText(QStringLiteral("%1s").arg(fwait_));
}

}  // namespace zoptra
