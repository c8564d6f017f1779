// The picture "Download" from the tab to a virtual display: the ticked, changed slots go out
// through the real engine and protocol, as RGB565 to a display that stores by flash address
// and as JPEG files to one that stores files by name, and arrive unchanged.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>

#include "engine/Engine.h"
#include "engine/TaskLoop.h"
#include "imaging/PictureBytes.h"
#include "resources/DownloadItems.h"
#include "tests/core/TestNames.h"
#include "tests/tools/vdisplay/KeyedDisplays.h"
#include "tests/ui/tabs/TabFakes.h"
#include "tools/vdisplay/VirtualDisplay.h"
#include "ui/pictures/PictureTab.h"
#include "ui/pixels/QtPixels.h"
#include "ui/tabs/TabCommands.h"

namespace zoptra {
namespace {

// The window's side of the engine, as far as the picture job needs it.
class TabHost : public EngineHost {
  public:
    PictureTab* tab = nullptr;
    std::vector<std::u16string> boxes;
    std::optional<JobResult> finished;
    std::vector<int> progressSlots;

    void BeginProgress(const std::u16string&, int, ProgressKind) override {}
    void EndProgress() override { tab->HideSlotProgress(); }
    void StepProgress(int position, int itemPos) override {
        if (itemPos >= 77 && itemPos <= 90) {
            tab->SetSlotProgress(position);
        }
    }
    void ShowItemProgress(const std::u16string&, const std::u16string&, int itemPos) override {
        if (itemPos >= 77 && itemPos <= 90) {
            progressSlots.push_back(itemPos - 4);
            tab->ShowSlotProgress(itemPos - 4);
        }
    }
    void SetProgressMax(int maximum, int itemPos) override {
        if (itemPos >= 77 && itemPos <= 90) {
            tab->SetSlotProgressMax(maximum);
        }
    }
    void StopProgressClock() override {}
    void ShowLogOnRichEdit(const std::u16string&, bool) override {}
    MsgAnswer ShowMsg(const std::u16string& text, MsgIcon icon) override {
        boxes.push_back(text);
        return icon == MsgIcon::Question ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    void SetWindowEnabled(bool) override {}
    std::optional<Pixels> SlotPicture(int slot) override {
        const QImage picture = tab->SlotPicture(slot);
        return picture.isNull() ? std::nullopt : std::optional<Pixels>(ToPixels(picture));
    }
    std::string ChosenFile() override { return {}; }
    void JobFinished(const JobResult& result) override { finished = result; }
};

class JobContext : public testing::FakeContext {
  public:
    Engine* engine = nullptr;
    void StartPictureJob(const std::vector<int>& slotTags) override {
        testing::FakeContext::StartPictureJob(slotTags);
        engine->StartPictureDownload(modelRow, slotTags);
    }
};

std::uint32_t FlashAddressOfSlot(int tag) {
    return static_cast<std::uint32_t>(
        std::stoul(std::string(DownloadItems[tag + 3].FlashAddress.substr(2)), nullptr, 16));
}

std::string FileNameOfSlot(int tag) {
    return std::string(DownloadItems[tag + 3].FileName);
}

class PictureJobTest : public ::testing::TestWithParam<const char*> {
  protected:
    test::KeyedDisplays keyed;
    std::unique_ptr<VirtualDisplay> display;
    TabHost host;
    JobContext context;
    Line link;
    std::unique_ptr<TabCommands> commands = MakeProtocolCommands(link);
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PictureTab> tab;

    void SetUp() override {
        VirtualDisplayOptions options;
        options.modelName = GetParam();
        options.baud = 9600;
        options.registerPort = false;
        display = keyed.Start(options, &link.settings);
        ASSERT_NE(display, nullptr);

        context.modelRow = VirtualModelRow(GetParam());
        engine = std::make_unique<Engine>(host, link);
        context.engine = engine.get();
        tab = std::make_unique<PictureTab>(context, *commands);
        host.tab = tab.get();
    }
    void Press(int button) {
        tab->findChild<QPushButton*>(QStringLiteral("Button%1").arg(button))->click();
    }
    void Download() {
        tab->findChild<QPushButton*>(QStringLiteral("btn_DownloadPictrue"))->click();
        QElapsedTimer guard;  // against a hang only; the job's own time is not measured
        guard.start();
        while (!host.finished && guard.elapsed() < 120000) {
            QApplication::processEvents(QEventLoop::AllEvents);
            ThreadTaskLoop().RunFor(std::chrono::milliseconds(20));  // where the engine lives
        }
        ASSERT_TRUE(host.finished.has_value()) << "the job did not end";
        ASSERT_TRUE(display->WaitQuiet());
    }
    // Pictures 1 and 4 ticked and changed; picture 5 changed but unticked; the header logo
    // ticked with its placeholder.
    void PrepareSlots() {
        Press(2);
        Press(8);
        Press(10);
        tab->SetSlotChecked(80, false);
        tab->SetSlotChecked(74, true);
    }
};

TEST_P(PictureJobTest, SendsExactlyTheTickedChangedSlots) {
    PrepareSlots();
    Download();
    EXPECT_EQ(context.pictureJobs, (std::vector<std::vector<int>>{{76, 79}}));
    EXPECT_EQ(host.finished->end, JobEnd::Done);
    EXPECT_EQ(host.finished->succeeded, 2);
    EXPECT_EQ(host.finished->failed, 0);
    EXPECT_EQ(host.progressSlots, (std::vector<int>{76, 79}));
    EXPECT_FALSE(tab->SlotProgressBar()->isVisible());
    EXPECT_TRUE(tab->IsSlotChecked(74));
}

TEST_P(PictureJobTest, DownloadedPicturesCanBeShownAndPlayed) {
    PrepareSlots();
    Download();
    QLabel* image = tab->findChild<QLabel*>(QStringLiteral("cxImage79"));
    const QPointF at(4, 4);
    QMouseEvent release(QEvent::MouseButtonRelease, at, image->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(image, &release);
    ASSERT_TRUE(display->WaitQuiet());
    EXPECT_EQ(display->Screen().pictureShown, 4);

    tab->ApplyPlaySettings(0x0009, 30, 5);
    tab->findChild<QPushButton*>(QStringLiteral("btn_SetToPlay"))->click();
    ASSERT_TRUE(display->WaitQuiet());
    const TDisplayInfo settings = display->Settings();
    EXPECT_EQ(settings.pic_reg, 0x0009);
    EXPECT_EQ(settings.into_lun_bo, 30);
    EXPECT_EQ(settings.lun_time, 5);
    ASSERT_FALSE(context.messages.empty());
    EXPECT_EQ(context.messages.back().text, QStringLiteral("Done!"));
}

INSTANTIATE_TEST_SUITE_P(Models, PictureJobTest, ::testing::Values("TQ410--MKB", "TQ410-MK"),
                         [](const auto& p) { return test::TestName(p.param); });

using FixedAddressJobTest = PictureJobTest;

TEST_P(FixedAddressJobTest, PicturesArriveAsRgb565AtTheirAddresses) {
    PrepareSlots();
    Download();
    const std::map<std::uint32_t, std::string> flash = display->Flash();
    ASSERT_EQ(flash.size(), 2u);
    for (int tag : {76, 79}) {
        const auto stored = flash.find(FlashAddressOfSlot(tag));
        ASSERT_NE(stored, flash.end()) << "slot " << tag;
        const std::string& bytes = stored->second;
        ASSERT_EQ(bytes.size(), 480u * 272u * 2u) << "slot " << tag;
        EXPECT_EQ(bytes, BitmapToRgb565(ToPixels(tab->SlotPicture(tag)), 480, 272));
        // Pixel (0, 0) lies on the black diagonal; pixel (1, 0) has the slot's fill colour
        // (tag, 255 - tag, tag * 37 mod 256), low byte first.
        EXPECT_EQ(bytes.substr(0, 2), std::string("\x00\x00", 2));
        const unsigned red = static_cast<unsigned>(tag), green = 255u - red,
                       blue = (red * 37u) % 256u;
        const unsigned value = (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3);
        EXPECT_EQ(static_cast<unsigned char>(bytes[2]), value & 0xFFu) << "slot " << tag;
        EXPECT_EQ(static_cast<unsigned char>(bytes[3]), value >> 8) << "slot " << tag;
    }
}

INSTANTIATE_TEST_SUITE_P(Row1, FixedAddressJobTest, ::testing::Values("TQ410--MKB"),
                         [](const auto& p) { return test::TestName(p.param); });

using FileModelJobTest = PictureJobTest;

TEST_P(FileModelJobTest, PicturesArriveAsJpegFiles) {
    PrepareSlots();
    Download();
    const std::map<std::string, std::string> files = display->Files();
    ASSERT_EQ(files.size(), 2u);
    for (int tag : {76, 79}) {
        const auto stored = files.find(FileNameOfSlot(tag));
        ASSERT_NE(stored, files.end()) << FileNameOfSlot(tag);
        const std::string& bytes = stored->second;
        ASSERT_GT(bytes.size(), 4u);
        EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xD8", 2));
        EXPECT_EQ(bytes, BitmapToJpeg(ToPixels(tab->SlotPicture(tag)), 800, 480, false));
        const QImage decoded = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                                static_cast<int>(bytes.size()), "JPEG");
        EXPECT_EQ(decoded.size(), QSize(800, 480));
    }
}

INSTANTIATE_TEST_SUITE_P(Row5, FileModelJobTest, ::testing::Values("TQ410-MK"),
                         [](const auto& p) { return test::TestName(p.param); });

}  // namespace
}  // namespace zoptra
