#pragma once
// What a setting command goes out through: one call per kind of command, each true when done
// and false with its text. SendSettingCommand is the one dispatch from a SettingCommand value to
// these calls, for All Download, zoptra-cli's apply and the window's "Setting" buttons alike;
// ProtocolSettingSender sends them on a line as the display protocol and the direct commands do.

#include <cstdint>
#include <string>

#include "comm/Line.h"
#include "engine/SettingCommand.h"

namespace zoptra {

class SettingSender {
  public:
    virtual ~SettingSender() = default;

    virtual bool SetCommandMode(int row, std::u16string& errText) = 0;
    virtual bool SetBaudRate(int row, std::u16string& errText) = 0;
    virtual bool SetTextColor(int area, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                              std::u16string& errText) = 0;
    virtual bool SetBackColor(int area, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                              std::u16string& errText) = 0;
    virtual bool SetTitleMode(std::uint8_t mode, std::u16string& errText) = 0;
    virtual bool SetMainTextLines(std::uint8_t lineMode, std::u16string& errText) = 0;
    virtual bool SetMainText(const std::string& text, std::u16string& errText) = 0;
    virtual bool SetWelcomeLine1(const std::string& text, std::u16string& errText) = 0;
    virtual bool SetWelcomeLine2(const std::string& text, std::u16string& errText) = 0;
    virtual bool SetWelcomeScroll(std::uint8_t flags, std::u16string& errText) = 0;
    virtual bool SetPlaySelection(std::uint16_t mask, std::u16string& errText) = 0;
    virtual bool SetStandbySeconds(std::uint8_t seconds, std::u16string& errText) = 0;
    virtual bool SetIntervalSeconds(std::uint8_t seconds, std::u16string& errText) = 0;

    // Direct commands (their own handle, first form of the code-page commands).
    virtual bool SetBrightness(std::uint8_t level, std::u16string& errText) = 0;
    virtual bool SelectInterChar(std::uint8_t number, std::u16string& errText) = 0;
    virtual bool SelectCodePage(std::uint8_t number, std::u16string& errText) = 0;
};

// The command's call on the sender.
bool SendSettingCommand(SettingSender& sender, const SettingCommand& command,
                        std::u16string& errText);

// The calls as the display protocol and the direct commands send them on the line, each opening
// the port at the line's port and speed and closing it again. Inherited beside an interface that
// extends SettingSender (virtually), it gives that interface these calls.
class ProtocolSettingSender : public virtual SettingSender {
  public:
    explicit ProtocolSettingSender(Line& line) : line_(line) {}

    bool SetCommandMode(int row, std::u16string& errText) override;
    bool SetBaudRate(int row, std::u16string& errText) override;
    bool SetTextColor(int area, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                      std::u16string& errText) override;
    bool SetBackColor(int area, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                      std::u16string& errText) override;
    bool SetTitleMode(std::uint8_t mode, std::u16string& errText) override;
    bool SetMainTextLines(std::uint8_t lineMode, std::u16string& errText) override;
    bool SetMainText(const std::string& text, std::u16string& errText) override;
    bool SetWelcomeLine1(const std::string& text, std::u16string& errText) override;
    bool SetWelcomeLine2(const std::string& text, std::u16string& errText) override;
    bool SetWelcomeScroll(std::uint8_t flags, std::u16string& errText) override;
    bool SetPlaySelection(std::uint16_t mask, std::u16string& errText) override;
    bool SetStandbySeconds(std::uint8_t seconds, std::u16string& errText) override;
    bool SetIntervalSeconds(std::uint8_t seconds, std::u16string& errText) override;
    bool SetBrightness(std::uint8_t level, std::u16string& errText) override;
    bool SelectInterChar(std::uint8_t number, std::u16string& errText) override;
    bool SelectCodePage(std::uint8_t number, std::u16string& errText) override;

  private:
    Line& line_;
};

}  // namespace zoptra
