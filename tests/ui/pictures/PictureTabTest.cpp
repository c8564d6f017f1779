#include "ui/pictures/PictureTab.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>

#include "tests/ui/tabs/TabFakes.h"

namespace zoptra {
namespace {

using testing::FakeContext;
using testing::RecordingCommands;

class PictureTabTest : public ::testing::Test {
  protected:
    FakeContext context;
    RecordingCommands commands;
    PictureTab tab{context, commands};

    template <class T>
    T* Find(const QString& name) {
        T* widget = tab.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    void Press(int button) { Find<QPushButton>(QStringLiteral("Button%1").arg(button))->click(); }
    QCheckBox* Box(int tag) { return Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(tag)); }
    void ClickImage(int tag) {
        QLabel* image = Find<QLabel>(QStringLiteral("cxImage%1").arg(tag));
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, image->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, image->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(image, &press);
        QApplication::sendEvent(image, &release);
    }
    QString Count() { return Find<QLabel>(QStringLiteral("lbl_selected_nums"))->text(); }
};

TEST_F(PictureTabTest, SlotsStartWithTheirPlaceholdersAndMinusBringsThemBack) {
    for (int tag = 73; tag <= 86; ++tag) {
        QLabel* image = Find<QLabel>(QStringLiteral("cxImage%1").arg(tag));
        EXPECT_FALSE(image->pixmap().isNull()) << "slot " << tag;
        EXPECT_FALSE(tab.SlotHoldsPicture(tag)) << "slot " << tag;
        EXPECT_TRUE(tab.SlotPicture(tag).isNull()) << "slot " << tag;
        EXPECT_FALSE(tab.IsSlotChanged(tag)) << "slot " << tag;
        EXPECT_FALSE(Box(tag)->isChecked()) << "slot " << tag;
    }
    QLabel* header = Find<QLabel>(QStringLiteral("cxImage75"));
    EXPECT_GT(header->pixmap().width(), 3 * header->pixmap().height());  // 274 x 80, kept

    const QImage placeholder = header->pixmap().toImage();
    Press(26);
    EXPECT_NE(header->pixmap().toImage(), placeholder);
    Press(25);
    EXPECT_EQ(header->pixmap().toImage(), placeholder);
}

TEST_F(PictureTabTest, PlusOpensTheDialogAtTheSlotSizeOfTheModel) {
    struct Case {
        int row, plusButton, tag;
        QSize size;
    };
    const Case cases[] = {
        {0, 24, 74, {120, 40}},  {2, 24, 74, {240, 80}}, {1, 26, 75, {360, 40}},
        {5, 28, 86, {800, 360}}, {0, 2, 76, {480, 272}}, {6, 20, 85, {800, 480}},
    };
    for (const Case& c : cases) {
        context.dialogCalls.clear();
        context.modelRow = c.row;
        Press(c.plusButton);
        ASSERT_EQ(context.dialogCalls.size(), 1u) << "row " << c.row << " tag " << c.tag;
        EXPECT_EQ(context.dialogCalls[0].first, c.tag);
        EXPECT_EQ(context.dialogCalls[0].second, c.size);
        EXPECT_EQ(tab.SlotPicture(c.tag).size(), c.size);
        EXPECT_TRUE(tab.IsSlotChanged(c.tag));
        EXPECT_TRUE(Box(c.tag)->isChecked());
    }
}

TEST_F(PictureTabTest, MinusRestoresOnlyItsOwnSlot) {
    Press(22);  // start logo
    Press(2);   // picture 1
    Press(10);  // picture 5
    ASSERT_TRUE(tab.IsSlotChanged(73) && tab.IsSlotChanged(76) && tab.IsSlotChanged(80));

    Press(9);  // "-" of picture 5

    EXPECT_FALSE(tab.IsSlotChanged(80));
    EXPECT_FALSE(tab.SlotHoldsPicture(80));
    EXPECT_FALSE(Box(80)->isChecked());
    for (int tag : {73, 76}) {
        EXPECT_TRUE(tab.IsSlotChanged(tag)) << tag;
        EXPECT_TRUE(tab.SlotHoldsPicture(tag)) << tag;
        EXPECT_TRUE(Box(tag)->isChecked()) << tag;
    }
    int changed = 0;
    for (bool entry : tab.PicList()) {
        changed += entry ? 1 : 0;
    }
    EXPECT_EQ(changed, 2);
}

TEST_F(PictureTabTest, DeclinedOrMisfitPictureLeavesTheSlot) {
    context.confirmPicture = false;
    Press(4);  // picture 2
    EXPECT_FALSE(tab.SlotHoldsPicture(77));
    EXPECT_FALSE(tab.IsSlotChanged(77));
    EXPECT_FALSE(Box(77)->isChecked());
    EXPECT_TRUE(context.messages.empty());

    context.confirmPicture = true;
    context.wrongSizePicture = QImage(640, 480, QImage::Format_RGB888);
    Press(4);
    EXPECT_FALSE(tab.SlotHoldsPicture(77));
    EXPECT_FALSE(tab.IsSlotChanged(77));
    ASSERT_EQ(context.messages.size(), 1u);
    EXPECT_EQ(context.messages[0].icon, MsgIcon::Error);
}

TEST_F(PictureTabTest, ShowSelectionMaskAndCount) {
    Box(76)->setChecked(true);
    Box(78)->setChecked(true);
    Box(85)->setChecked(true);
    EXPECT_EQ(tab.PicReg(), 0x0205);
    EXPECT_EQ(Count(), QStringLiteral("3"));

    Box(73)->setChecked(true);  // the start logo is no show picture
    Box(86)->setChecked(true);
    EXPECT_EQ(tab.PicReg(), 0x0205);
    EXPECT_EQ(Count(), QStringLiteral("3"));

    Find<QCheckBox>(QStringLiteral("chkSelectALL"))->setChecked(true);
    EXPECT_EQ(tab.PicReg(), 0x03FF);
    EXPECT_EQ(Count(), QStringLiteral("10"));
    EXPECT_TRUE(Box(86)->isChecked());  // hidden slot 86 included

    Find<QCheckBox>(QStringLiteral("chkSelectALL"))->setChecked(false);
    EXPECT_EQ(tab.PicReg(), 0);
    EXPECT_EQ(Count(), QStringLiteral("0"));
    EXPECT_FALSE(Box(73)->isChecked());
}

TEST_F(PictureTabTest, AppliedSettingsSetBoxesCountAndRanges) {
    tab.ApplyPlaySettings(0x0201, 0, 3);
    EXPECT_TRUE(Box(76)->isChecked());
    EXPECT_TRUE(Box(85)->isChecked());
    EXPECT_FALSE(Box(77)->isChecked());
    EXPECT_EQ(Count(), QStringLiteral("2"));
    EXPECT_EQ(tab.StandbySeconds(), 0);
    EXPECT_EQ(tab.PlayIntervalSeconds(), 3);

    struct Case {
        int standby, interval, wantStandby, wantInterval;
    };
    for (const Case& c : {Case{121, 0, 120, 1}, Case{-5, 11, 0, 10}, Case{120, 10, 120, 10}}) {
        tab.ApplyPlaySettings(0, c.standby, c.interval);
        EXPECT_EQ(tab.StandbySeconds(), c.wantStandby);
        EXPECT_EQ(tab.PlayIntervalSeconds(), c.wantInterval);
    }
}

TEST_F(PictureTabTest, ClickingShowPicturesSendsTheirNumbersOnly) {
    for (int tag : {73, 74, 75, 86}) {
        ClickImage(tag);
    }
    EXPECT_TRUE(commands.calls.empty());
    for (int tag = 76; tag <= 85; ++tag) {
        ClickImage(tag);
    }
    const std::vector<std::string> want = {
        "ShowPicture 1", "ShowPicture 2", "ShowPicture 3", "ShowPicture 4", "ShowPicture 5",
        "ShowPicture 6", "ShowPicture 7", "ShowPicture 8", "ShowPicture 9", "ShowPicture 10"};
    EXPECT_EQ(commands.calls, want);
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(PictureTabTest, FailedShowPictureShowsItsText) {
    commands.failAtCall = 0;
    commands.failText = QStringLiteral("Serial port disconnected !");
    ClickImage(77);
    ASSERT_EQ(context.messages.size(), 1u);
    EXPECT_EQ(context.messages[0].text, QStringLiteral("Serial port disconnected !"));
    EXPECT_EQ(context.messages[0].icon, MsgIcon::Error);
}

TEST_F(PictureTabTest, PlaySettingSendsSelectionStandbyIntervalThenDone) {
    tab.ApplyPlaySettings(0x0205, 0, 7);
    Find<QPushButton>(QStringLiteral("btn_SetToPlay"))->click();
    const std::vector<std::string> want = {"SetPlaySelection 517", "SetStandby 0", "SetInterval 7"};
    EXPECT_EQ(commands.calls, want);
    EXPECT_EQ(context.gatherCount, 1);
    ASSERT_EQ(context.messages.size(), 1u);
    EXPECT_EQ(context.messages[0].text, QStringLiteral("Done!"));
    EXPECT_EQ(context.messages[0].icon, MsgIcon::Information);
}

TEST_F(PictureTabTest, PlaySettingStopsAtTheFirstFailure) {
    for (int failing = 0; failing < 3; ++failing) {
        commands.calls.clear();
        context.messages.clear();
        commands.failAtCall = failing;
        Find<QPushButton>(QStringLiteral("btn_SetToPlay"))->click();
        EXPECT_EQ(static_cast<int>(commands.calls.size()), failing + 1);
        ASSERT_EQ(context.messages.size(), 1u);
        EXPECT_EQ(context.messages[0].text, commands.failText);
        EXPECT_EQ(context.messages[0].icon, MsgIcon::Error);
    }
}

TEST_F(PictureTabTest, DownloadTakesTickedChangedSlotsOnly) {
    context.modelRow = 5;
    tab.SetGuestSlotVisible(true);
    Press(2);                    // picture 1 -> slot 76, ticked
    Press(28);                   // guest picture -> slot 86, ticked
    Press(8);                    // picture 4 -> slot 79 ...
    Box(79)->setChecked(false);  // ... then unticked
    Box(74)->setChecked(true);   // ticked placeholder

    Find<QPushButton>(QStringLiteral("btn_DownloadPictrue"))->click();

    ASSERT_EQ(context.pictureJobs.size(), 1u);
    EXPECT_EQ(context.pictureJobs[0], (std::vector<int>{76, 86}));
    EXPECT_TRUE(Box(74)->isChecked());  // a ticked placeholder stays ticked
}

TEST_F(PictureTabTest, DownloadWithOnlyPlaceholdersDoesNothing) {
    Box(73)->setChecked(true);
    Box(80)->setChecked(true);
    Find<QPushButton>(QStringLiteral("btn_DownloadPictrue"))->click();
    EXPECT_TRUE(context.pictureJobs.empty());
    EXPECT_TRUE(context.messages.empty());
}

TEST_F(PictureTabTest, GuestSlotShownOnlyWhenAsked) {
    tab.show();
    for (const char* name : {"cxImage86", "CheckBox86", "Button27", "Button28"}) {
        EXPECT_FALSE(tab.findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;
    }
    tab.SetGuestSlotVisible(true);
    for (const char* name : {"cxImage86", "CheckBox86", "Button27", "Button28"}) {
        EXPECT_TRUE(tab.findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;
    }
}

TEST_F(PictureTabTest, SlotBoxesHaveNoCaptionAndNameTheirSlotInATip) {
    const std::vector<std::pair<int, QString>> names = {
        {73, "Logo"},  {74, "Head"},  {75, "Header picture"}, {76, "Pic 1"}, {77, "Pic 2"},
        {78, "Pic 3"}, {79, "Pic 4"}, {80, "Pic 5"},          {81, "Pic 6"}, {82, "Pic 7"},
        {83, "Pic 8"}, {84, "Pic 9"}, {85, "Pic 10"},         {86, "Guest"}};
    QStringList shownTexts;
    for (const QLabel* label : tab.findChildren<QLabel*>()) {
        shownTexts << label->text();
    }
    for (const QAbstractButton* button : tab.findChildren<QAbstractButton*>()) {
        shownTexts << button->text();
    }
    for (const auto& [tag, name] : names) {
        EXPECT_EQ(Box(tag)->text(), "") << tag;
        EXPECT_EQ(Box(tag)->toolTip(), name) << tag;
        EXPECT_EQ(Find<QLabel>(QStringLiteral("cxImage%1").arg(tag))->toolTip(), name) << tag;
        EXPECT_FALSE(shownTexts.contains(name)) << name.toStdString() << " is written on the tab";
    }
}

TEST_F(PictureTabTest, SlotProgressLiesOverTheThumbnailAndHidesWhenFull) {
    tab.show();
    QProgressBar* bar = tab.SlotProgressBar();
    EXPECT_FALSE(bar->isVisible());
    for (int tag : {75, 81}) {
        tab.SetSlotProgressMax(100);
        tab.ShowSlotProgress(tag);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(QRect(bar->mapTo(&tab, QPoint(0, 0)), bar->size()), tab.ThumbnailGeometry(tag));
        tab.SetSlotProgress(99);
        EXPECT_TRUE(bar->isVisible());
        tab.SetSlotProgress(100);
        EXPECT_FALSE(bar->isVisible());
    }
    EXPECT_EQ(tab.ThumbnailGeometry(75).size(), QSize(274, 80));
    EXPECT_EQ(tab.ThumbnailGeometry(76).size(), QSize(130, 80));
}

class MarkingTranslator : public QTranslator {
  public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        if (QByteArray(context) != "PictureTab") {
            return {};
        }
        return QStringLiteral("<") + QString::fromUtf8(source) + QStringLiteral(">");
    }
};

TEST_F(PictureTabTest, TranslatorKeepsCountsAndSlotButtons) {
    Box(76)->setChecked(true);
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    const QString selectAll = Find<QCheckBox>(QStringLiteral("chkSelectALL"))->text();
    const QString count = Count();
    const QString minus = Find<QPushButton>(QStringLiteral("Button1"))->text();
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

    EXPECT_EQ(selectAll, QStringLiteral("<Select All>"));
    EXPECT_EQ(count, QStringLiteral("1"));
    EXPECT_EQ(minus, QStringLiteral("-"));
}

}  // namespace
}  // namespace zoptra
