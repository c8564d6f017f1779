#include "core/CodePage.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/CodePageTables.h"
#include "core/SingleBytePage.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using codepage_tables::kUndefined;

constexpr char16_t kPrivateUseBase = kCodePageStandInBase;
constexpr char kUnmappable = kUnmappableByte;

bool IsStandIn(char16_t c) {
    return c >= kPrivateUseBase + 0x80 && c <= kPrivateUseBase + 0xFF;
}

SingleBytePage BuildSingleBytePage(const codepage_tables::SingleBytePage& table) {
    return MakeSingleBytePage([&table](unsigned char b) -> std::optional<char16_t> {
        const char16_t c = table.decode[b];
        return c == kUndefined ? std::nullopt : std::optional<char16_t>(c);
    });
}

// The encoder of a multi-byte page: every character of the basic plane to its byte (below
// 0x100) or byte pair (lead << 8 | trail); 0 where the page does not hold it.
using MultiByteEncoder = std::vector<std::uint16_t>;

MultiByteEncoder BuildMultiByteEncoder(const codepage_tables::MultiBytePage& table) {
    MultiByteEncoder encode(0x10000, 0);
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        const codepage_tables::LeadByte& row = table.leads[lead - 0x80];
        if (row.alone != kUndefined && encode[row.alone] == 0)
            encode[row.alone] = static_cast<std::uint16_t>(lead);
        for (unsigned i = 0; i < row.trailCount; ++i) {
            const char16_t c = table.pairs[row.pairsAt + i];
            if (c != kUndefined && encode[c] == 0)
                encode[c] = static_cast<std::uint16_t>(lead << 8 | (row.firstTrail + i));
        }
    }
    for (std::size_t i = 0; i < table.exceptionCount; ++i)
        encode[table.exceptions[i].character] = table.exceptions[i].bytes;
    return encode;
}

// What a page needs at run time, built from its tables once, on first use.
struct Page {
    const codepage_tables::MultiBytePage* multi = nullptr;
    std::unique_ptr<SingleBytePage> single;
    MultiByteEncoder multiEncode;
};

const Page* PageOf(int codePage) {
    static std::mutex mutex;
    static std::unordered_map<int, std::unique_ptr<Page>> pages;
    std::lock_guard lock(mutex);
    if (const auto it = pages.find(codePage); it != pages.end())
        return it->second.get();
    auto page = std::make_unique<Page>();
    const auto* singles = codepage_tables::kSingleBytePages;
    const auto* singlesEnd = singles + codepage_tables::kSingleBytePageCount;
    const auto* multis = codepage_tables::kMultiBytePages;
    const auto* multisEnd = multis + codepage_tables::kMultiBytePageCount;
    const auto hasNumber = [codePage](const auto& table) { return table.codePage == codePage; };
    if (const auto* s = std::find_if(singles, singlesEnd, hasNumber); s != singlesEnd) {
        page->single = std::make_unique<SingleBytePage>(BuildSingleBytePage(*s));
    } else if (const auto* m = std::find_if(multis, multisEnd, hasNumber); m != multisEnd) {
        page->multi = m;
        page->multiEncode = BuildMultiByteEncoder(*m);
    } else {
        return nullptr;
    }
    return pages.emplace(codePage, std::move(page)).first->second.get();
}

std::string EncodeMultiByte(const Page& page, std::u16string_view text, std::u16string* lost) {
    const codepage_tables::MultiBytePage& table = *page.multi;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Nothing beyond U+FFFF is held; the language tags are dropped without a trace.
            const char32_t full = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            if (full < table.droppedFirst || full > table.droppedLast) {
                NoteLostCharacter(lost, text.substr(i, 2));
                out.push_back(kUnmappable);
            }
            ++i;
            continue;
        }
        const std::uint16_t bytes = page.multiEncode[c];
        if (bytes == codepage_tables::kEncodesToNothing) {
            continue;
        }
        if (bytes == 0) {
            // An undefined byte's stand-in turns back into the byte.
            if (!IsStandIn(c))
                NoteLostCharacter(lost, text.substr(i, 1));
            out.push_back(IsStandIn(c) ? static_cast<char>(c - kPrivateUseBase) : kUnmappable);
        } else if (bytes < 0x100) {
            out.push_back(static_cast<char>(bytes));
        } else {
            out.push_back(static_cast<char>(bytes >> 8));
            out.push_back(static_cast<char>(bytes & 0xFF));
        }
    }
    return out;
}

std::u16string DecodeMultiByte(const codepage_tables::MultiBytePage& table, std::string_view data) {
    std::u16string text;
    text.reserve(data.size());
    std::size_t i = 0;
    while (i < data.size()) {
        const unsigned lead = static_cast<unsigned char>(data[i]);
        if (lead < 0x80) {
            text.push_back(static_cast<char16_t>(lead));
            ++i;
            continue;
        }
        const codepage_tables::LeadByte& row = table.leads[lead - 0x80];
        if (row.alone != kUndefined) {
            text.push_back(row.alone);
            ++i;
            continue;
        }
        if (i + 1 < data.size()) {
            const unsigned at = static_cast<unsigned char>(data[i + 1]) - unsigned(row.firstTrail);
            const char16_t c = at < row.trailCount ? table.pairs[row.pairsAt + at] : kUndefined;
            if (c != kUndefined) {
                text.push_back(c);
                i += 2;
                continue;
            }
        }
        // An undefined byte, or a lead byte without a valid trail: its stand-in.
        text.push_back(static_cast<char16_t>(kPrivateUseBase + lead));
        ++i;
    }
    return text;
}

}  // namespace

Result<std::string> WideToCodePage(std::u16string_view text, int codePage) {
    return WideToCodePage(text, codePage, nullptr);
}

Result<std::string> WideToCodePage(std::u16string_view text, int codePage, std::u16string* lost) {
    const Page* page = PageOf(codePage);
    if (page == nullptr)
        return Result<std::string>::Fail(CodePageNotAvailable(codePage));
    // The original converts an empty text as a zero-terminated one.
    const std::u16string_view source = text.empty() ? std::u16string_view(u"\0", 1) : text;
    if (page->multi != nullptr)
        return Result<std::string>::Ok(EncodeMultiByte(*page, source, lost));
    return Result<std::string>::Ok(EncodeSingleByte(*page->single, source, lost));
}

Result<std::u16string> CodePageToWide(std::string_view data, int codePage) {
    const Page* page = PageOf(codePage);
    if (page == nullptr)
        return Result<std::u16string>::Fail(CodePageNotAvailable(codePage));
    const std::string_view source = data.empty() ? std::string_view("\0", 1) : data;
    if (page->multi != nullptr)
        return Result<std::u16string>::Ok(DecodeMultiByte(*page->multi, source));
    return Result<std::u16string>::Ok(DecodeSingleByte(*page->single, source));
}

}  // namespace zoptra
