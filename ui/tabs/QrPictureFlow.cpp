// The QR picture flow on the tab commands' own steps: the default of
// TabCommands::ShowQrPictureFlow.

#include "protocol/LcdQrPicture.h"
#include "ui/tabs/TabCommands.h"

namespace zoptra {
namespace {

class TabQrPictureSteps : public QrPictureSteps {
  public:
    TabQrPictureSteps(TabCommands& commands, const QString& fileName)
        : commands_(commands), fileName_(fileName) {}
    bool IsDisplayPortOpen() override { return commands_.IsDisplayPortOpen(); }
    bool OpenDisplayPort() override { return commands_.OpenDisplayPort(); }
    void SetLinkSpeed(int baud) override { commands_.SetLinkSpeed(baud); }
    void SetPortBaudRate(int baud) override { commands_.SetPortBaudRate(baud); }
    int SendQrPicture(int alignment) override {
        return commands_.SendQrPicture(fileName_, alignment);
    }
    void CloseDisplayPort() override { commands_.CloseDisplayPort(); }
    int CurrentBaudRate() override { return commands_.CurrentBaudRate(); }

  private:
    TabCommands& commands_;
    const QString& fileName_;
};

}  // namespace

std::optional<int> TabCommands::ShowQrPictureFlow(const QString& fileName, int alignment) {
    TabQrPictureSteps steps(*this, fileName);
    return LcdShowQrPictureFlow(steps, alignment);
}

}  // namespace zoptra
