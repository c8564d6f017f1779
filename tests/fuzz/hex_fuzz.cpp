// The hex parsers that read text from outside (typed hex, frame fields, the display's sealed
// authentication answer): each accepts exactly the texts it should, and what it accepts comes
// back the same when written out again.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "core/Hex.h"
#include "protocol/LcdAuth.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zoptra;
    using namespace zoptra::fuzz;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool allHex = std::all_of(text.begin(), text.end(), IsHexDigit);
    const auto digits =
        static_cast<std::size_t>(std::count_if(text.begin(), text.end(), IsHexDigit));

    const Result<std::string> bytes = HexToBytes(text);
    Require(bytes.ok() == allHex, "HexToBytes accepts exactly the hex texts");
    if (bytes.ok())
        Require(bytes->size() == (text.size() + 1) / 2, "two digits to a byte, a last lone one");
    else
        Require(bytes.error() == u"Error: not a Hex String", "HexToBytes says why");
    if (bytes.ok() && text.size() % 2 == 0)
        Require(BytesToHex(*bytes) == Upper(text), "hex bytes write back to the same digits");

    const Result<std::int32_t> number = HexToInt(text);
    Require(number.ok() == allHex, "HexToInt accepts exactly the hex texts");

    const Result<std::int32_t> field = HexStrToInt(text);
    if (field.ok()) {
        Require(allHex && !text.empty(), "a field is hex digits");
        if (text.size() <= 8)
            Require(IntToHexLen(static_cast<std::uint32_t>(*field),
                                static_cast<std::uint8_t>(text.size())) == Upper(text),
                    "a field's value writes back to its digits");
    } else {
        Require(!(allHex && !text.empty() && text.size() <= 8), "fields of 1 to 8 digits are read");
    }

    const std::string typed = HexTextToBytes(text);
    Require(typed.size() <= digits && typed.size() >= (digits + 1) / 2,
            "typed hex gives one byte per one or two digits");

    const Result<std::string> opened =
        AesDecryptFromHex(text, "FuzzChallengeKey", "FuzzInitVector00", 0);
    if (!allHex)
        Require(!opened.ok(), "a sealed answer with a non-hex character is refused");
    if (opened.ok() && allHex && !text.empty() && text.size() % 32 == 0) {
        const Result<std::string> sealed =
            AesEncryptToHex(*opened, "FuzzChallengeKey", "FuzzInitVector00", 0);
        Require(sealed.ok() && *sealed == Upper(text), "opening and sealing again gives the text");
    }
    return 0;
}
