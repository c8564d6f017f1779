// The picture of the display shows the areas in their colours, a stored picture and the QR area.

#include <QGuiApplication>
#include <QImage>
#include <filesystem>

#include "tests/core/TempDir.h"
#include "tests/tools/vdisplay/SimulatorFixture.h"
#include "tools/vdisplay/DisplayRender.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra::test {
namespace {

class RenderTest : public SimulatorTest {
  protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "vdisplay_tests";
            static char* argv[] = {name, nullptr};
            app_ = new QGuiApplication(argc, argv);
        }
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }
    static QGuiApplication* app_;
};
QGuiApplication* RenderTest::app_ = nullptr;

QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

TEST_F(RenderTest, AreasTakeTheColoursTheDisplayWasSent) {
    Make("TQ410--MKA");
    Send(Bytes({0x02, 0x07, 0x0C, 0xF8, 0x00, 0x00}));  // header background red
    Send(Bytes({0x02, 0x07, 0x0F, 0x00, 0xFC, 0x00}));  // main background green
    Send(Bytes({0x02, 0x07, 0x11, 0x00, 0x00, 0xF8}));  // footer background blue
    const QImage image = RenderDisplay(sim());
    ASSERT_EQ(image.size(), QSize(480, 272));
    EXPECT_EQ(image.pixel(1, 1), Rgb(0xF8, 0, 0));
    EXPECT_EQ(image.pixel(1, 136), Rgb(0, 0xFC, 0));
    EXPECT_EQ(image.pixel(1, 270), Rgb(0, 0, 0xF8));
}

TEST_F(RenderTest, AShownPictureIsDrawnFromTheFlash) {
    Make("TQ410--MKB");
    // Picture 2 of a 480 x 272 panel: RGB565, low byte first; 0x07E0 is pure green.
    std::string picture;
    for (int i = 0; i < 480 * 272; ++i) {
        picture += Bytes({0xE0, 0x07});
    }
    const std::uint32_t address = 0x00673000;
    Send(Bytes({0x02, 0x10}) + Be32Bytes(address) +
         Be32Bytes(static_cast<std::uint32_t>(picture.size())));
    std::string answer = Send(Bytes({0x02, 0x07, 0x27, 0x27, 0x27}));
    for (std::uint32_t b = 0; answer == Request(b); ++b) {
        answer = Send(BlockFrame(b, picture.substr(b * 256, 256)));
    }
    ASSERT_EQ(sim().StoredPicture(2), picture);
    Send(Bytes({0x02, 0x07, 0x1A, 0x02}));
    const QImage image = RenderDisplay(sim());
    EXPECT_EQ(image.pixel(240, 136), Rgb(0, 0xFC, 0));
    EXPECT_EQ(image.pixel(2, 2), Rgb(0, 0xFC, 0));
}

TEST_F(RenderTest, TheQrBitmapIsDrawnWhereItsAlignmentPutsIt) {
    Make("TQ410-MKC");
    Send(Bytes({0x02, 0x07, 0x0F, 0xFF, 0xFF, 0xFF}));  // white main area
    Send(Bytes({0x02, 0x07, 0x19, 0x01, 0x00}) + std::string(4608, '\xFF') +
         Bytes({0x02, 0x07, 0x19, 0x00}));
    ASSERT_TRUE(sim().Screen().qrShown);
    const QImage image = RenderDisplay(sim());
    const int middle = image.height() / 2;
    EXPECT_EQ(image.pixel(20, middle), Rgb(0, 0, 0));
    EXPECT_EQ(image.pixel(image.width() - 20, middle), Rgb(0xF8, 0xFC, 0xF8));
}

// The picture file is kept up to date while the display runs, often in a shared folder: it is
// replaced whole, so a reader never sees half a picture and a link planted at its name is
// replaced instead of having what it points to overwritten.
TEST_F(RenderTest, ThePictureFileIsReplacedWholeAndALinkAtItsNameIsNotFollowed) {
    testing_support::TempDir dir;
    const auto precious = dir.Write("precious.conf", "keep me");
    const auto file = dir.path() / "display.png";
    std::filesystem::create_symlink(precious, file);
    VirtualDisplayOptions options;
    options.modelName = "TQ410-MKD";
    options.registerPort = false;
    VirtualDisplay display(options);
    std::string error;
    ASSERT_TRUE(display.RenderPng(file, &error)) << error;
    EXPECT_TRUE(testing_support::ReadAll(precious) == "keep me") << "the link's target was written";
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(800, 480));
    // Nothing of the write is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);

    // A folder in its place is refused with a text, and stays as it was.
    const auto folder = dir.path() / "folder.png";
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(display.RenderPng(folder, &error));
    EXPECT_NE(error.find("folder.png"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace zoptra::test
