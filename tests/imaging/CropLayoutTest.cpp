#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "imaging/CropLayout.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra {
namespace {

const PixelSize kPanel(884, 662);

bool Opaque(const Pixels& p) {
    return std::all_of(p.argb.begin(), p.argb.end(),
                       [](std::uint32_t v) { return AlphaOf(v) == 255; });
}

struct PreviewCase {
    PixelSize target, picture, preview;
};

TEST(CropLayout, PreviewSizes) {
    const PreviewCase cases[] = {
        {{800, 480}, {1600, 900}, {854, 480}},  {{800, 480}, {1920, 1080}, {854, 480}},
        {{480, 272}, {1024, 768}, {480, 360}},  {{240, 80}, {500, 500}, {240, 240}},
        {{800, 480}, {3000, 500}, {2883, 480}},  // 480.5 rounds to even
        {{800, 480}, {800, 600}, {800, 600}},    // width fits: unscaled
        {{800, 480}, {1000, 300}, {1000, 300}},  // height fits: unscaled
        {{800, 480}, {640, 480}, {800, 480}},    // fits: the target box
        {{800, 480}, {800, 480}, {800, 480}},   {{800, 480}, {480, 800}, {480, 800}},
        {{120, 40}, {121, 41}, {120, 41}},  // the width fits first
    };
    for (const PreviewCase& c : cases) {
        EXPECT_EQ(CropLayout::PreviewSize(c.target, c.picture), c.preview)
            << c.picture.width() << " x " << c.picture.height();
    }
}

TEST(CropLayout, CentringRoundsTowardZero) {
    EXPECT_EQ(CropLayout::CentreIn(kPanel, {800, 480}), PixelPoint(42, 91));
    EXPECT_EQ(CropLayout::CentreIn(kPanel, {854, 480}), PixelPoint(15, 91));
    EXPECT_EQ(CropLayout::CentreIn(kPanel, {2883, 480}), PixelPoint(-999, 91));  // -1999 / 2
    EXPECT_EQ(CropLayout::CentreIn(kPanel, {480, 801}), PixelPoint(202, -69));   // -139 / 2
}

struct KeepCase {
    const char* what;
    PixelRect select, image, kept;
};

TEST(CropLayout, KeepSelectInImage) {
    const PixelRect image(15, 91, 854, 480);
    const KeepCase cases[] = {
        {"inside stays", {30, 91, 800, 480}, image, {30, 91, 800, 480}},
        {"past the right edge", {100, 91, 800, 480}, image, {69, 91, 800, 480}},
        {"past the left edge", {-5, 91, 800, 480}, image, {15, 91, 800, 480}},
        {"above", {30, 50, 800, 480}, image, {30, 91, 800, 480}},
        {"below", {30, 200, 800, 480}, image, {30, 91, 800, 480}},
        // taller preview: the frame moves only up and down
        {"tall preview, below", {0, 400, 480, 272}, {202, 151, 480, 360}, {202, 239, 480, 272}},
        {"tall preview, above", {300, 100, 480, 272}, {202, 151, 480, 360}, {202, 151, 480, 272}},
        // a frame wider than the preview ends on the preview's left edge
        {"wider frame", {42, 91, 800, 480}, {202, -69, 480, 800}, {202, 91, 800, 480}},
        {"wider frame, far left", {-500, 91, 800, 480}, {202, -69, 480, 800}, {202, 91, 800, 480}},
        // and one taller than the preview on its top edge
        {"taller frame", {10, 10, 100, 100}, {0, 50, 300, 40}, {10, 50, 100, 100}},
    };
    for (const KeepCase& c : cases) {
        EXPECT_EQ(CropLayout::KeepSelectInImage(c.select, c.image), c.kept) << c.what;
    }
}

TEST(CropLayout, TwelveMarks) {
    // left, top, right, bottom (exclusive) of each mark for an 800 x 480 frame
    const int expected800x480[12][4] = {
        {0, 0, 10, 10},    {790, 0, 800, 10}, {0, 470, 10, 480},    {790, 470, 800, 480},
        {0, 235, 10, 245}, {395, 0, 405, 10}, {792, 235, 800, 245}, {395, 470, 405, 480},
        {0, 0, 4, 480},    {0, 0, 800, 4},    {796, 0, 800, 480},   {0, 476, 800, 480},
    };
    const auto marks = CropLayout::SelectMarks({800, 480});
    for (int i = 0; i < 12; ++i) {
        const PixelRect r = marks[std::size_t(i)];
        EXPECT_EQ((std::array{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}),
                  (std::array{expected800x480[i][0], expected800x480[i][1], expected800x480[i][2],
                              expected800x480[i][3]}))
            << "mark " << i;
    }
    // Odd sizes: the middle is H div 2 and W div 2.
    const auto odd = CropLayout::SelectMarks({121, 41});
    EXPECT_EQ(odd[4], PixelRect(0, 15, 10, 10));
    EXPECT_EQ(odd[5], PixelRect(55, 0, 10, 10));
}

class Render : public testing::Test {
  protected:
    static Pixels RenderAfterOpen(PixelSize target, const Pixels& picture, bool drag) {
        CropLayout layout(kPanel, target);
        layout.Show();
        layout.OpenPicture(PixelSize(picture.width, picture.height));
        if (drag) {
            layout.KeepSelectInImage();
        }
        return RenderSelection(picture, layout);
    }
};

TEST_F(Render, UnmovedFrameOnAWidePictureTakesTheMiddle) {
    // 1600 x 900 is previewed at 854 x 480; the 800-wide frame leaves 27 preview columns on
    // either side, each about 1600 / 854 = 1.87 picture columns wide.
    const Pixels result = RenderAfterOpen({800, 480}, test::ColumnCoded(1600, 900), false);
    ASSERT_EQ(PixelSize(result.width, result.height), PixelSize(800, 480));
    EXPECT_TRUE(Opaque(result));
    const int first = test::SourceColumn(result, 0, 240);
    const int last = test::SourceColumn(result, 799, 240);
    // the picture column under the centre of preview columns 27 and 826
    EXPECT_NEAR(first, 27.5 * 1600.0 / 854, 1.0);
    EXPECT_NEAR(last, 826.5 * 1600.0 / 854, 1.0);
    EXPECT_NEAR(first + last, 1599, 1);  // the same cut on both sides
    // Whole pixels: every result column is one source column, rising left to right.
    int previous = -1;
    for (int x = 0; x < 800; ++x) {
        const int column = test::SourceColumn(result, x, 0);
        EXPECT_GT(column, previous);
        previous = column;
    }
}

TEST_F(Render, FittingPictureIsStretchedOverTheWholeTarget) {
    const Pixels result = RenderAfterOpen({800, 480}, test::ColumnCoded(640, 480), false);
    EXPECT_EQ(test::SourceColumn(result, 0, 0), 0);
    EXPECT_EQ(test::SourceColumn(result, 799, 479), 639);
    EXPECT_EQ(BlueOf(result.At(0, 479)), 479 % 256);
}

TEST_F(Render, UncoveredColumnsOfAWiderFrameStayWhite) {
    // 480 x 800 is shown unscaled; after a drag the frame sits on the preview's left edge and
    // columns 480 to 799 of the result lie beside the picture.
    const Pixels result = RenderAfterOpen({800, 480}, test::ColumnCoded(480, 800), true);
    EXPECT_EQ(test::SourceColumn(result, 0, 0), 0);
    EXPECT_EQ(test::SourceColumn(result, 479, 0), 479);
    EXPECT_EQ(BlueOf(result.At(0, 0)), 160);  // row 160 of the picture: (800 - 480) / 2
    for (int x : {480, 600, 799}) {
        EXPECT_EQ(result.At(x, 100), test::Rgb(255, 255, 255)) << x;
    }
}

TEST_F(Render, TallPreviewFrameMovesOnlyVertically) {
    CropLayout layout(kPanel, {480, 272});
    layout.Show();
    layout.OpenPicture({1024, 768});
    EXPECT_EQ(layout.Image().size(), PixelSize(480, 360));
    layout.MoveSelect(layout.Select().topLeft() + PixelPoint(50, 500));
    layout.KeepSelectInImage();
    EXPECT_EQ(layout.Select().left(), layout.Image().left());
    EXPECT_EQ(layout.Select().bottom(), layout.Image().bottom());
    EXPECT_EQ(layout.PictureRectInResult(), PixelRect(0, -88, 480, 360));
}

// Confirmed at once: the picture covers the target at the preview's scale, its centre taken.
// A picture of size in a grid of coloured cells, cells[row][column].
Pixels Grid(PixelSize size, const std::vector<std::vector<std::uint32_t>>& cells) {
    Pixels picture(size.width(), size.height(), test::kBlack);
    const int rows = static_cast<int>(cells.size());
    const int columns = static_cast<int>(cells.front().size());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const auto& row = cells[static_cast<std::size_t>(y * rows / size.height())];
            picture.At(x, y) = row[static_cast<std::size_t>(x * columns / size.width())];
        }
    }
    return picture;
}

struct FitCase {
    const char* name;
    PixelSize picture;
    std::vector<std::vector<std::uint32_t>> cells;
    PixelSize slot;
    // Expected colour at points of the result.
    std::vector<std::pair<PixelPoint, std::uint32_t>> expected;
};

class ConfirmedAtOnce : public ::testing::TestWithParam<FitCase> {};

TEST_P(ConfirmedAtOnce, TakesTheCentreAtThePreviewScale) {
    const FitCase& c = GetParam();
    const Pixels fitted = RenderConfirmedAtOnce(Grid(c.picture, c.cells), c.slot);
    ASSERT_EQ(PixelSize(fitted.width, fitted.height), c.slot);
    EXPECT_TRUE(Opaque(fitted));
    for (const auto& [at, colour] : c.expected) {
        EXPECT_EQ(fitted.At(at.x(), at.y()), colour) << at.x() << "," << at.y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmedAtOnce,
    ::testing::Values(
        // As high as the slot and three times as wide: the middle third.
        FitCase{"WidePicture",
                PixelSize(2400, 480),
                {{test::kBlue, test::kRed, test::kGreen}},
                PixelSize(800, 480),
                {{PixelPoint(0, 0), test::kRed},
                 {PixelPoint(799, 479), test::kRed},
                 {PixelPoint(400, 240), test::kRed}}},
        // As wide as the slot and three times as high: the middle third.
        FitCase{"TallPicture",
                PixelSize(800, 1440),
                {{test::kBlue}, {test::kRed}, {test::kGreen}},
                PixelSize(800, 480),
                {{PixelPoint(0, 0), test::kRed}, {PixelPoint(799, 479), test::kRed}}},
        // Twice the slot in both directions: shrunk to the slot, all of it kept.
        FitCase{"TwiceTheSlot",
                PixelSize(960, 544),
                {{test::kBlue, test::kRed}, {test::kGreen, test::kYellow}},
                PixelSize(480, 272),
                {{PixelPoint(2, 2), test::kBlue},
                 {PixelPoint(477, 2), test::kRed},
                 {PixelPoint(2, 269), test::kGreen},
                 {PixelPoint(477, 269), test::kYellow}}},
        // Smaller than the slot: stretched over the whole slot.
        FitCase{"SmallPicture",
                PixelSize(120, 68),
                {{test::kRed}, {test::kGreen}},
                PixelSize(240, 80),
                {{PixelPoint(0, 0), test::kRed},
                 {PixelPoint(239, 38), test::kRed},
                 {PixelPoint(0, 41), test::kGreen},
                 {PixelPoint(239, 79), test::kGreen}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DrawStretched, CopiesWholePixels) {
    const Pixels source = test::ColumnCoded(5, 3);
    Pixels same(5, 3, test::kBlack);
    DrawStretched(same, PixelRect(0, 0, 5, 3), source);
    EXPECT_EQ(same, source);

    Pixels doubled(10, 6, test::kBlack);
    DrawStretched(doubled, PixelRect(0, 0, 10, 6), source);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(test::SourceColumn(doubled, x, 0), x / 2);
    }

    Pixels shrunk(3, 1, test::kBlack);
    const Pixels wide = test::ColumnCoded(300, 1);
    DrawStretched(shrunk, PixelRect(0, 0, 3, 1), wide);
    std::set<int> columns;
    for (int x = 0; x < 3; ++x) {
        columns.insert(test::SourceColumn(shrunk, x, 0));
    }
    EXPECT_EQ(columns, (std::set<int>{50, 150, 250}));  // the centre of each third
}

TEST(DrawStretched, ClipsAndLeavesTheRestAlone) {
    Pixels dest(4, 4, test::kWhite);
    DrawStretched(dest, PixelRect(-2, 2, 4, 4), test::Filled(2, 2, test::kBlack));
    EXPECT_EQ(dest.At(0, 2), test::Rgb(0, 0, 0));
    EXPECT_EQ(dest.At(1, 3), test::Rgb(0, 0, 0));
    EXPECT_EQ(dest.At(2, 2), test::Rgb(255, 255, 255));
    EXPECT_EQ(dest.At(0, 1), test::Rgb(255, 255, 255));
}

}  // namespace
}  // namespace zoptra
