// The code pages on glibc iconv, as the tool converted them before its tables: the source the
// table generator reads, and the reference the tables are checked against byte for byte.

#include "tools/codepagegen/IconvCodePage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/CodePageNames.h"
#include "core/SingleBytePage.h"
#include "core/Utf.h"

namespace zoptra::iconv_pages {
namespace {

using PageName = CodePageName;

constexpr char16_t kPrivateUseBase = kCodePageStandInBase;
constexpr char kUnmappable = kUnmappableByte;

const PageName* FindPage(int codePage) {
    return FindCodePageName(codePage);
}

// An iconv descriptor that closes itself.
class Converter {
  public:
    Converter(std::string_view to, std::string_view from)
        : cd_(iconv_open(std::string(to).c_str(), std::string(from).c_str())) {}
    ~Converter() {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as (iconv_t)-1, so the comparison needs that very cast.
    bool valid() const {
        return cd_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
    }

    // Converts as much of [in, in + inLeft) as it can, appending to out. Returns 0 when all
    // input was taken, else the errno that stopped it; in/inLeft tell where.
    int Convert(const char*& in, std::size_t& inLeft, std::string& out) {
        std::array<char, 256> buffer;
        while (true) {
            char* outPtr = buffer.data();
            std::size_t outLeft = buffer.size();
            char* inPtr = const_cast<char*>(in);
            const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
            in = inPtr;
            out.append(buffer.data(), buffer.size() - outLeft);
            if (error == E2BIG)
                continue;
            return error;
        }
    }

    // Back to the initial state, dropping anything half-converted.
    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    // Emits what a stateful converter still holds (and resets it).
    void Flush(std::string& out) {
        std::array<char, 64> buffer;
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
    }

  private:
    iconv_t cd_;
};

std::u16string FromUtf16Le(std::string_view bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return text;
}

std::string ToUtf16Le(std::u16string_view text) {
    std::string bytes(2 * text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

// The character iconv gives for byte b alone, or nothing when b is undefined.
std::optional<char16_t> DecodeOneByte(std::string_view iconvName, unsigned char b) {
    Converter cd("UTF-16LE", iconvName);
    const char byte = static_cast<char>(b);
    const char* in = &byte;
    std::size_t inLeft = 1;
    std::string out;
    if (cd.Convert(in, inLeft, out) != 0)
        return std::nullopt;
    cd.Flush(out);
    const std::u16string text = FromUtf16Le(out);
    if (text.size() != 1)
        return std::nullopt;
    return text[0];
}

std::shared_ptr<const SingleBytePage> BuildSingleBytePage(std::string_view iconvName) {
    return std::make_shared<const SingleBytePage>(
        MakeSingleBytePage([iconvName](unsigned char b) { return DecodeOneByte(iconvName, b); }));
}

// Built once per page on first use; nothing when iconv cannot open the page.
std::shared_ptr<const SingleBytePage> SingleBytePageOf(const PageName& name) {
    static std::mutex mutex;
    static std::map<int, std::shared_ptr<const SingleBytePage>> pages;
    std::lock_guard lock(mutex);
    auto it = pages.find(name.codePage);
    if (it != pages.end())
        return it->second;
    if (!Converter("UTF-16LE", name.iconvName).valid())
        return nullptr;
    auto page = BuildSingleBytePage(name.iconvName);
    pages.emplace(name.codePage, page);
    return page;
}

// Multi-byte pages go one character at a time: iconv's position after a failure is not
// reliable on every page (UHC consumes some unmapped pairs whole), and a character-sized step
// keeps the byte that caused the trouble in hand. ASCII is the same on all four pages.
constexpr std::size_t kMaxCharacterBytes = 2;

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// iconv of one complete piece from a fresh state; true when all of it converted.
bool ConvertPiece(Converter& cd, std::string_view piece, std::string& out) {
    cd.Reset();
    const char* in = piece.data();
    std::size_t inLeft = piece.size();
    std::string converted;
    if (cd.Convert(in, inLeft, converted) != 0 || inLeft != 0)
        return false;
    cd.Flush(converted);
    out += converted;
    return true;
}

Result<std::string> EncodeMultiByte(const PageName& name, std::u16string_view text,
                                    std::u16string* lost) {
    Converter cd(name.iconvName, "UTF-16LE");
    if (!cd.valid())
        return Result<std::string>::Fail(CodePageNotAvailable(name.codePage));
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        const std::size_t width =
            IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
        if (!ConvertPiece(cd, ToUtf16Le(text.substr(i, width)), out)) {
            const bool standIn =
                width == 1 && c >= kPrivateUseBase + 0x80 && c <= kPrivateUseBase + 0xFF;
            if (!standIn)
                NoteLostCharacter(lost, text.substr(i, width));
            out.push_back(standIn ? static_cast<char>(c - kPrivateUseBase) : kUnmappable);
        }
        i += width;
    }
    return Result<std::string>::Ok(std::move(out));
}

Result<std::u16string> DecodeMultiByte(const PageName& name, std::string_view data) {
    Converter cd("UTF-16LE", name.iconvName);
    if (!cd.valid())
        return Result<std::u16string>::Fail(CodePageNotAvailable(name.codePage));
    std::u16string text;
    text.reserve(data.size());
    std::string units;
    std::size_t i = 0;
    while (i < data.size()) {
        if (IsAscii(data[i])) {
            text.push_back(static_cast<unsigned char>(data[i]));
            ++i;
            continue;
        }
        // A lead byte alone is incomplete; try it with the next byte.
        std::size_t length = 1;
        units.clear();
        while (length <= kMaxCharacterBytes && i + length <= data.size() &&
               !ConvertPiece(cd, data.substr(i, length), units)) {
            ++length;
        }
        if (length <= kMaxCharacterBytes && i + length <= data.size() && !units.empty()) {
            text += FromUtf16Le(units);
            i += length;
        } else {
            // An undefined byte, or a lead byte without a valid trail: its stand-in.
            text.push_back(
                static_cast<char16_t>(kPrivateUseBase + static_cast<unsigned char>(data[i])));
            ++i;
        }
    }
    return Result<std::u16string>::Ok(std::move(text));
}

}  // namespace

Result<std::string> IconvWideToCodePage(std::u16string_view text, int codePage,
                                        std::u16string* lost) {
    const PageName* name = FindPage(codePage);
    if (!name)
        return Result<std::string>::Fail(CodePageNotAvailable(codePage));
    // The original converts an empty text as a zero-terminated one.
    const std::u16string_view source = text.empty() ? std::u16string_view(u"\0", 1) : text;
    if (!name->singleByte)
        return EncodeMultiByte(*name, source, lost);
    const auto page = SingleBytePageOf(*name);
    if (!page)
        return Result<std::string>::Fail(CodePageNotAvailable(codePage));
    return Result<std::string>::Ok(EncodeSingleByte(*page, source, lost));
}

Result<std::u16string> IconvCodePageToWide(std::string_view data, int codePage) {
    const PageName* name = FindPage(codePage);
    if (!name)
        return Result<std::u16string>::Fail(CodePageNotAvailable(codePage));
    const std::string_view source = data.empty() ? std::string_view("\0", 1) : data;
    if (!name->singleByte)
        return DecodeMultiByte(*name, source);
    const auto page = SingleBytePageOf(*name);
    if (!page)
        return Result<std::u16string>::Fail(CodePageNotAvailable(codePage));
    return Result<std::u16string>::Ok(DecodeSingleByte(*page, source));
}

std::optional<std::u16string> IconvDecodePiece(int codePage, std::string_view piece) {
    const PageName* name = FindPage(codePage);
    if (name == nullptr) {
        return std::nullopt;
    }
    Converter cd("UTF-16LE", name->iconvName);
    std::string units;
    if (!cd.valid() || !ConvertPiece(cd, piece, units)) {
        return std::nullopt;
    }
    return FromUtf16Le(units);
}

std::optional<std::string> IconvEncodePiece(int codePage, std::u16string_view character) {
    const PageName* name = FindPage(codePage);
    if (name == nullptr) {
        return std::nullopt;
    }
    Converter cd(name->iconvName, "UTF-16LE");
    std::string bytes;
    if (!cd.valid() || !ConvertPiece(cd, ToUtf16Le(character), bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace zoptra::iconv_pages
