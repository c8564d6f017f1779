// The display's replies to every polled exchange: identify, firmware version, the wait for a
// display, authentication, download set-up, make-file, the CRC report and the upgrade wake-up.
// Any reply, in any pieces at any times, on a scripted line and a manual clock: nothing
// crashes, no exchange waits past its limit, each ends with one of its own texts, and the
// exchanges that open the port close it again.

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "comm/Line.h"
#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"
#include "core/KeyFile.h"
#include "protocol/Lcd.h"
#include "tests/fuzz/FuzzSupport.h"

namespace zoptra::fuzz {
namespace {

using namespace std::chrono_literals;

const char* const kPort = "/dev/ttyFUZZ0";

void UseKeyFile() {
    static const std::filesystem::path file = [] {
        const auto path = FuzzTempFolder() / "display-keys.conf";
        DisplayKeys keys{"FuzzChallengeKey", "FuzzAnswerKey000", "FuzzInitVector00", u""};
        std::ofstream(path) << KeyFileText(keys);
        ::chmod(path.c_str(), 0600);
        return path;
    }();
    ::setenv("ZOPTRA_KEY_FILE", file.c_str(), 1);
}

bool OneOf(const std::u16string& text, std::initializer_list<std::u16string_view> texts) {
    for (auto t : texts)
        if (text == t)
            return true;
    return false;
}

// Opens the display port as the transfer jobs do before their primitives.
void OpenForPrimitive(Line& link) {
    std::u16string openText;
    Require(LcdOpen(link, openText) == kLcdOpened, "the scripted port opens");
}

}  // namespace
}  // namespace zoptra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zoptra;
    using namespace zoptra::fuzz;
    Input in(data, size);
    const int exchange = in.Byte() % 8;
    const bool hangUp = (in.Byte() & 0x80) != 0;

    ManualClock clock;
    ScopedClock useClock(clock);
    ScopedFakePorts ports;
    FakeSerialLine& line = ports.Add(kPort);
    Line link({u"/dev/ttyFUZZ0", 9600, 0x0409});
    UseKeyFile();

    // The reply: pieces, each some time after the one before, scheduled at the first write.
    std::vector<std::pair<std::chrono::nanoseconds, std::string>> pieces;
    std::chrono::nanoseconds at{0};
    while (!in.Empty() && pieces.size() < 32) {
        at += std::chrono::milliseconds(in.Byte()) * 4;
        pieces.emplace_back(at, in.Piece(200));
    }
    bool fed = false;
    line.OnWrite([&](FakeSerialLine& l, std::string_view) {
        if (fed)
            return;
        fed = true;
        for (const auto& [delay, bytes] : pieces)
            l.FeedAfter(delay, bytes);
        if (hangUp && pieces.empty())
            l.HangUp();
    });

    const Clock::time_point start = clock.Now();
    std::u16string err;
    std::chrono::milliseconds bound{0};
    switch (exchange) {
        case 0: {
            const int model = LcdFindDevice(link, err);
            Require(model >= -1 && model < kDisplayModelCount, "a model row or -1");
            Require(model < 0 ? OneOf(err, {u"Not found Device : Time out !", u"Unknown model !"})
                              : err == u"OK",
                    "identify ends with its own text");
            bound = 1000ms;
            break;
        }
        case 1:
            (void)LcdGetFirmwareVersion(link);
            bound = 1000ms;
            break;
        case 2:
            Require(!LcdCheckDevice(link, err), "a reply made without the keys never passes");
            Require(OneOf(err, {u"Check failed !", u"Check failed : Time out !"}),
                    "authentication ends with its own text");
            bound = 4000ms;
            break;
        case 3:
            OpenForPrimitive(link);
            if (!LcdStartDownload(link, "00032000", "00001000", err))
                Require(OneOf(err, {u"Failed to read data", u"Download service setup failed !",
                                    u"Download service setup failed : Time out !"}),
                        "download set-up ends with its own text");
            LcdClose(link);
            bound = 5500ms;
            break;
        case 4:
            OpenForPrimitive(link);
            (void)LcdMakeFile(link, "850_80x40.bin", "102400", "4660", err);
            LcdClose(link);
            bound = 2000ms;
            break;
        case 5:
            OpenForPrimitive(link);
            if (LcdWaitCrcReport(link, "4660", err)) {
                std::string all;
                for (const auto& piece : pieces)
                    all += piece.second;
                Require(all.find("4660") != std::string::npos, "a report passes only with the CRC");
            }
            LcdClose(link);
            bound = 1000ms;
            break;
        case 6:
            OpenForPrimitive(link);
            if (!LcdWaitUpgradeReady(link, err))
                Require(!err.empty() && err != u"OK", "a failed wake-up says why");
            LcdClose(link);
            bound = 10000ms;
            break;
        default:
            (void)LcdWaitDevice(link, err, false);
            // 51 probes, each its 100 ms wait, its 172.8 ms limit and the 100 ms between.
            bound = 51 * (100ms + 173ms + 100ms);
            break;
    }
    Require(clock.Now() - start <= bound, "no exchange waits past its limit");
    Require(link.display == nullptr, "the port is closed afterwards");
    Require(!line.IsOpen(), "the line is released");
    return 0;
}
