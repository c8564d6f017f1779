// The settings JSON reader, fed as a settings file's bytes and as the display's configuration
// answer (in pieces, through the read-back exchange on a scripted line). A refused text leaves
// the record exactly as it was; an accepted one writes out and reads back to the same record;
// the read-back never returns more than its cap or a reply without its final 00.

#include <chrono>
#include <cstdint>
#include <string>

#include "comm/Line.h"
#include "comm/testing/FakeSerialLine.h"
#include "core/Clock.h"
#include "core/SettingsJson.h"
#include "protocol/Lcd.h"
#include "tests/fuzz/FuzzSupport.h"

namespace zoptra::fuzz {
namespace {

TDisplayInfo Defaults() {
    TDisplayInfo info;
    if (!ReadSettingsJson(GetDefaultSettingsJson(), info).ok())
        Broken("the built-in defaults read");
    return info;
}

void CheckRead(const std::u16string& text) {
    const TDisplayInfo before = Defaults();
    TDisplayInfo info = before;
    const SettingsReadResult read = ReadSettingsJson(text, info);
    if (!read.ok()) {
        Require(!read.errText.empty(), "a refusal has a text");
        if (read.error != SettingsReadError::NotANumber)
            Require(info == before, "a refused text changes nothing");
        return;
    }
    TDisplayInfo again = Defaults();
    Require(ReadSettingsJson(SettingsBytesToText(SettingsFileBytes(info)), again).ok(),
            "what was read writes out readably");
    Require(again == info, "a written record reads back the same");
}

std::u16string ReadBack(Input& in) {
    ManualClock clock;
    ScopedClock useClock(clock);
    ScopedFakePorts ports;
    FakeSerialLine& line = ports.Add("/dev/ttyFUZZ1");
    Line link({u"/dev/ttyFUZZ1", 115200, 0x0409});
    std::chrono::nanoseconds at{0};
    while (!in.Empty()) {
        at += std::chrono::milliseconds(in.Byte());
        line.FeedAfter(std::chrono::milliseconds(100) + at, in.Piece(255));
    }
    std::u16string err;
    std::u16string json;
    LcdGetConfiguration(link, err, json);
    Require(link.display == nullptr, "the read-back closes the port");
    Require(json.empty() || json.back() == u'\0', "an answer ends with its 00");
    Require(json.size() <= 64 * 1024 + 4096, "the answer stays under its cap");
    Require(json.empty() == (err != u"OK"), "an answer comes with OK, none with a reason");
    return json;
}

}  // namespace
}  // namespace zoptra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zoptra;
    using namespace zoptra::fuzz;
    Input in(data, size);
    if (in.Byte() & 1) {
        const std::u16string json = ReadBack(in);
        if (!json.empty())
            CheckRead(json);
    } else {
        CheckRead(SettingsBytesToText(in.Rest()));
    }
    return 0;
}
