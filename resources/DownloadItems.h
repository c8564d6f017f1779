#pragma once
// The 93 items the tool can download into a display: name, place in the flash of the
// fixed-address models, file name on the file-system models. Position p of the download list is
// row p - 1 of DownloadItems; position 94 is the end mark and has no row.

#include <array>
#include <string>
#include <string_view>

namespace zoptra {

struct TDownloadItem {
    std::string_view Name;          // shown in lists and logs; stem of the resource name
    std::string_view FlashAddress;  // "0x" + 8 upper-case hex digits; "0xFFFFFFFF": no address
    std::string_view ThumbAddress;  // same form; "0x00000000" except the 14 picture rows
    std::string_view FileName;      // name of the file on a file-system model
    std::string_view KeyText;       // empty in every row: the keys live in the key file only
};

inline constexpr int kDownloadItemCount = 93;
inline constexpr int kFirstPictureItemRow = 76;  // slot 73
inline constexpr int kLastPictureItemRow = 89;   // slot 86
inline constexpr int kSystemItemRow = 90;
inline constexpr int kBig5GbkItemRow = 91;
inline constexpr int kFirmwareItemRow = 92;

inline constexpr std::string_view kNoFlashAddress = "0xFFFFFFFF";

extern const std::array<TDownloadItem, kDownloadItemCount> DownloadItems;

// What a row holds; the font kinds decide the shape of the glyphs of its resources.
enum class ItemKind {
    LargeFont,       // 256 glyphs, 80 x 40 (800 x 480 panel) or 48 x 24 (480 x 272 panel)
    Cp437Font40,     // "CP437_40x40": 256 glyphs of 40 x 40, only for 800 x 480
    GbkFont,         // "CP936_GBK": 126 x 191 cells of 40 x 40, only for 800 x 480
    SmallFont,       // "mini_" fonts: 256 glyphs, 48 x 24 (800 x 480) or 32 x 16 (480 x 272)
    LargeInterChar,  // 12 glyphs, the large sizes
    SmallInterChar,  // 12 glyphs, the small sizes
    Picture,         // the bytes come from a picture slot
    System,          // only from a chosen file
    Big5Gbk,         // the Big5-to-GBK table
    Firmware,
    None,  // not a row
};
ItemKind DownloadItemKind(int row);
bool IsFontItemRow(int row);  // rows 0 to 75

// The picture slot of a picture row (73 to 86), or 0 for any other row.
int PictureSlotOfItemRow(int row);

}  // namespace zoptra
