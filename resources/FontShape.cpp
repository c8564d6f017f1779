#include "resources/FontShape.h"

#include <array>

#include "resources/AsciiCase.h"
#include "resources/DownloadItems.h"
#include "resources/ResourceNames.h"

namespace zoptra {

namespace {

constexpr std::array<int, kInterCharGlyphCount> kInterCharCodes = {
    0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};

constexpr int kGbkFirstLead = 0x81;
constexpr int kGbkFirstTrail = 0x40;

// Glyph sizes: the large sizes are 40 wide and 80 high on the 800 x 480 panel, 24 x 48 on the
// 480 x 272 panel; the small ("mini_") sizes are one step down.
constexpr FontShape kLarge800{FontLayout::CodePage, 40, 80};
constexpr FontShape kLarge480{FontLayout::CodePage, 24, 48};
constexpr FontShape kSmall800{FontLayout::CodePage, 24, 48};
constexpr FontShape kSmall480{FontLayout::CodePage, 16, 32};

FontShape WithLayout(FontShape shape, FontLayout layout) {
    shape.Layout = layout;
    return shape;
}

}  // namespace

int FontShape::GlyphCount() const {
    switch (Layout) {
        case FontLayout::CodePage:
            return 256;
        case FontLayout::InterChar:
            return kInterCharGlyphCount;
        case FontLayout::Gbk:
            return kGbkLeadCount * kGbkTrailCount;
    }
    return 0;
}

int GlyphCode(FontLayout layout, int index) {
    switch (layout) {
        case FontLayout::CodePage:
            return index;
        case FontLayout::InterChar:
            return kInterCharCodes[static_cast<std::size_t>(index)];
        case FontLayout::Gbk:
            return (kGbkFirstLead + index / kGbkTrailCount) * 256 + kGbkFirstTrail +
                   index % kGbkTrailCount;
    }
    return 0;
}

std::optional<FontShape> FontShapeOfItem(int itemRow, int modelRow) {
    if (modelRow < 0 || modelRow >= kDisplayModelCount) {
        return std::nullopt;
    }
    const bool large = IsLargePanelModel(modelRow);
    switch (DownloadItemKind(itemRow)) {
        case ItemKind::LargeFont:
            return large ? kLarge800 : kLarge480;
        case ItemKind::SmallFont:
            return large ? kSmall800 : kSmall480;
        case ItemKind::LargeInterChar:
            return WithLayout(large ? kLarge800 : kLarge480, FontLayout::InterChar);
        case ItemKind::SmallInterChar:
            return WithLayout(large ? kSmall800 : kSmall480, FontLayout::InterChar);
        case ItemKind::Cp437Font40:
            if (large) {
                return FontShape{FontLayout::CodePage, 40, 40};
            }
            return std::nullopt;
        case ItemKind::GbkFont:
            if (large) {
                return FontShape{FontLayout::Gbk, 40, 40};
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<FontShape> FontShapeOfResource(std::string_view resourceName) {
    // One model row of each panel stands for all rows with that panel.
    for (const int modelRow : {0, 2}) {
        for (int row = 0; IsFontItemRow(row); ++row) {
            if (CompareIgnoringCase(FontResourceName(row, modelRow), resourceName) == 0) {
                return FontShapeOfItem(row, modelRow);
            }
        }
    }
    return std::nullopt;
}

}  // namespace zoptra
