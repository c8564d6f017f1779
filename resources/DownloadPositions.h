#pragma once
// Where the download list, the item table and the picture slots meet. The download list counts
// positions from 1 so that position 0 stays unused and 94 is its end mark; the item table counts
// rows from 0; the picture slots keep the tags 73 to 86 of the picture tab. Every crossing between
// the three goes through the functions below.

namespace zoptra {

// Picture slots, by tag.
inline constexpr int kFirstSlot = 73;
inline constexpr int kLastSlot = 86;
inline constexpr int kSlotCount = kLastSlot - kFirstSlot + 1;

// Positions of the download list.
inline constexpr int kFirstFontPos = 1;
inline constexpr int kLastFontPos = 76;
inline constexpr int kFirstPicturePos = 77;
inline constexpr int kLastPicturePos = 90;
inline constexpr int kSystemPos = 91;
inline constexpr int kBig52GbkPos = 92;
inline constexpr int kFirmwarePos = 93;
inline constexpr int kEndMarkPos = 94;

// Position p of the download list is row p - 1 of the item table.
constexpr int ItemRowOfPos(int pos) {
    return pos - 1;
}
constexpr int PosOfItemRow(int row) {
    return row + 1;
}

// Slot t is position t + 4 (and so row t + 3).
constexpr int PosOfSlot(int slot) {
    return slot + 4;
}
constexpr int SlotOfPos(int pos) {
    return pos - 4;
}

constexpr bool IsFontPos(int pos) {
    return pos >= kFirstFontPos && pos <= kLastFontPos;
}
constexpr bool IsPicturePos(int pos) {
    return pos >= kFirstPicturePos && pos <= kLastPicturePos;
}

static_assert(PosOfSlot(kFirstSlot) == kFirstPicturePos && PosOfSlot(kLastSlot) == kLastPicturePos);

}  // namespace zoptra
