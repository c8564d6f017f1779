#pragma once
// The values a settings record shows in the window's form (rows of the catalogue selectors,
// texts decoded in the selected code page, colours as the panels hold them) and the record the
// form gives back. The window and zoptra-cli both go through these rules, so "apply" sends what
// the window sends after "Load Settings" and "All Download".

#include <array>
#include <cstdint>
#include <string>

#include "core/DisplayInfo.h"

namespace zoptra {

inline constexpr int kNoRow = -1;  // a selector with no row selected

// Limits of the picture show's controls.
inline constexpr std::uint16_t kShowSlotsMask = 0x03FF;  // slots 76 to 85
inline constexpr int kMaxStandbySeconds = 120;
inline constexpr int kMinIntervalSeconds = 1;
inline constexpr int kMaxIntervalSeconds = 10;

struct SettingsForm {
    int baudRow = kNoRow;  // row of DisplayBaudRates
    bool scrollLine1 = true;
    bool scrollLine2 = true;
    int interCharRow = kNoRow;  // row of InterChars
    int codePageRow = kNoRow;   // row of CodePages: the number gathered into Expand_Char_No
    // The welcome lines and the main text each convert through a code-page row of their own,
    // which the window's boxes let the operator pick apart from codePageRow.
    int welcomeCodePageRow = kNoRow;
    int mainTextCodePageRow = kNoRow;
    int commandRow = kNoRow;  // row of CommandModes
    std::u16string welcomeLine1;
    std::u16string welcomeLine2;
    std::array<std::u16string, 4> mainText;
    // 24-bit colours (0x00BBGGRR) of the six panels.
    std::int32_t textColour = 0;
    std::int32_t textBackColour = 0;
    std::int32_t footerTextColour = 0;
    std::int32_t footerBackColour = 0;
    std::int32_t headerTextColour = 0;
    std::int32_t headerBackColour = 0;
    int brightnessRow = kNoRow;   // 0..3: 20 %, 40 %, 60 %, 100 %
    int lineMode = 0;             // 1 = two lines, 2 = four lines, 0 = neither chosen
    std::uint8_t headerMode = 0;  // kTitleShowsText or kTitleShowsPicture, 0 = neither chosen
    std::uint16_t picReg = 0;
    int standbySeconds = 0;
    int intervalSeconds = kMinIntervalSeconds;
};

// The Windows code page a CodePages row converts with; a row outside the table (a number read
// that is in no row) converts through code page 437, the page of row 0.
int CodePageOfRow(int row);

// The text a box shows for a decoded text: a box cannot hold the lone NUL that decoding nothing
// (or one zero byte) gives.
std::u16string BoxTextOf(const std::u16string& decoded);
// The same for bytes in a code page; bytes that cannot be decoded show as nothing.
std::u16string BoxTextOfBytes(const std::string& bytes, int codePage);

// The form showing a record: every selector on the row of the record's number (kNoRow for a
// number in no row), the texts decoded in the record's code page, the main text cut into its
// four lines, the picture show within the limits of its controls.
SettingsForm FormOfSettings(const TDisplayInfo& info);

// Gathers the form into the record: a selector without a row keeps the record's number, the
// texts are padded to their fields (in the form too, as the boxes then show them) and converted,
// a text that cannot be converted keeps the record's bytes, both forms of each colour follow the
// panel, temp1 and the gather flags of temp2 are set.
void GatherForm(SettingsForm& form, TDisplayInfo& info);

// The record as the window holds it after showing it in its form and gathering it again.
TDisplayInfo AsGathered(TDisplayInfo info);

}  // namespace zoptra
