// zoptra-codepagegen OUTPUT.cpp: the code-page tables of core/CodePageTables.h, read from glibc
// iconv on the build machine with the tool's conversion rules (tools/codepagegen/IconvCodePage.h).
// Every page of core/CodePageNames.h; the file is written only when its content changed.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/CodePageNames.h"
#include "core/CodePageTables.h"
#include "core/Utf.h"
#include "tools/codepagegen/IconvCodePage.h"

namespace zoptra::iconv_pages {
namespace {

using codepage_tables::kUndefined;

[[noreturn]] void Fail(int codePage, const std::string& what) {
    std::fprintf(stderr, "zoptra-codepagegen: code page %d: %s\n", codePage, what.c_str());
    std::exit(1);
}

std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// The one character a piece decodes to; kUndefined when iconv refuses it or gives nothing.
char16_t DecodedCharacter(int codePage, std::string_view piece, bool* converted = nullptr) {
    const std::optional<std::u16string> text = IconvDecodePiece(codePage, piece);
    if (converted != nullptr) {
        *converted = text.has_value();
    }
    if (!text || text->empty()) {
        return kUndefined;
    }
    if (text->size() != 1 || (*text)[0] == kUndefined) {
        Fail(codePage, "a piece decodes to more than one UTF-16 unit");
    }
    return (*text)[0];
}

void WriteSingleBytePage(std::ostringstream& out, int codePage) {
    out << "    {" << codePage << ", {";
    for (int b = 0; b < 256; ++b) {
        const std::optional<std::u16string> text =
            IconvDecodePiece(codePage, std::string(1, char(b)));
        // A byte is defined when it decodes alone to exactly one character.
        const char16_t c = text && text->size() == 1 ? (*text)[0] : kUndefined;
        out << (b % 12 == 0 ? "\n        " : " ") << Hex(c) << ",";
    }
    out << "\n    }},\n";
}

struct MultiBytePage {
    char32_t droppedFirst = 0;
    char32_t droppedLast = 0;
    std::vector<codepage_tables::LeadByte> leads;
    std::vector<char16_t> pairs;
    std::vector<codepage_tables::EncodeException> exceptions;
};

MultiBytePage ReadMultiBytePage(int codePage) {
    MultiBytePage page;
    // Read backwards, as the tool's encoder does when no exception says otherwise: the first
    // byte or pair in byte order that decodes to a character.
    std::vector<std::uint16_t> backwards(0x10000, 0);
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        bool alone = false;
        codepage_tables::LeadByte row{};
        row.alone = DecodedCharacter(codePage, std::string(1, char(lead)), &alone);
        row.pairsAt = std::uint32_t(page.pairs.size());
        if (row.alone != kUndefined && backwards[row.alone] == 0) {
            backwards[row.alone] = std::uint16_t(lead);
        }
        // A byte that converts alone never starts a pair, even when it gives nothing.
        std::array<char16_t, 256> trails{};
        int first = 256;
        int last = -1;
        for (unsigned trail = 0; trail < 256 && !alone; ++trail) {
            trails[trail] = DecodedCharacter(codePage, std::string{char(lead), char(trail)});
            if (trails[trail] != kUndefined) {
                first = std::min(first, int(trail));
                last = int(trail);
            }
        }
        if (last >= 0) {
            row.firstTrail = std::uint8_t(first);
            row.trailCount = std::uint8_t(last - first + 1);
            for (int trail = first; trail <= last; ++trail) {
                const char16_t c = trails[std::size_t(trail)];
                page.pairs.push_back(c);
                if (c != kUndefined && backwards[c] == 0) {
                    backwards[c] = std::uint16_t(lead << 8 | unsigned(trail));
                }
            }
        }
        page.leads.push_back(row);
    }
    for (unsigned c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;  // a lone surrogate is never a character
        }
        const std::optional<std::string> bytes =
            IconvEncodePiece(codePage, std::u16string(1, char16_t(c)));
        std::uint16_t value = 0;
        if (bytes) {
            const auto byte = [&](std::size_t i) { return unsigned((unsigned char)(*bytes)[i]); };
            if (bytes->empty()) {
                value = codepage_tables::kEncodesToNothing;
            } else if (bytes->size() == 1 && byte(0) != 0) {
                value = std::uint16_t(byte(0));
            } else if (bytes->size() == 2 && byte(0) != 0) {
                value = std::uint16_t(byte(0) << 8 | byte(1));
                if (value == codepage_tables::kEncodesToNothing) {
                    Fail(codePage, "a character encodes to FF FF");
                }
            } else {
                Fail(codePage, "U+" + Hex(c) + " encodes to " + std::to_string(bytes->size()) +
                                   " bytes or a zero byte");
            }
        }
        if (value != backwards[c]) {
            page.exceptions.push_back({char16_t(c), value});
        }
    }
    // Beyond U+FFFF a page holds nothing; it may drop one run of characters silently.
    for (char32_t c = 0x10000; c <= 0x10FFFF; c += 1) {
        const char16_t pair[2] = {char16_t(0xD800 + ((c - 0x10000) >> 10)),
                                  char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
        const std::optional<std::string> bytes =
            IconvEncodePiece(codePage, std::u16string_view(pair, 2));
        if (!bytes) {
            continue;
        }
        if (!bytes->empty()) {
            Fail(codePage, "a character beyond U+FFFF encodes");
        }
        if (page.droppedFirst == 0) {
            page.droppedFirst = page.droppedLast = c;
        } else if (page.droppedLast == c - 1) {
            page.droppedLast = c;
        } else {
            Fail(codePage, "characters beyond U+FFFF are dropped in more than one run");
        }
    }
    return page;
}

void WriteMultiBytePage(std::ostringstream& out, int codePage, const MultiBytePage& page) {
    const std::string n = std::to_string(codePage);
    out << "constexpr LeadByte kLeads" << n << "[128] = {\n";
    for (const auto& row : page.leads) {
        out << "    {" << Hex(row.alone) << ", " << unsigned(row.firstTrail) << ", "
            << unsigned(row.trailCount) << ", " << row.pairsAt << "},\n";
    }
    out << "};\nconstexpr char16_t kPairs" << n << "[] = {";
    for (std::size_t i = 0; i < page.pairs.size(); ++i) {
        out << (i % 12 == 0 ? "\n    " : " ") << Hex(page.pairs[i]) << ",";
    }
    out << Hex(kUndefined) << "};\nconstexpr EncodeException kExceptions" << n << "[] = {\n";
    for (const auto& e : page.exceptions) {
        out << "    {" << Hex(e.character) << ", " << Hex(e.bytes) << "},\n";
    }
    out << "    {0, 0}};\n";
}

std::string Tables() {
    std::ostringstream out;
    out << "// Generated by zoptra-codepagegen from glibc iconv on the build machine; not edited.\n"
           "#include \"core/CodePageTables.h\"\n\n"
           "namespace zoptra::codepage_tables {\nnamespace {\n\n";
    std::vector<int> multi;
    for (const CodePageName& name : kCodePageNames) {
        if (!IconvDecodePiece(name.codePage, "A")) {
            Fail(name.codePage, "iconv cannot open " + std::string(name.iconvName));
        }
        if (!name.singleByte) {
            const MultiBytePage page = ReadMultiBytePage(name.codePage);
            WriteMultiBytePage(out, name.codePage, page);
            out << "constexpr std::size_t kExceptionCount" << name.codePage << " = "
                << page.exceptions.size() << ";\nconstexpr char32_t kDropped" << name.codePage
                << "[2] = {" << Hex(page.droppedFirst) << ", " << Hex(page.droppedLast) << "};\n\n";
            multi.push_back(name.codePage);
        }
    }
    out << "}  // namespace\n\nconst SingleBytePage kSingleBytePages[] = {\n";
    std::size_t single = 0;
    for (const CodePageName& name : kCodePageNames) {
        if (name.singleByte) {
            WriteSingleBytePage(out, name.codePage);
            ++single;
        }
    }
    out << "};\nconst std::size_t kSingleBytePageCount = " << single << ";\n\n"
        << "const MultiBytePage kMultiBytePages[] = {\n";
    for (int page : multi) {
        const std::string n = std::to_string(page);
        out << "    {" << n << ", kLeads" << n << ", kPairs" << n << ", kExceptions" << n
            << ", kExceptionCount" << n << ", kDropped" << n << "[0], kDropped" << n << "[1]},\n";
    }
    out << "};\nconst std::size_t kMultiBytePageCount = " << multi.size() << ";\n\n"
        << "}  // namespace zoptra::codepage_tables\n";
    return out.str();
}

}  // namespace
}  // namespace zoptra::iconv_pages

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zoptra-codepagegen OUTPUT.cpp\n");
        return 2;
    }
    const std::string tables = zoptra::iconv_pages::Tables();
    std::ifstream old(argv[1], std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()};
    if (before != tables) {
        std::ofstream(argv[1], std::ios::binary | std::ios::trunc) << tables;
    }
    return 0;
}
