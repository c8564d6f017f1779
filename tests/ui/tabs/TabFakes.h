#pragma once
// Answering stand-ins for the window (TabContext) and for the display commands (TabCommands),
// shared by the tests of the three tabs.

#include <deque>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "protocol/LcdQrPicture.h"
#include "ui/tabs/TabCommands.h"
#include "ui/tabs/TabContext.h"

namespace zoptra::testing {

struct ShownMessage {
    QString text;
    MsgIcon icon;
};

class FakeContext : public TabContext {
  public:
    int modelRow = 2;
    int gatherCount = 0;
    std::vector<ShownMessage> messages;
    MsgAnswer answer = MsgAnswer::Yes;  // the answer to a question
    std::deque<QString> fileAnswers;    // empty: cancelled
    std::vector<QString> fileFilters;
    // The dialog: records the size it was asked for and answers with `picture` scaled to it,
    // or with `wrongSizePicture` as it is, or declines.
    bool confirmPicture = true;
    QImage wrongSizePicture;
    std::vector<std::pair<int, QSize>> dialogCalls;
    int revealCount = 0;
    std::vector<int> codePageRows;
    std::vector<std::vector<int>> pictureJobs;
    std::vector<std::pair<int, QString>> singleJobs;
    int fontJobs = 0;

    int ModelRow() const override { return modelRow; }
    void GatherSettings() override { ++gatherCount; }
    MsgAnswer ShowMsg(const QString& text, MsgIcon icon) override {
        messages.push_back({text, icon});
        return icon == MsgIcon::Question ? answer : MsgAnswer::Ok;
    }
    QString ChooseOpenFile(const QString& filter) override {
        fileFilters.push_back(filter);
        if (fileAnswers.empty()) {
            return {};
        }
        QString file = fileAnswers.front();
        fileAnswers.pop_front();
        return file;
    }
    bool ShowImageConvert(int pictureNo, QImage& bitmap) override {
        dialogCalls.emplace_back(pictureNo, bitmap.size());
        if (!confirmPicture) {
            return false;
        }
        if (!wrongSizePicture.isNull()) {
            bitmap = wrongSizePicture;
            return true;
        }
        // A recognisable picture: its colour encodes the slot, a diagonal marks orientation.
        bitmap.fill(QColor(pictureNo, 255 - pictureNo, (pictureNo * 37) % 256));
        for (int i = 0; i < std::min(bitmap.width(), bitmap.height()); ++i) {
            bitmap.setPixelColor(i, i, Qt::black);
        }
        return true;
    }
    void RevealServiceTabs() override { ++revealCount; }
    void CodePageRowChosen(int row) override { codePageRows.push_back(row); }
    void StartPictureJob(const std::vector<int>& slotTags) override {
        pictureJobs.push_back(slotTags);
    }
    void StartSingleItemJob(int itemRow, const QString& fileName) override {
        singleJobs.emplace_back(itemRow, fileName);
    }
    void StartFontJob() override { ++fontJobs; }
};

// Records every command as one line of text, bytes in upper-case hex.
class RecordingCommands : public TabCommands {
  public:
    std::vector<std::string> calls;
    std::vector<std::string> rawBytes;  // the bytes of SendText / SendTextAt / SendRaw / QR texts
    CommandResult next{true, QStringLiteral("OK")};
    int failAtCall = -1;  // the call (0-based) that fails with failText
    QString failText = QStringLiteral("Set failed!");
    bool portOpen = false;
    bool openSucceeds = true;
    int qrResult = 0;
    int baud = 9600;

    CommandResult ShowPicture(int n) override { return Record("ShowPicture " + Num(n)); }
    CommandResult SetPlaySelection(int mask) override {
        return Record("SetPlaySelection " + Num(mask));
    }
    CommandResult SetStandbySeconds(int s) override { return Record("SetStandby " + Num(s)); }
    CommandResult SetIntervalSeconds(int s) override { return Record("SetInterval " + Num(s)); }
    CommandResult SendText(const std::string& b) override { return Bytes("SendText", b); }
    CommandResult SendTextAt(int row, int column, const std::string& b) override {
        return Bytes("SendTextAt " + Num(row) + " " + Num(column), b);
    }
    CommandResult ClearDisplay() override { return Record("ClearDisplay"); }
    CommandResult SendRaw(const std::string& b) override { return Bytes("SendRaw", b); }
    CommandResult ShowQrCode(int a, const std::string& t) override {
        return Bytes("ShowQrCode " + Num(a), t);
    }
    CommandResult ShowQrCodeAt(int a, int p, const std::string& t) override {
        return Bytes("ShowQrCodeAt " + Num(a) + " " + Num(p), t);
    }
    // The flow itself, on steps that record themselves.
    std::optional<int> ShowQrPictureFlow(const QString& file, int alignment) override {
        RecordingQrSteps steps(*this, file);
        return LcdShowQrPictureFlow(steps, alignment);
    }
    CommandResult FormatStorage() override { return Record("FormatStorage"); }

  private:
    class RecordingQrSteps : public QrPictureSteps {
      public:
        RecordingQrSteps(RecordingCommands& commands, const QString& file)
            : c_(commands), file_(file) {}
        bool IsDisplayPortOpen() override { return c_.portOpen; }
        bool OpenDisplayPort() override {
            c_.calls.push_back("Open");
            c_.portOpen = c_.openSucceeds;
            return c_.openSucceeds;
        }
        void SetLinkSpeed(int b) override { c_.calls.push_back("SetLinkSpeed " + Num(b)); }
        void SetPortBaudRate(int b) override { c_.calls.push_back("SetPortBaudRate " + Num(b)); }
        int SendQrPicture(int a) override {
            c_.calls.push_back("SendQrPicture " + file_.toStdString() + " " + Num(a));
            return c_.qrResult;
        }
        void CloseDisplayPort() override {
            c_.calls.push_back("Close");
            c_.portOpen = false;
        }
        int CurrentBaudRate() override { return c_.baud; }

      private:
        RecordingCommands& c_;
        const QString& file_;
    };

    static std::string Num(int v) { return std::to_string(v); }
    CommandResult Bytes(const std::string& call, const std::string& b) {
        rawBytes.push_back(b);
        return Record(call);
    }
    CommandResult Record(const std::string& call) {
        const bool fail = static_cast<int>(calls.size()) == failAtCall;
        calls.push_back(call);
        return fail ? CommandResult{false, failText} : next;
    }
};

}  // namespace zoptra::testing
