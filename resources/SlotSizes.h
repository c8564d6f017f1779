#pragma once
// The picture each picture slot of the item table (rows 73 to 86) holds, by model row.

namespace zoptra {

struct SlotSize {
    int width = 0;
    int height = 0;
    bool Offered() const { return width > 0 && height > 0; }
    bool operator==(const SlotSize&) const = default;
};

// The size a slot's picture has for a model row; an empty size where the slot is not offered
// (the guest picture 86 outside rows 3, 5, 6, an unknown row or tag).
SlotSize SlotPictureSize(int tag, int modelRow);

}  // namespace zoptra
