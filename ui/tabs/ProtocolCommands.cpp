// The tabs' commands as sent on a line: direct commands through its handle of their own, display
// commands through its display port handle, both at the line's port and speed.

#include <QString>

#include "comm/Vfd.h"
#include "imaging/PictureBytes.h"
#include "protocol/LcdQrPicture.h"
#include "protocol/LcdSettings.h"
#include "ui/tabs/TabCommands.h"

namespace zoptra {

namespace {

QString FromU16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

template <class Send>
CommandResult Run(Send send) {
    std::u16string errText;
    const bool ok = send(errText);
    return {ok, FromU16(errText)};
}

std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value);
}

class LineCommands final : public TabCommands {
  public:
    explicit LineCommands(Line& line) : line_(line) {}
    CommandResult ShowPicture(int pictureNo) override {
        return Run([&](auto& e) { return LcdShowPicture(line_, Byte(pictureNo), e); });
    }
    CommandResult SetPlaySelection(int mask) override {
        return Run([&](auto& e) { return LcdSetPlaySelection(line_, mask, e); });
    }
    CommandResult SetStandbySeconds(int seconds) override {
        return Run([&](auto& e) { return LcdSetStandbySeconds(line_, seconds, e); });
    }
    CommandResult SetIntervalSeconds(int seconds) override {
        return Run([&](auto& e) { return LcdSetIntervalSeconds(line_, seconds, e); });
    }
    CommandResult SendText(const std::string& bytes) override {
        return Run([&](auto& e) { return VfdSendText(line_, bytes, e); });
    }
    CommandResult SendTextAt(int row, int column, const std::string& bytes) override {
        return Run(
            [&](auto& e) { return VfdSendTextAt(line_, Byte(row), Byte(column), bytes, e); });
    }
    CommandResult ClearDisplay() override {
        return Run([&](auto& e) { return VfdClearDisplay(line_, 0, e); });
    }
    CommandResult SendRaw(const std::string& bytes) override {
        return Run([&](auto& e) { return VfdSendRaw(line_, bytes, e); });
    }
    CommandResult ShowQrCode(int alignment, const std::string& text) override {
        return Run([&](auto& e) { return LcdShowQrCode(line_, Byte(alignment), 0, text, e); });
    }
    CommandResult ShowQrCodeAt(int alignment, int pictureNo, const std::string& text) override {
        return Run([&](auto& e) {
            return LcdShowQrCodeAt(line_, Byte(alignment), Byte(pictureNo), text, e);
        });
    }
    std::optional<int> ShowQrPictureFlow(const QString& fileName, int alignment) override {
        std::u16string openText;
        return LcdShowQrPicture(
            line_, ToU16(fileName), alignment,
            [](const std::u16string& file, int width, int height) {
                return PictureToMonoBitmap(file, width, height);
            },
            openText);
    }
    CommandResult FormatStorage() override {
        return Run([&](auto& e) { return LcdFormatStorage(line_, e); });
    }

  private:
    Line& line_;
};

}  // namespace

std::unique_ptr<TabCommands> MakeProtocolCommands(Line& line) {
    return std::make_unique<LineCommands>(line);
}

}  // namespace zoptra
