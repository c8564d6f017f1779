// The display's command set: short commands beginning 02, the direct commands and plain text.

#include <algorithm>

#include "core/Catalogues.h"
#include "core/Colour.h"
#include "tools/vdisplay/DisplayAuth.h"
#include "tools/vdisplay/SimulatorState.h"

namespace zoptra {

namespace {

unsigned char At(std::string_view in, std::size_t i) {
    return static_cast<unsigned char>(in[i]);
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The line speeds the link-speed command may name.
bool KnownLineSpeed(std::uint32_t baud) {
    static constexpr std::uint32_t kSpeeds[] = {1200,  2400,   4800,   9600,   19200, 38400,
                                                57600, 115200, 230400, 460800, 921600};
    return std::find(std::begin(kSpeeds), std::end(kSpeeds), baud) != std::end(kSpeeds);
}

std::int32_t Colour565(std::string_view rgb) {
    const std::int32_t colour = At(rgb, 0) | (At(rgb, 1) << 8) | (At(rgb, 2) << 16);
    return Rgb888To565(colour);
}

// A message ending in 00 whose text starts at `from`: its length, or 0 while incomplete.
// `tooLong` is set once no end can come within the display's limit.
std::size_t TerminatedLength(std::string_view in, std::size_t from, std::size_t limit,
                             bool& tooLong) {
    const auto end = in.find('\0', from);
    tooLong = end == std::string_view::npos && in.size() > from + limit;
    return end == std::string_view::npos ? 0 : end + 1;
}

}  // namespace

void DisplaySimulator::State::Restart() {
    lineBaud = BaudOfCode(settings.Baud_Rate);
    if (lineBaud == 0) {
        lineBaud = 9600;
    }
    phase = TransferPhase::Idle;
    transfer = Transfer();
    const int restarts = screen.restarts + 1;
    screen = DisplayScreen();
    screen.restarts = restarts;
}

Step DisplaySimulator::State::Command(bool atGap, std::size_t& used) {
    const std::string_view in = input;
    const unsigned char first = At(in, 0);
    auto need = [&](std::size_t n) { return in.size() >= n; };

    switch (first) {
        case 0x02: {
            if (!need(2)) {
                return Step::NeedMore;
            }
            const unsigned char second = At(in, 1);
            if (second == 0x07) {
                return need(3) ? Command0207(atGap, used) : Step::NeedMore;
            }
            if (second == 0x10) {
                return TransferSetUp(used);
            }
            if (second == 0x43) {  // command set: row in decimal digits, no end mark
                if (!need(3)) {
                    return Step::NeedMore;
                }
                if (!IsDigit(At(in, 2))) {
                    return Step::Drop;
                }
                int value = At(in, 2) - '0';
                used = 3;
                if (value == 1) {
                    if (!need(4)) {
                        if (!atGap) {
                            return Step::NeedGap;
                        }
                    } else if (IsDigit(At(in, 3))) {
                        value = 10 + (At(in, 3) - '0');
                        used = 4;
                    }
                }
                if (value < static_cast<int>(CommandModes.size())) {
                    settings.Comm_No = static_cast<std::uint8_t>(
                        CommandModes[static_cast<std::size_t>(value)].CommandNo);
                }
                return Step::Done;
            }
            if (second == 0x42) {  // baud rate: one digit, the display's speed code
                if (!need(3)) {
                    return Step::NeedMore;
                }
                const unsigned char digit = At(in, 2);
                if (!IsDigit(digit) || BaudOfCode(digit - '0') == 0) {
                    return Step::Drop;
                }
                settings.Baud_Rate = static_cast<std::uint8_t>(digit - '0');
                lineBaud = BaudOfCode(settings.Baud_Rate);
                used = 3;
                return Step::Done;
            }
            if (second == 0x1D) {  // restart 02 1D AA 55
                if (!need(4)) {
                    return Step::NeedMore;
                }
                if (At(in, 2) != 0xAA || At(in, 3) != 0x55) {
                    return Step::Drop;
                }
                Restart();
                used = 4;
                return Step::Done;
            }
            if (second == 0x06 || second == 0x05) {  // code page / international set, form 1
                if (!need(3)) {
                    return Step::NeedMore;
                }
                (second == 0x06 ? settings.Expand_Char_No : settings.Char_No) = At(in, 2);
                used = 3;
                return Step::Done;
            }
            return Step::Drop;
        }
        case 0x1F: {
            if (!need(2)) {
                return Step::NeedMore;
            }
            if (At(in, 1) == 0x24) {  // cursor: column, row
                if (!need(4)) {
                    return Step::NeedMore;
                }
                screen.cursorColumn = At(in, 2);
                screen.cursorRow = At(in, 3);
                screen.text.clear();
                used = 4;
                return Step::Done;
            }
            if (At(in, 1) == 0x58) {  // brightness 1..4
                if (!need(3)) {
                    return Step::NeedMore;
                }
                const int level = std::clamp<int>(At(in, 2), 1, 4);
                screen.brightness = level;
                settings.back_light_set = static_cast<std::uint8_t>(level);
                settings.back_light = static_cast<std::uint8_t>(7 - level);
                used = 3;
                return Step::Done;
            }
            return Step::Drop;
        }
        case 0x1B: {
            if (!need(2)) {
                return Step::NeedMore;
            }
            if (At(in, 1) != 0x74 && At(in, 1) != 0x52) {
                return Step::Drop;
            }
            if (!need(3)) {
                return Step::NeedMore;
            }
            (At(in, 1) == 0x74 ? settings.Expand_Char_No : settings.Char_No) = At(in, 2);
            used = 3;
            return Step::Done;
        }
        case 0x0C:
        case 0x18:
            ++screen.clears;
            screen.text.clear();
            screen.cursorColumn = 1;
            screen.cursorRow = 1;
            screen.pictureShown = 0;
            screen.qrShown = false;
            used = 1;
            return Step::Done;
        case 0x07: {
            for (std::size_t i = 1; i < 4; ++i) {
                if (!need(i + 1)) {
                    return Step::NeedMore;
                }
                if (At(in, i) != 0x07) {
                    return Step::Drop;
                }
            }
            WakeUp();
            used = 4;
            return Step::Done;
        }
        default:
            if (first < 0x20) {
                return Step::Drop;
            }
            screen.text += static_cast<char>(first);
            if (screen.text.size() > kMaxScreenText) {
                screen.text.erase(0, screen.text.size() - kMaxScreenText);
            }
            used = 1;
            return Step::Done;
    }
}

Step DisplaySimulator::State::Command0207(bool atGap, std::size_t& used) {
    const std::string_view in = input;
    auto need = [&](std::size_t n) { return in.size() >= n; };
    const unsigned char code = At(in, 2);
    bool tooLong = false;

    switch (code) {
        case 0x16: {  // queries and the welcome message
            if (!need(4)) {
                return Step::NeedMore;
            }
            const unsigned char what = At(in, 3);
            used = 4;
            if (what == 0x01) {
                const std::string name =
                    faults.unknownModelName.empty() ? modelName : faults.unknownModelName;
                Answer(name + std::string(1, '\0'));
                return Step::Done;
            }
            if (what == 0x02) {
                std::string bytes;
                unsigned v = version;
                do {
                    bytes.insert(bytes.begin(), static_cast<char>(v & 0xFF));
                    v >>= 8;
                } while (v != 0);
                Answer(bytes);
                return Step::Done;
            }
            if (what == 0x05) {
                Answer(ConfigurationAnswer(settings));
                return Step::Done;
            }
            if (what == 0x06 || what == 0x07) {
                used = TerminatedLength(in, 4, kMaxTextMessage, tooLong);
                if (used == 0) {
                    return tooLong ? Step::Drop : Step::NeedMore;
                }
                (what == 0x06 ? settings.wel_mess1 : settings.wel_mess2) =
                    std::string(in.substr(4, used - 5));
                return Step::Done;
            }
            if (what == 0x09) {
                if (!need(5)) {
                    return Step::NeedMore;
                }
                settings.temp2 = At(in, 4);
                used = 5;
                return Step::Done;
            }
            return Step::Drop;
        }
        case 0x0B:
        case 0x0C:
        case 0x0E:
        case 0x0F:
        case 0x10:
        case 0x11: {
            if (!need(6)) {
                return Step::NeedMore;
            }
            const std::int32_t colour = Colour565(in.substr(3, 3));
            switch (code) {
                case 0x0B:
                    settings.tp_font_rgb_565 = colour;
                    break;
                case 0x0C:
                    settings.tp_back_rgb_565 = colour;
                    break;
                case 0x0E:
                    settings.font_Foreground_color_565 = colour;
                    break;
                case 0x0F:
                    settings.font_Background_color_565 = colour;
                    break;
                case 0x10:
                    settings.bm_font_rgb_565 = colour;
                    break;
                default:
                    settings.bm_back_rgb_565 = colour;
                    break;
            }
            DeriveReadFields(settings);
            Echo(in.substr(0, 6));
            used = 6;
            return Step::Done;
        }
        case 0x0A:
        case 0x09:
            settings.tp_mode = code;
            Echo(in.substr(0, 3));
            used = 3;
            return Step::Done;
        case 0x14:
            if (!need(4)) {
                return Step::NeedMore;
            }
            settings.line_mode = At(in, 3);
            Echo(in.substr(0, 4));
            used = 4;
            return Step::Done;
        case 0x18: {  // main text: no end mark, it ends at a pause
            const std::size_t text = in.size() - 3;
            if (text < kMaxMainText && !atGap) {
                return Step::NeedGap;
            }
            used = 3 + std::min(text, kMaxMainText);
            settings.main_str = std::string(in.substr(3, used - 3));
            return Step::Done;
        }
        case 0x1A:
        case 0x1C:
        case 0x1B: {
            if (!need(4)) {
                return Step::NeedMore;
            }
            const unsigned char n = At(in, 3);
            if (code == 0x1A) {
                screen.pictureShown = n;
                screen.qrShown = false;
            } else {
                (code == 0x1C ? settings.into_lun_bo : settings.lun_time) = n;
            }
            used = 4;
            return Step::Done;
        }
        case 0x28:
            if (!need(5)) {
                return Step::NeedMore;
            }
            settings.pic_reg = static_cast<std::uint16_t>((At(in, 3) << 8) | At(in, 4));
            DeriveReadFields(settings);
            used = 5;
            return Step::Done;
        case 0x1D:
        case 0x1E: {  // QR code of a text, alone or over picture p
            if (!need(5)) {
                return Step::NeedMore;
            }
            used = TerminatedLength(in, 5, kMaxTextMessage, tooLong);
            if (used == 0) {
                return tooLong ? Step::Drop : Step::NeedMore;
            }
            screen.qrShown = true;
            screen.qrAlignment = At(in, 3);
            screen.qrPicture = code == 0x1E ? At(in, 4) : 0;
            screen.qrText = std::string(in.substr(5, used - 6));
            screen.qrBitmap.clear();
            return Step::Done;
        }
        case 0x19: {  // QR picture: start 02 07 19 a 00, bitmap, end 02 07 19 00
            if (!need(4)) {
                return Step::NeedMore;
            }
            if (At(in, 3) == 0x00) {
                if (screen.qrBitmap.size() == kQrBitmapSize) {
                    screen.qrShown = true;
                    screen.qrAlignment = qrStartAlignment;
                    screen.qrPicture = 0;
                    screen.qrText.clear();
                }
                used = 4;
                return Step::Done;
            }
            if (!need(5)) {
                return Step::NeedMore;
            }
            qrStartAlignment = At(in, 3);
            screen.qrBitmap.clear();
            phase = TransferPhase::ReceivingQr;
            used = 5;
            return Step::Done;
        }
        case 0x05:  // storage: format, or make a file
            if (!need(4)) {
                return Step::NeedMore;
            }
            if (At(in, 3) == 0x00) {
                flash.clear();
                files.clear();
                used = 4;
                return Step::Done;
            }
            return At(in, 3) == 0x01 ? MakeFile(used) : Step::Drop;
        case 0x04: {  // link speed, 32 bits
            if (!need(7)) {
                return Step::NeedMore;
            }
            const std::uint32_t baud = ReadBe32(in.substr(3, 4));
            if (KnownLineSpeed(baud)) {
                lineBaud = baud;
            }
            used = 7;
            return Step::Done;
        }
        case 0x13: {  // authentication: 32 sealed bytes
            if (!need(35)) {
                return Step::NeedMore;
            }
            Answer(std::string("\x02\x07\x13", 3) +
                   SealAuthenticationAnswer(in.substr(3, 32), keys, faults.wrongKeys));
            used = 35;
            return Step::Done;
        }
        case 0x15:  // factory reset 02 07 15 27 27
            if (!need(5)) {
                return Step::NeedMore;
            }
            if (At(in, 3) != 0x27 || At(in, 4) != 0x27) {
                return Step::Drop;
            }
            settings = factory;
            Restart();
            used = 5;
            return Step::Done;
        case 0x27:  // start download outside a set-up: nothing to start
            if (!need(5)) {
                return Step::NeedMore;
            }
            if (At(in, 3) != 0x27 || At(in, 4) != 0x27) {
                return Step::Drop;
            }
            used = 5;
            return Step::Done;
        default:
            return Step::Drop;
    }
}

}  // namespace zoptra
