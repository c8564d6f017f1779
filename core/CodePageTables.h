#pragma once
// The code pages as tables, generated at build time from glibc iconv on the build machine by
// tools/codepagegen (CodePageTables.cpp in the build folder), so that a text becomes the same
// bytes on every system the tool is built for. CodePage.cpp is their one reader.

#include <cstddef>
#include <cstdint>

namespace zoptra::codepage_tables {

// A value no page decodes to: the byte (or byte pair) is undefined.
inline constexpr char16_t kUndefined = 0xFFFF;

struct SingleBytePage {
    int codePage;
    char16_t decode[256];  // kUndefined where the page leaves the byte undefined
};

// One lead byte (0x80..0xFF) of a multi-byte page: the character it is alone, or the pairs it
// starts with trail bytes firstTrail .. firstTrail + trailCount - 1, at pairs[pairsAt].
struct LeadByte {
    char16_t alone;
    std::uint8_t firstTrail;
    std::uint8_t trailCount;
    std::uint32_t pairsAt;
};

// Where the encoder differs from reading the decoding tables backwards (the first byte or pair
// in byte order that decodes to a character): a character with two byte pairs that encodes to
// the later one, or one that encodes although no bytes decode to it. bytes: one byte below
// 0x100, else lead << 8 | trail; 0 for a character that decodes but does not encode;
// kEncodesToNothing for one the page drops without a trace.
inline constexpr std::uint16_t kEncodesToNothing = 0xFFFF;
struct EncodeException {
    char16_t character;
    std::uint16_t bytes;
};

struct MultiBytePage {
    int codePage;
    const LeadByte* leads;  // 128, for lead bytes 0x80..0xFF
    const char16_t* pairs;
    const EncodeException* exceptions;
    std::size_t exceptionCount;
    // Characters beyond U+FFFF the page drops without a trace (the language tags
    // U+E0000..U+E007F); every other one beyond U+FFFF does not encode. 0, 0: none.
    char32_t droppedFirst;
    char32_t droppedLast;
};

extern const SingleBytePage kSingleBytePages[];
extern const std::size_t kSingleBytePageCount;
extern const MultiBytePage kMultiBytePages[];
extern const std::size_t kMultiBytePageCount;

}  // namespace zoptra::codepage_tables
