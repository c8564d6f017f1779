#pragma once
// The seven display models the tool recognises, by the row that identification returns.

#include <array>
#include <string_view>

namespace zoptra {

inline constexpr std::array<std::string_view, 7> DisplayModels = {
    "TQ410--MKA", "TQ410--MKB", "TQ410-MKC", "TQ410-MKD", "TQ630--MK", "TQ410-MK", "TQ630-MK",
};

inline constexpr int kDisplayModelCount = static_cast<int>(DisplayModels.size());

// Rows 3, 5, 6 store items as named files (make-file flow); the others by flash address.
constexpr bool ModelStoresFilesByName(int model) {
    return model == 3 || model == 5 || model == 6;
}
// Rows 0, 1 have a 480 x 272 panel; rows 2 to 6 an 800 x 480 panel.
constexpr bool ModelHasSmallPanel(int model) {
    return model == 0 || model == 1;
}
// Rows 1, 3, 5, 6 draw a QR code over a stored picture themselves.
constexpr bool ModelDrawsQrOverPicture(int model) {
    return model == 1 || model == 3 || model == 5 || model == 6;
}

}  // namespace zoptra
