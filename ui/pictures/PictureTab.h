#pragma once
// The tab "Picture Management": fourteen picture slots (tags 73 to 86), the show selection and
// the play settings. The window embeds it; the picture job of the engine reads the slots through
// the slot accessors below and lays the slot progress bar over the thumbnail being sent.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>
#include <QRect>
#include <QWidget>

#include "resources/DownloadPositions.h"

class QCheckBox;
class QLabel;
class QProgressBar;

namespace Ui {
class PictureTab;
}

namespace zoptra {

class TabContext;
class TabCommands;

inline constexpr int kFirstSlotTag = kFirstSlot;
inline constexpr int kLastSlotTag = kLastSlot;

class PictureTab : public QWidget {
    Q_OBJECT

  public:
    PictureTab(TabContext& context, TabCommands& commands, QWidget* parent = nullptr);
    ~PictureTab() override;

    // Slot 86 and its controls are shown only for model rows 3, 5 and 6.
    void SetGuestSlotVisible(bool visible);

    // Slot accessors (tag 73 to 86; other tags give false / a null picture).
    bool IsSlotChecked(int tag) const;
    void SetSlotChecked(int tag, bool checked);
    bool SlotHoldsPicture(int tag) const;  // a converted picture, not the placeholder
    QImage SlotPicture(int tag) const;     // null while the slot holds its placeholder
    bool IsSlotChanged(int tag) const;     // the slot's PicList entry
    const std::array<bool, kSlotCount>& PicList() const { return picList_; }
    QRect ThumbnailGeometry(int tag) const;  // in this widget's coordinates

    // The slots of the picture job (download position PosOfSlot(tag)): ticked slots holding a
    // converted picture whose PicList entry is set. A ticked converted slot without the entry
    // is unticked; a ticked placeholder stays ticked and is not sent.
    std::vector<int> CollectDownloadSlots();

    // A slot picture made at another model's slot size. Connecting to a model clears every slot
    // whose picture is not that model's size (as "-" does) and hands back what was cleared.
    struct ClearedSlot {
        int tag;
        QSize picture;
        QSize slot;  // empty where the model has no such slot
    };
    std::vector<ClearedSlot> ClearSlotsNotFitting(int modelRow);

    // While a job runs the thumbnails keep their colours but a click shows nothing.
    void SetShowClicksEnabled(bool enabled) { showClicks_ = enabled; }

    // Show selection and play settings.
    std::uint16_t PicReg() const;
    int StandbySeconds() const;
    int PlayIntervalSeconds() const;
    void ApplyPlaySettings(std::uint16_t picReg, int standbySeconds, int playIntervalSeconds);

    // The slot progress bar cxProgressBar2, laid over a thumbnail while it is sent.
    QProgressBar* SlotProgressBar() const;
    void ShowSlotProgress(int tag);
    void SetSlotProgressMax(int maximum);
    void SetSlotProgress(int position);  // hides the bar once it reaches its maximum
    void HideSlotProgress();

  private slots:
    void Button22Click();  // every "+"
    void Button21Click();  // every "-"
    void CheckBox76Click();
    void chkSelectALLClick();
    void btn_SetToPlayClick();
    void btn_DownloadPictrueClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;  // captions follow the installed translator

  private:
    void RestorePlaceholder(int tag);
    bool showClicks_ = true;
    void WireSlots();
    void LoadPlaceholder(int tag);
    void cxImage76Click(int tag);
    void ShowInSlot(int tag, const QImage& picture);
    QLabel* Image(int tag) const;
    QCheckBox* Box(int tag) const;
    static int TagOf(const QObject* sender);

    std::unique_ptr<::Ui::PictureTab> ui_;
    TabContext& context_;
    TabCommands& commands_;
    std::array<bool, kSlotCount> picList_{};
    std::array<QImage, kSlotCount> pictures_;  // null: placeholder
};

}  // namespace zoptra
