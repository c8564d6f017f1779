#include "protocol/Messages.h"

#include <initializer_list>

#include "core/Crc16.h"
#include "core/Hex.h"

namespace zoptra::msg {
namespace {

std::string Bytes(std::initializer_list<unsigned char> values) {
    return std::string(values.begin(), values.end());
}

const std::string kCommand = Bytes({0x02, 0x07});

std::string Command(std::initializer_list<unsigned char> tail) {
    return kCommand + Bytes(tail);
}

// A number as the display takes it: its hex digits (at least 2 x byteCount), then bytes.
std::string NumberBytes(std::int32_t value, int byteCount) {
    return HexToBytes(IntToHexBytes(value, byteCount)).value_or(std::string());
}

// Decimal ASCII digits without sign; a negative value has no such form.
std::string Decimal(std::int32_t value) {
    return value < 0 ? std::string() : std::to_string(value);
}

std::string ColourCommand(unsigned char code, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue) {
    return Command({code, red, green, blue});
}

}  // namespace

std::string Identify() {
    return Command({0x16, 0x01});
}
std::string FirmwareVersion() {
    return Command({0x16, 0x02});
}
std::string ReadConfiguration() {
    return Command({0x16, 0x05});
}

std::string TextColor(std::uint8_t area, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    switch (area) {
        case 2:
            return ColourCommand(0x0B, red, green, blue);
        case 3:
            return ColourCommand(0x0E, red, green, blue);
        case 4:
            return ColourCommand(0x10, red, green, blue);
        default:
            return {};
    }
}

std::string BackColor(std::uint8_t area, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    switch (area) {
        case 2:
            return ColourCommand(0x0C, red, green, blue);
        case 3:
            return ColourCommand(0x0F, red, green, blue);
        case 4:
            return ColourCommand(0x11, red, green, blue);
        default:
            return {};
    }
}

std::string TitleMode(std::uint8_t mode) {
    return Command({mode});
}
std::string MainTextLines(std::uint8_t lineMode) {
    return Command({0x14, lineMode});
}
std::string MainText(std::string_view text) {
    return Command({0x18}) + std::string(text);
}
std::string ShowPicture(std::uint8_t picture) {
    return Command({0x1A, picture});
}
std::string PlaySelection(std::int32_t mask) {
    return Command({0x28}) + NumberBytes(mask, 2);
}
std::string StandbySeconds(std::int32_t seconds) {
    return Command({0x1C}) + NumberBytes(seconds, 1);
}
std::string IntervalSeconds(std::int32_t seconds) {
    return Command({0x1B}) + NumberBytes(seconds, 1);
}

std::string QrCode(std::uint8_t alignment, std::uint8_t second, std::string_view text) {
    return Command({0x1D, alignment, second}) + std::string(text) + Bytes({0x00});
}

std::string QrCodeAt(std::uint8_t alignment, std::uint8_t picture, std::string_view text) {
    return Command({0x1E, alignment, picture}) + std::string(text) + Bytes({0x00});
}

std::string QrPictureStart(std::uint8_t alignment, std::uint8_t second) {
    return Command({0x19, alignment, second});
}
std::string QrPictureEnd() {
    return Command({0x19, 0x00});
}
std::string FormatStorage() {
    return Command({0x05, 0x00});
}

std::string CommandMode(std::int32_t index) {
    return Bytes({0x02, 0x43}) + Decimal(index);
}
std::string DisplayBaudRate(std::int32_t index) {
    return Bytes({0x02, 0x42}) + Decimal(index);
}

std::string WelcomeLine1(std::string_view text) {
    return Command({0x16, 0x06}) + std::string(text) + Bytes({0x00});
}
std::string WelcomeLine2(std::string_view text) {
    return Command({0x16, 0x07}) + std::string(text) + Bytes({0x00});
}
std::string WelcomeScroll(std::uint8_t flags) {
    return Command({0x16, 0x09, flags});
}

std::string Authentication(std::string_view sealed) {
    return Command({0x13}) + std::string(sealed);
}

std::string StartDownload(std::uint32_t address, std::uint32_t size) {
    return Bytes({0x02, 0x10}) + Be32(address) + Be32(size);
}
std::string StartBlockDownload() {
    return Command({0x27, 0x27, 0x27});
}

std::string MakeFile(std::string_view fileName, std::string_view sizeDecimal,
                     std::string_view crcDecimal) {
    std::string m = Command({0x05, 0x01});
    m.append(fileName).append(",").append(sizeDecimal).append(",").append(crcDecimal);
    m.push_back('\n');
    return m;
}

std::string LinkSpeed(std::int32_t baudRate) {
    return Command({0x04}) + NumberBytes(baudRate, 4);
}
std::string UpgradeWakeUp() {
    return Bytes({0x07, 0x07, 0x07, 0x07});
}

std::string Be32(std::uint32_t value) {
    return Bytes({static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                  static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)});
}

std::string ActFrame(char type, std::string_view field, std::string_view payload) {
    std::string frame = "ACT=";
    frame.push_back(type);
    frame += ",L=";
    frame += IntToHexLen(static_cast<std::uint32_t>(payload.size()), 3);
    frame.push_back(',');
    std::string four(field.substr(0, 4));
    four.resize(4, '\0');
    frame += four;
    frame.append(payload);
    frame += Crc16Bytes(Crc16OfText(frame));
    return frame;
}

std::string BlockAnswer(std::string_view blockField, std::string_view block) {
    std::string padded(block);
    if (padded.size() < 256)
        padded.resize(256, '\0');
    return ActFrame('0', blockField, padded);
}

std::string FirmwareAnnouncement(std::uint32_t imageSize, std::uint16_t imageCrc) {
    return ActFrame('1', Be32(imageSize), Crc16Bytes(imageCrc));
}

}  // namespace zoptra::msg
