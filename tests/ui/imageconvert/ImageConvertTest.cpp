/*
 * Drives the picture dialog as an operator would and checks where its widgets lie, which pixels it
 * hands back and which files it writes. The fixture makes a dialog for a target size, writes test
 * pictures to temporary files and sends clicks and mouse events straight to the widgets, while a
 * fake host answers the file dialogs from queues and records messages. An answer must therefore be
 * queued before the action that asks for it. The pictures carry their column and row in their
 * colours, so a pixel of the result tells which part of the source it came from. The last tests
 * run the dialog modally, with the operator's steps queued on the event loop beforehand.
 */
#include <gtest/gtest.h>

#include <deque>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "imaging/ByteStreams.h"
#include "imaging/CropLayout.h"
#include "imaging/PictureBytes.h"
#include "protocol/DisplayModels.h"
#include "resources/SlotSizes.h"
#include "tests/imaging/TestPictures.h"
#include "ui/imageconvert/FrameParts.h"
#include "ui/imageconvert/ImageConvert.h"
#include "ui/pixels/QtPixels.h"

namespace zoptra {
namespace {

// The test pictures as the window holds them.
namespace qtest {
QImage ColumnCoded(int width, int height) {
    return ToImage(test::ColumnCoded(width, height));
}
// Undoes the column code: red holds the low byte and green the high one. Column 799 is red 31 and
// green 3, as 31 + 3 * 256 = 799. Blue holds the row modulo 256.
int SourceColumn(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return qRed(p) + 256 * qGreen(p);
}
QImage Filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}
}  // namespace qtest

// Answers the dialog's file dialogs from queues and records its messages.
class FakeHost : public ImageConvertHost {
  public:
    void ShowError(const QString& text) override { errors.push_back(text); }
    QString ChooseOpenPicture(const QString& filter) override {
        openFilters.push_back(filter);
        return Next(openAnswers);
    }
    QString ChooseSavePicture(const QString& fileName, const QString& filter) override {
        saveStartNames.push_back(fileName);
        saveFilters.push_back(filter);
        return Next(saveAnswers);
    }

    std::deque<QString> openAnswers, saveAnswers;
    QStringList errors, openFilters, saveStartNames, saveFilters;

  private:
    static QString Next(std::deque<QString>& answers) {
        if (answers.empty()) {
            return {};  // cancelled
        }
        // Copied before the pop, because front() is a reference into the element that pop_front
        // destroys.
        QString next = answers.front();
        answers.pop_front();
        return next;
    }
};

class ImageConvertDialog : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // QApplication keeps references to argc and argv, so they must live as long as it does;
        // hence the statics. With the main below an application already exists and the branch is
        // skipped.
        static int argc = 1;
        static char name[] = "ui_imageconvert_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) {
            static QApplication app(argc, argv);
        }
    }

    // The dialog is shown but not run modally, so the test goes on at once and can drive it. The
    // caller owns it and must let it go before the fixture's host_, which the dialog calls.
    std::unique_ptr<TfrmImageConvert> Make(QSize target, int pictureNo = 76) {
        auto dialog = std::make_unique<TfrmImageConvert>(host_, pictureNo, target);
        dialog->show();
        return dialog;
    }

    // Writes the picture to a temporary file and returns its path. PNG loses nothing, which the
    // tests that read columns back or compare whole pictures depend on; JPG suits only pictures
    // whose exact pixels don't matter.
    QString Picture(const QString& name, const QImage& image, const char* format = "PNG") {
        return QString::fromStdU16String(
            files_.Write(name.toStdString(), test::Encoded(ToPixels(image), format)));
    }

    // The answer is queued first because click() runs the whole open action, file dialog included,
    // before it returns.
    void Open(TfrmImageConvert& dialog, const QString& file) {
        host_.openAnswers.push_back(file);
        dialog.findChild<QPushButton*>("btnOpen")->click();
    }

    // The rectangle is relative to the widget's parent. The buttons are thus measured inside
    // Panel3 and not in the dialog.
    static QRect Geometry(TfrmImageConvert& dialog, const char* name) {
        return dialog.findChild<QWidget*>(name)->geometry();
    }

    // Presses a button on the frame, moves the mouse by delta and releases it.
    static void Drag(TfrmImageConvert& dialog, QPoint delta) {
        QWidget* frame = dialog.findChild<QWidget*>("Image2");
        const QPointF start(20, 20);
        // The screen does not move with the frame: global positions come from the start.
        const QPointF origin = frame->mapToGlobal(QPointF(0, 0));
        // sendEvent delivers at once, without the event loop, so the event may live on the stack
        // and the geometry can be checked straight after the drag.
        const auto send = [&](QEvent::Type type, QPointF local, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, origin + local, button, buttons, Qt::NoModifier);
            QApplication::sendEvent(frame, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
        // A move reports no button of its own, only those held down. The way is split into two
        // moves, so the frame must end at the full delta and not at the sum of both offsets.
        send(QEvent::MouseMove, start + QPointF(delta) / 2, Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseMove, start + QPointF(delta), Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, start + QPointF(delta), Qt::RightButton, Qt::NoButton);
    }

    // A move with no button held: it must bring up the marks without dragging the frame.
    static void Hover(TfrmImageConvert& dialog) {
        QWidget* frame = dialog.findChild<QWidget*>("Image2");
        QMouseEvent event(QEvent::MouseMove, QPointF(30, 30), frame->mapToGlobal(QPointF(30, 30)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &event);
    }

    FakeHost host_;
    test::TempFiles files_;
};

TEST_F(ImageConvertDialog, FormHasItsControlsSizeAndTargetCaption) {
    const struct {
        QSize target;
        const char* caption;
    } cases[] = {{{800, 480}, "800*480"}, {{120, 40}, "120*40"}, {{800, 360}, "800*360"}};
    for (const auto& c : cases) {
        auto dialog = Make(c.target);
        EXPECT_EQ(dialog->findChild<QLabel*>("Panel4")->text(), c.caption);
        EXPECT_EQ(dialog->size(), QSize(884, 662));
        EXPECT_EQ(dialog->windowTitle(), "Image Convert");
        // Before any picture the preview box and the frame are the target, centred.
        const QPoint centred((884 - c.target.width()) / 2, (662 - c.target.height()) / 2);
        EXPECT_EQ(Geometry(*dialog, "Image1"), QRect(centred, c.target));
        EXPECT_EQ(Geometry(*dialog, "panSelect"), QRect(centred, c.target));
        EXPECT_EQ(Geometry(*dialog, "PaintBox1").size(), c.target);
    }
    auto dialog = Make({800, 480});
    for (const char* name : {"scrlbx1", "Panel1", "Image1", "panSelect", "PaintBox1", "Shape1",
                             "Image2", "Panel3", "btnOpen", "btnEnter", "btnSave", "Panel4"}) {
        EXPECT_NE(dialog->findChild<QWidget*>(name), nullptr) << name;
    }
    EXPECT_EQ(dialog->findChild<QPushButton*>("btnOpen")->text(), "O&pen");
    EXPECT_EQ(dialog->findChild<QPushButton*>("btnEnter")->text(), "&OK");
    EXPECT_EQ(dialog->findChild<QPushButton*>("btnSave")->text(), "Save");
    EXPECT_EQ(dialog->actEsc()->text(), "&Exit");
    // The panel keeps its distance from the lower right corner: 884 - 616 = 268 and 662 - 600 =
    // 62, the figures the resize test uses for other sizes.
    EXPECT_EQ(Geometry(*dialog, "Panel3"), QRect(616, 600, 249, 40));
    EXPECT_EQ(Geometry(*dialog, "btnSave"), QRect(166, 6, 75, 30));
}

// Made as small as it may be, the dialog still shows the frame of every slot of every model
// whole, centred, clear of the size label and the buttons; a 480 x 272 display's dialog then
// fits an 800 x 600 screen with its title bar, an 800 x 480 display's keeps its first size.
TEST_F(ImageConvertDialog, AtItsMinimumSizeTheFrameAndThePanelsFitWhole) {
    // Height allowed for the window's title bar, which the dialog's own height leaves out.
    constexpr int kTitleBar = 40;
    for (int model = 0; model < kDisplayModelCount; ++model) {
        for (int tag = 73; tag <= 86; ++tag) {
            const SlotSize slot = SlotPictureSize(tag, model);
            // Not every model has every slot; those without a picture size are passed over.
            if (!slot.Offered()) {
                continue;
            }
            const QSize target(slot.width, slot.height);
            auto dialog = Make(target, tag);
            // Qt raises a size below the minimum to the minimum, so this asks for the smallest
            // dialog without knowing its size. The events are then handled so that the widgets
            // have moved before they are measured.
            dialog->resize(1, 1);
            QApplication::processEvents();
            const QRect all(QPoint(0, 0), dialog->size());
            const QRect frame = Geometry(*dialog, "panSelect");
            const QRect label = Geometry(*dialog, "Panel4");
            const QRect buttons = Geometry(*dialog, "Panel3");
            const std::string what =
                std::string(DisplayModels[std::size_t(model)]) + " slot " + std::to_string(tag);
            EXPECT_EQ(dialog->size(), dialog->minimumSize()) << what;
            EXPECT_EQ(
                frame,
                QRect(ToQPoint(CropLayout::CentreIn(ToPixelSize(all.size()), ToPixelSize(target))),
                      target))
                << what;
            EXPECT_TRUE(all.contains(frame)) << what;
            EXPECT_TRUE(all.contains(label)) << what;
            EXPECT_TRUE(all.contains(buttons)) << what;
            // Frame, size label and button panel must be apart in pairs, since any overlap would
            // hide part of the frame or of a control.
            EXPECT_FALSE(frame.intersects(label)) << what;
            EXPECT_FALSE(frame.intersects(buttons)) << what;
            EXPECT_FALSE(label.intersects(buttons)) << what;
            for (const char* name : {"btnOpen", "btnEnter", "btnSave"}) {
                EXPECT_TRUE(QRect(QPoint(0, 0), buttons.size()).contains(Geometry(*dialog, name)))
                    << what << " " << name;
            }
            if (ModelHasSmallPanel(model)) {
                EXPECT_LE(dialog->width(), 800) << what;
                EXPECT_LE(dialog->height() + kTitleBar, 600) << what;
            } else if (target == QSize(800, 480)) {
                EXPECT_EQ(dialog->minimumSize(), QSize(884, 662)) << what;
            }
        }
    }
}

TEST_F(ImageConvertDialog, OkWithoutMovingTheFrameGivesTheMiddlePart) {
    auto dialog = Make({800, 480});
    Open(*dialog, Picture("wide.png", qtest::ColumnCoded(1600, 900)));
    ASSERT_TRUE(host_.errors.isEmpty());
    EXPECT_EQ(host_.openFilters.value(0),
              "All (*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp|Portable Network Graphics (*.png)|*.png|"
              "JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
    // The picture is scaled to the target's height: 1600 * 480 / 900 = 853.3, taken as 854. Its
    // left edge is (884 - 854) / 2 = 15, and the frame at 42 starts 27 columns into it.
    EXPECT_EQ(Geometry(*dialog, "Image1"), QRect(15, 91, 854, 480));
    EXPECT_EQ(Geometry(*dialog, "panSelect"), QRect(42, 91, 800, 480));

    dialog->findChild<QPushButton*>("btnEnter")->click();
    EXPECT_TRUE(dialog->bOK());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const QImage& result = dialog->Bitmap();
    ASSERT_EQ(result.size(), QSize(800, 480));
    EXPECT_EQ(result.depth(), 24);
    // 27 preview columns (of 1600 / 854 picture columns each) cut away on either side.
    EXPECT_NEAR(qtest::SourceColumn(result, 0, 0), 27.5 * 1600 / 854, 1.0);
    EXPECT_NEAR(qtest::SourceColumn(result, 799, 0), 826.5 * 1600 / 854, 1.0);
    EXPECT_EQ(qBlue(result.pixel(0, 0)), 0);
    // 899 % 256 is 131; the tolerance of one leaves room for the blending of rows when scaling.
    EXPECT_NEAR(qBlue(result.pixel(0, 479)), 899 % 256, 1);  // picture row 899 at the bottom
}

// The dialog can be maximised and resized; the preview is centred in the larger area and the
// frame moves with it, so OK gives the same part of the picture as without resizing.
TEST_F(ImageConvertDialog, ResizedItCentresThePreviewAndKeepsTheFramedPart) {
    const QImage picture = qtest::ColumnCoded(1600, 900);
    // Runs one whole session and returns the result. The drag comes before the resize, so the
    // dialog has to carry a moved frame over to the new size and not merely centre it again.
    const auto framed = [&](QSize size) {
        auto dialog = Make({800, 480});
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(dialog->minimumSize(), QSize(884, 662));
        EXPECT_GT(dialog->maximumWidth(), 884);
        Open(*dialog, Picture("wide.png", picture));
        // Only 27 columns are free on the left, so a drag of 200 ends at the preview's edge.
        Drag(*dialog, {-200, 0});
        dialog->resize(size);
        QApplication::processEvents();
        const QRect image = Geometry(*dialog, "Image1");
        EXPECT_EQ(image, QRect(ToQPoint(CropLayout::CentreIn(ToPixelSize(size), {854, 480})),
                               QSize(854, 480)));
        EXPECT_EQ(Geometry(*dialog, "panSelect").topLeft(), image.topLeft()) << "dragged left";
        EXPECT_EQ(Geometry(*dialog, "Panel3"),
                  QRect(size.width() - 268, size.height() - 62, 249, 40));
        dialog->actEnter()->trigger();
        return dialog->Bitmap();
    };
    const QImage unchanged = framed({884, 662});
    EXPECT_EQ(framed({1400, 900}), unchanged);
    // Guards the comparison above: both results would also be equal if neither drag had any
    // effect, but then column 0 would not be the first.
    EXPECT_EQ(qtest::SourceColumn(unchanged, 0, 0), 0);
}

// zoptra-cli fits a picture with RenderConfirmedAtOnce; the dialog confirmed at once must give
// the very same pixels.
TEST_F(ImageConvertDialog, OkAtOnceGivesWhatRenderConfirmedAtOnceGives) {
    // Pictures wider and taller than the target, one smaller in both directions, and one a single
    // pixel larger, where a rounding difference between the two ways would show.
    const struct {
        QSize target, picture;
    } cases[] = {{{800, 480}, {1600, 900}},
                 {{800, 480}, {480, 800}},
                 {{240, 80}, {100, 60}},
                 {{560, 80}, {2000, 400}},
                 {{480, 272}, {481, 273}}};
    for (const auto& c : cases) {
        const QImage picture = qtest::ColumnCoded(c.picture.width(), c.picture.height());
        auto dialog = Make(c.target);
        Open(*dialog, Picture("parity.png", picture));
        ASSERT_TRUE(host_.errors.isEmpty());
        dialog->actEnter()->trigger();
        ASSERT_TRUE(dialog->bOK());
        // Rendered from the picture in memory while the dialog reads its PNG file; equality holds
        // only because PNG keeps each pixel.
        const QImage expected =
            ToImage(RenderConfirmedAtOnce(ToPixels(picture), ToPixelSize(c.target)));
        ASSERT_EQ(expected.size(), c.target);
        // Brought to the format of the expected picture first, so that only pixels are compared.
        EXPECT_EQ(dialog->Bitmap().convertToFormat(QImage::Format_RGB888), expected)
            << c.picture.width() << "x" << c.picture.height() << " into " << c.target.width() << "x"
            << c.target.height();
    }
}

TEST_F(ImageConvertDialog, FrameWiderThanThePreviewIsPushedToItsLeftEdge) {
    auto dialog = Make({800, 480});
    Open(*dialog, Picture("tall.bmp", qtest::ColumnCoded(480, 800), "BMP"));
    // The picture keeps its size here and is centred: (884 - 480) / 2 = 202 and (662 - 800) / 2 =
    // -69, so it reaches beyond the dialog at top and bottom.
    ASSERT_EQ(Geometry(*dialog, "Image1"), QRect(202, -69, 480, 800));
    Drag(*dialog, QPoint(-30, 0));
    // The frame stood at 42 and would be at 12 after the drag, but ends at 202, the preview's left
    // edge. It is 800 wide over a preview of 480, so it cannot lie within it.
    EXPECT_EQ(Geometry(*dialog, "panSelect"), QRect(202, 91, 800, 480));
    dialog->actEnter()->trigger();
    const QImage& result = dialog->Bitmap();
    EXPECT_EQ(qtest::SourceColumn(result, 479, 10), 479);
    // The frame's columns from 480 on have no picture under them and come out white.
    for (int x : {480, 640, 799}) {
        EXPECT_EQ(result.pixel(x, 10), qRgb(255, 255, 255)) << x;
    }
}

TEST_F(ImageConvertDialog, DraggingMovesTheFrameOnlyWithinThePreview) {
    auto dialog = Make({480, 272});
    Open(*dialog, Picture("photo.jpg", qtest::Filled(1024, 768, Qt::gray), "JPG"));
    const QRect image = Geometry(*dialog, "Image1");
    ASSERT_EQ(image.size(), QSize(480, 360));
    Drag(*dialog, QPoint(60, 40));
    // The preview is as wide as the frame, so the 60 to the side have no effect. Downwards there
    // is room: the preview starts at (662 - 360) / 2 = 151 and the frame at 195, and 40 is less
    // than the 44 free below it.
    EXPECT_EQ(Geometry(*dialog, "panSelect"), QRect(image.left(), 195 + 40, 480, 272));
    Drag(*dialog, QPoint(0, 500));
    EXPECT_EQ(Geometry(*dialog, "panSelect").bottom(), image.bottom());
    Drag(*dialog, QPoint(0, -900));
    EXPECT_EQ(Geometry(*dialog, "panSelect").top(), image.top());
}

TEST_F(ImageConvertDialog, SaveWritesByTheExactExtension) {
    auto dialog = Make({800, 480});
    Open(*dialog, Picture("wide.png", qtest::Filled(1600, 900, QColor(255, 0, 0))));
    // The extension counts only in all lower or all upper case: .bin and .BIN are written, .Bin is
    // not. A raw file takes two bytes a pixel, 800 * 480 * 2 = 768000; a bitmap takes three and 54
    // of header.
    struct Case {
        const char* name;
        std::size_t minimum;  // 0: nothing may be written
        const char* magic;
    } cases[] = {
        {"a.bin", 768000, ""},
        {"b.BIN", 768000, ""},
        {"c.bmp", 54 + 800 * 480 * 3, "BM"},
        {"d.BMP", 54 + 800 * 480 * 3, "BM"},
        {"e.jpg", 100, "\xFF\xD8\xFF"},
        {"f.JPG", 100, "\xFF\xD8\xFF"},
        {"g.txt", 0, ""},
        {"h.Bin", 0, ""},
        {"i.jpeg", 0, ""},
        {"Unnamed", 0, ""},
    };
    for (const Case& c : cases) {
        const std::u16string path = files_.Path(c.name);
        host_.saveAnswers.push_back(QString::fromStdU16String(path));
        dialog->findChild<QPushButton*>("btnSave")->click();
        const std::string written = ReadFileToString(path);
        if (c.minimum == 0) {
            // A name with no known extension writes nothing and, as the check after the loop
            // shows, brings no message either.
            EXPECT_FALSE(QFile::exists(QString::fromStdU16String(path))) << c.name;
            continue;
        }
        EXPECT_GE(written.size(), c.minimum) << c.name;
        EXPECT_EQ(written.substr(0, std::strlen(c.magic)), c.magic) << c.name;
    }
    EXPECT_TRUE(host_.errors.isEmpty());
    EXPECT_EQ(host_.saveStartNames.value(0), "Unnamed");
    EXPECT_EQ(host_.saveFilters.value(0), "JPEG Image File (*.jpg)|*.jpg");
    // Saving neither confirms nor closes the dialog, which is why one dialog serves all the names
    // above.
    EXPECT_FALSE(dialog->bOK());
    EXPECT_TRUE(dialog->isVisible());

    // The raw file is exactly the RGB565 of the red picture; the BMP holds 24 bits per pixel.
    const std::string raw = ReadFileToString(files_.Path("a.bin"));
    EXPECT_EQ(raw.size(), 768000u);
    // Full red in RGB565 is 0xF800, so the file may hold no byte but 00 and F8. The length 2 is
    // given because the literal starts with a zero byte, which would otherwise end the string.
    EXPECT_EQ(raw.find_first_not_of(std::string("\x00\xF8", 2)), std::string::npos);
    const std::string bmp = ReadFileToString(files_.Path("c.bmp"));
    // Offset 28 of a bitmap file holds the bits per pixel.
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    const QImage jpeg = QImage(QString::fromStdU16String(files_.Path("e.jpg")), "JPG");
    EXPECT_EQ(jpeg.size(), QSize(800, 480));
    // Quality 90: the first luminance quantiser is 16 scaled by 20 %, rounded: 3.
    const std::string jpegBytes = ReadFileToString(files_.Path("e.jpg"));
    // FF DB marks a quantisation table: two bytes of marker, two of length, one for precision and
    // table number, then the first quantiser, hence the offsets 4 and 5.
    const std::size_t dqt = jpegBytes.find("\xFF\xDB");
    ASSERT_NE(dqt, std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(jpegBytes[dqt + 4]), 0x00);  // 8-bit table 0
    EXPECT_EQ(static_cast<unsigned char>(jpegBytes[dqt + 5]), 3);
}

TEST_F(ImageConvertDialog, SaveProblemsAreShownAndCancelWritesNothing) {
    auto dialog = Make({240, 80});
    dialog->actSave()->trigger();  // no picture: not even the save dialog
    EXPECT_TRUE(host_.saveStartNames.isEmpty());
    Open(*dialog, Picture("p.png", qtest::Filled(500, 500, Qt::blue)));
    dialog->actSave()->trigger();  // cancelled
    // One start name shows that the save dialog was reached this time; with no answer queued it
    // counts as cancelled.
    EXPECT_EQ(host_.saveStartNames.size(), 1);
    // The folder does not exist, so the write fails, and the one message must name the file.
    host_.saveAnswers.push_back(QString::fromStdU16String(files_.Path("no/such/folder/a.bin")));
    dialog->actSave()->trigger();
    ASSERT_EQ(host_.errors.size(), 1);
    EXPECT_TRUE(host_.errors[0].contains("a.bin"));
}

TEST_F(ImageConvertDialog, BadPicturesLeaveThePreviewAndShowAMessage) {
    auto dialog = Make({800, 480});
    Open(*dialog, Picture("first.png", qtest::ColumnCoded(1600, 900)));
    ASSERT_TRUE(host_.errors.isEmpty());
    // What is on show before the bad files: the preview's place, its pixels and the picture behind
    // it. Each must come through every failed attempt unchanged.
    const QRect image = Geometry(*dialog, "Image1");
    const QImage preview = dialog->findChild<QLabel*>("Image1")->pixmap().toImage();
    const QImage picture = dialog->Picture();

    const std::string jpeg = test::Encoded(test::ColumnCoded(300, 200), "JPG");
    // The length is given because the header is full of zero bytes, at the first of which the
    // string would end.
    const std::string huge(
        "BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\xA0\x86\x01\0\xA0\x86\x01\0"
        "\x01\0\x18\0\0\0\0\0",
        34);
    // The first four fail by what they hold or by not being there. The last three are a sound JPEG
    // under names that are refused: mixed case, .jpeg and .gif.
    const QString bad[] = {
        QString::fromStdU16String(files_.Path("missing.png")),
        QString::fromStdU16String(files_.Write("text.png", "no picture here")),
        QString::fromStdU16String(files_.Write("cut.jpg", jpeg.substr(0, jpeg.size() / 2))),
        QString::fromStdU16String(files_.Write("huge.bmp", huge + std::string(100, '\0'))),
        QString::fromStdU16String(files_.Write("PHOTO.Jpg", jpeg)),
        QString::fromStdU16String(files_.Write("photo.jpeg", jpeg)),
        QString::fromStdU16String(files_.Write("photo.gif", jpeg)),
    };
    for (const QString& file : bad) {
        const qsizetype before = host_.errors.size();
        Open(*dialog, file);
        // Exactly one more message per file, so neither a silent failure nor a doubled report
        // passes.
        EXPECT_EQ(host_.errors.size(), before + 1) << file.toStdString();
        EXPECT_EQ(Geometry(*dialog, "Image1"), image) << file.toStdString();
        EXPECT_EQ(dialog->findChild<QLabel*>("Image1")->pixmap().toImage(), preview);
        EXPECT_EQ(dialog->Picture(), picture);
    }
    Open(*dialog, QString());  // cancelled: no message
    EXPECT_EQ(host_.errors.size(), qsizetype(std::size(bad)));
}

// OK with nothing opened still closes the dialog, but as a rejection, so the caller does not take
// over an empty picture.
TEST_F(ImageConvertDialog, OkWithoutAPictureClosesWithoutResult) {
    auto dialog = Make({800, 480});
    dialog->actEnter()->trigger();
    EXPECT_FALSE(dialog->bOK());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ImageConvertDialog, FrameShowsRedBorderOverThePictureAndMarksAfterHover) {
    auto dialog = Make({800, 480});
    Open(*dialog, Picture("flat.png", qtest::Filled(1600, 900, QColor(200, 150, 100))));
    const QRect frame = Geometry(*dialog, "panSelect");
    QImage shot = dialog->grab().toImage();
    // Border: the picture AND red keeps only its red part; inside: the picture unchanged.
    EXPECT_EQ(shot.pixel(frame.left() + 1, frame.top() + 100), qRgb(200, 0, 0));
    EXPECT_EQ(shot.pixel(frame.left() + 100, frame.top() + 1), qRgb(200, 0, 0));
    EXPECT_EQ(shot.pixel(frame.right() - 1, frame.top() + 100), qRgb(200, 0, 0));
    EXPECT_EQ(shot.pixel(frame.left() + 5, frame.top() + 100), qRgb(200, 150, 100));
    EXPECT_FALSE(dialog->findChild<SelectMarksBox*>("PaintBox1")->MarksVisible());

    Hover(*dialog);
    EXPECT_EQ(dialog->findChild<QWidget*>("panSelect")->cursor().shape(), Qt::SizeAllCursor);
    // Grabbed anew, as the first shot is a picture of the dialog before the marks came up.
    shot = dialog->grab().toImage();
    EXPECT_EQ(shot.pixel(frame.left() + 5, frame.top() + 5), qRgb(255, 0, 0));    // corner
    // The marks sit at the corners and the middles of the sides: 240 is half of 480, and 400 below
    // is half of 800.
    EXPECT_EQ(shot.pixel(frame.left() + 5, frame.top() + 240), qRgb(255, 0, 0));  // left middle
    EXPECT_EQ(shot.pixel(frame.left() + 400, frame.bottom() - 5),
              qRgb(255, 0, 0));  // bottom middle
    EXPECT_EQ(shot.pixel(frame.left() + 100, frame.top() + 100), qRgb(200, 150, 100));  // inside
}

// The dialog that ShowImageConvert shows. Should it not be the modal window, every visible
// dialog is closed so that the test fails instead of waiting for ever.
TfrmImageConvert* ShownDialog() {
    // Also null when there is no modal window at all, so the caller has to check before using the
    // result.
    auto* modal = qobject_cast<TfrmImageConvert*>(QApplication::activeModalWidget());
    if (modal == nullptr) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) {
                widget->close();
            }
        }
    }
    return modal;
}

// ShowImageConvert runs the dialog modally; the operator is played by calls queued on the
// event loop.
TEST_F(ImageConvertDialog, ShowImageConvertHandsBackTheConfirmedPicture) {
    host_.openAnswers.push_back(Picture("guest.png", qtest::ColumnCoded(800, 360)));
    // The bitmap handed in carries the slot's size, and black cannot be mistaken for the coded
    // picture that should replace it.
    QImage slot(800, 360, QImage::Format_RGB888);
    slot.fill(Qt::black);
    // Queued before the call, because ShowImageConvert does not return until the dialog closes;
    // its event loop runs this function.
    QTimer::singleShot(0, [] {
        TfrmImageConvert* dialog = ShownDialog();
        // A failed ASSERT leaves only this function. ShowImageConvert still returns, since
        // ShownDialog has closed the visible windows by then.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->PictureNo(), 86);
        dialog->actOpen()->trigger();
        dialog->actEnter()->trigger();
    });
    EXPECT_TRUE(ShowImageConvert(nullptr, 86, slot, host_));
    EXPECT_EQ(slot.size(), QSize(800, 360));
    // The picture has the slot's size, so nothing is scaled or cut and the last column must be
    // 799; the last row gives 359 % 256 = 103.
    EXPECT_EQ(qtest::SourceColumn(slot, 799, 0), 799);
    EXPECT_EQ(qBlue(slot.pixel(0, 359)), 359 % 256);
}

TEST_F(ImageConvertDialog, ShowImageConvertClosedLeavesTheBitmap) {
    QImage slot(240, 80, QImage::Format_RGB888);
    slot.fill(Qt::green);
    // QImage shares its pixels until one copy is changed, so this keeps the old content even if
    // the dialog were to draw into slot.
    const QImage before = slot;
    QTimer::singleShot(0, [] {
        TfrmImageConvert* dialog = ShownDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->close();
    });
    EXPECT_FALSE(ShowImageConvert(nullptr, 74, slot, host_));
    EXPECT_EQ(slot, before);
}

}  // namespace
}  // namespace zoptra

// The application object must outlive every widget and die before the exit handlers run.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Qt picks its platform when the application object is made, so this has to come first. A
    // value set by the caller is kept, so the tests can also be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // also when the tests are only listed
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
