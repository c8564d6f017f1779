// The progress display of the status bar, driven by the transfer engine.

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "ui/main/QtText.h"
#include "ui/main/TfrmZoptraMain.h"
#include "ui_TfrmZoptraMain.h"

#ifdef ZOPTRA_HAVE_PICTURES
#include "ui/pictures/PictureTab.h"
#endif
#ifdef ZOPTRA_HAVE_SERVICETAB
#include "ui/servicetab/ServiceTab.h"
#endif
#include <QTextEdit>

namespace zoptra {

namespace {

bool IsPictureItem(int itemPos) {
    return itemPos >= 77 && itemPos <= 90;
}

}  // namespace

void TfrmZoptraMain::BeginProgress(const std::u16string& stepText, int maximum, int kind) {
    panelStep_->setText(Q(stepText));
    panelData_->clear();
    panelSeconds_->clear();
    fwait_ = 0;
    tmr1_.start();
    cxProgressBar1_->setMaximum(maximum);
    cxProgressBar1_->setValue(0);
    cxProgressBar1_->setVisible(true);
    if (kind == 1) {
#ifdef ZOPTRA_HAVE_SERVICETAB
        serviceTab_->ClearLog();
#else
        fallbackLog_->clear();
#endif
    }
#ifdef ZOPTRA_HAVE_PICTURES
    if (kind == 2) {
        pictureTab_->SetSlotProgressMax(maximum);
        pictureTab_->SetSlotProgress(0);
    }
#endif
    ui_->StatusBar1->repaint();
}

void TfrmZoptraMain::EndProgress() {
    tmr1_.stop();
    panelStep_->clear();
    panelData_->clear();
    panelSeconds_->clear();
    cxProgressBar1_->setValue(0);
    cxProgressBar1_->setVisible(false);
#ifdef ZOPTRA_HAVE_PICTURES
    if (pictureTab_) {
        pictureTab_->SetSlotProgress(0);
        pictureTab_->HideSlotProgress();
    }
#endif
    ui_->StatusBar1->repaint();
}

void TfrmZoptraMain::StepProgress(int position, int itemPos) {
    cxProgressBar1_->setValue(position);
#ifdef ZOPTRA_HAVE_PICTURES
    if (IsPictureItem(itemPos)) {
        pictureTab_->SetSlotProgress(position);
    }
#endif
    (void)itemPos;
    ui_->StatusBar1->repaint();
}

void TfrmZoptraMain::ShowItemProgress(const std::u16string& stepText,
                                      const std::u16string& dataText, int itemPos) {
    panelStep_->setText(Q(stepText));
    panelData_->setText(Q(dataText));
#ifdef ZOPTRA_HAVE_PICTURES
    if (IsPictureItem(itemPos)) {
        pictureTab_->ShowSlotProgress(itemPos - 4);
    }
#endif
    (void)itemPos;
    repaint();
}

void TfrmZoptraMain::SetProgressMax(int maximum, int itemPos) {
    cxProgressBar1_->setMaximum(maximum);
#ifdef ZOPTRA_HAVE_PICTURES
    if (IsPictureItem(itemPos)) {
        pictureTab_->SetSlotProgressMax(maximum);
    }
#endif
    (void)itemPos;
    ui_->StatusBar1->repaint();
}

void TfrmZoptraMain::StopProgressClock() {
    tmr1_.stop();
}

void TfrmZoptraMain::tmr1Timer() {
    ++fwait_;
    panelSeconds_->setText(QStringLiteral("%1s").arg(fwait_));
}

}  // namespace zoptra
