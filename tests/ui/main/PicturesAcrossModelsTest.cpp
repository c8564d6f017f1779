// Slot pictures made at one model's sizes do not survive a connection to a model whose slots
// differ: they are cleared and the log says which.

#include <QCheckBox>

#include "tests/ui/main/WindowFixture.h"
#include "ui/pictures/PictureTab.h"
#include "ui/servicetab/ServiceTab.h"

namespace zoptra::testing {
namespace {

class PicturesAcrossModels : public WindowTest {
  protected:
    void SetUp() override {
        MainWindowSeams seams = MakeSeams(0x0409, false, {u"/dev/null-port"});
        // The image dialog confirms a picture of the size it was asked for.
        seams.imageConvert = [](int, QImage& bitmap) {
            bitmap.fill(Qt::green);
            return true;
        };
        window = std::make_unique<TfrmZoptraMain>(seams);
    }
    void Connect(int model) {
        commands.model = model;
        Find<QAbstractButton>(*window, "btnConnect")->click();
        Settle(*window);
        ASSERT_EQ(window->ModelRow(), model);
    }
    void Put(const char* plusButton) { Find<QAbstractButton>(*window, plusButton)->click(); }
    PictureTab& Tab() { return *window->Pictures(); }

    std::unique_ptr<TfrmZoptraMain> window;
};

TEST_F(PicturesAcrossModels, SlotsThatNoLongerFitAreClearedAndLogged) {
    Connect(5);       // 800 x 480, with the guest slot
    Put("Button2");   // picture 1 (slot 76): 800 x 480
    Put("Button24");  // header logo (slot 74): 240 x 80
    Put("Button28");  // guest picture (slot 86): 800 x 360
    ASSERT_TRUE(Tab().SlotHoldsPicture(76) && Tab().SlotHoldsPicture(74));
    ASSERT_TRUE(Tab().SlotHoldsPicture(86));

    Connect(2);  // the same panel, no guest slot
    EXPECT_TRUE(Tab().SlotHoldsPicture(76));
    EXPECT_TRUE(Tab().SlotHoldsPicture(74));
    EXPECT_FALSE(Tab().SlotHoldsPicture(86));
    EXPECT_EQ(window->Service()->LogText(),
              "Pic_Guest: the picture is 800*360, this display has no such slot; the slot is "
              "cleared");

    Connect(0);  // 480 x 272: every picture left is another size
    for (int tag : {74, 76}) {
        EXPECT_FALSE(Tab().SlotHoldsPicture(tag)) << tag;
        EXPECT_FALSE(Tab().IsSlotChanged(tag)) << tag;
        EXPECT_FALSE(Tab().IsSlotChecked(tag)) << tag;
    }
    const QString log = window->Service()->LogText();
    EXPECT_TRUE(
        log.contains("logo_Head: the picture is 240*80, this display takes 120*40; the "
                     "slot is cleared"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Picture_1: the picture is 800*480, this display takes 480*272"))
        << log.toStdString();

    // A picture made for this model stays through a connection to one of the same sizes.
    Put("Button2");
    Connect(1);
    EXPECT_TRUE(Tab().SlotHoldsPicture(76));
    EXPECT_TRUE(Tab().IsSlotChecked(76));
}

}  // namespace
}  // namespace zoptra::testing
