// Pictures fitted to a slot as the image dialog fits them when the operator confirms at once:
// covered at the preview's scale, centre part taken.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <vector>

#include "app/cli/CliPicture.h"

namespace zoptra::cli {
namespace {

// A picture of size in a grid of coloured cells, cells[row][column].
QImage Grid(QSize size, const std::vector<std::vector<Qt::GlobalColor>>& cells) {
    QImage picture(size, QImage::Format_RGB888);
    const int rows = static_cast<int>(cells.size());
    const int columns = static_cast<int>(cells.front().size());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const auto& row = cells[static_cast<std::size_t>(y * rows / size.height())];
            picture.setPixelColor(x, y, row[static_cast<std::size_t>(x * columns / size.width())]);
        }
    }
    return picture;
}

struct FitCase {
    const char* name;
    QSize picture;
    std::vector<std::vector<Qt::GlobalColor>> cells;
    QSize slot;
    // Expected colour at points of the result.
    std::vector<std::pair<QPoint, Qt::GlobalColor>> expected;
};

class FitToSlot : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToSlot, TakesTheCentreAtThePreviewScale) {
    const FitCase& c = GetParam();
    const QImage fitted = FitPictureToSlot(Grid(c.picture, c.cells), c.slot);
    ASSERT_EQ(fitted.size(), c.slot);
    EXPECT_EQ(fitted.format(), QImage::Format_RGB888);
    for (const auto& [at, colour] : c.expected) {
        EXPECT_EQ(fitted.pixelColor(at), QColor(colour)) << at.x() << "," << at.y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitToSlot,
    ::testing::Values(
        // As high as the slot and three times as wide: the middle third.
        FitCase{
            "WidePicture",
            QSize(2400, 480),
            {{Qt::blue, Qt::red, Qt::green}},
            QSize(800, 480),
            {{QPoint(0, 0), Qt::red}, {QPoint(799, 479), Qt::red}, {QPoint(400, 240), Qt::red}}},
        // As wide as the slot and three times as high: the middle third.
        FitCase{"TallPicture",
                QSize(800, 1440),
                {{Qt::blue}, {Qt::red}, {Qt::green}},
                QSize(800, 480),
                {{QPoint(0, 0), Qt::red}, {QPoint(799, 479), Qt::red}}},
        // Twice the slot in both directions: shrunk to the slot, all of it kept.
        FitCase{"TwiceTheSlot",
                QSize(960, 544),
                {{Qt::blue, Qt::red}, {Qt::green, Qt::yellow}},
                QSize(480, 272),
                {{QPoint(2, 2), Qt::blue},
                 {QPoint(477, 2), Qt::red},
                 {QPoint(2, 269), Qt::green},
                 {QPoint(477, 269), Qt::yellow}}},
        // Smaller than the slot: stretched over the whole slot.
        FitCase{"SmallPicture",
                QSize(120, 68),
                {{Qt::red}, {Qt::green}},
                QSize(240, 80),
                {{QPoint(0, 0), Qt::red},
                 {QPoint(239, 38), Qt::red},
                 {QPoint(0, 41), Qt::green},
                 {QPoint(239, 79), Qt::green}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LoadPicture, RefusesWhatIsNoPicture) {
    EXPECT_FALSE(LoadPicture("/nonexistent/picture.png").ok());
    const Result<QImage> unknown = LoadPicture("notes.txt");
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().find(u"notes.txt"), std::u16string::npos);
}

}  // namespace
}  // namespace zoptra::cli
