/*
 * Checks the resources built into the program: their names, sizes, lookup and memory layout, and
 * the contents of the Big5-to-GBK table. Font names are formed from a font row and a model row and
 * then looked up without regard to letter case. A name that is not in the set gives a null
 * pointer, or an empty optional when the bytes are asked for. Lookups return views of the built-in
 * data, so repeated calls lead to the same memory.
 */
#include "resources/BuiltinResources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/DownloadItems.h"
#include "resources/ResourceNames.h"

namespace zoptra {
namespace {

// Bytes of one resource per font row: {480 x 272 variant, 800 x 480 variant}; 0 = none.
struct SizePair {
    std::size_t small;
    std::size_t large;
};

// Rows 1 and 16 must be tested first: both lie within the range up to 25 and would otherwise get
// its sizes. They are also the two rows that exist in the large variant alone.
SizePair ExpectedFontSizes(int row) {
    if (row == 1) {
        return {0, 51200};  // CP437_40x40
    }
    if (row == 16) {
        return {0, 4813200};  // CP936_GBK
    }
    if (row <= 25) {
        return {36864, 102400};
    }
    if (row <= 49) {
        return {16384, 36864};
    }
    if (row <= 62) {
        return {1728, 4800};
    }
    return {768, 1728};
}

// Changes ASCII letters and nothing else, independent of the locale. The names in the set are
// stored in upper case, while FontResourceName may return mixed case.
std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

TEST(BuiltinResources, EveryFontVariantHasTheSizeOfItsKind) {
    int fonts = 0;
    for (int row = 0; row <= 75; ++row) {
        const SizePair sizes = ExpectedFontSizes(row);
        // Model row 0 stands for the 480 x 272 variant and model row 2 for the 800 x 480 one.
        for (const auto& [modelRow, size] :
             {std::pair{0, sizes.small}, std::pair{2, sizes.large}}) {
            const std::string name = FontResourceName(row, modelRow);
            SCOPED_TRACE(name);
            const BuiltinResource* resource = FindBuiltinResource(name);
            if (size == 0) {
                // A missing variant must really be absent, not present with zero bytes.
                EXPECT_EQ(resource, nullptr);
                continue;
            }
            ASSERT_NE(resource, nullptr);
            EXPECT_EQ(resource->Bytes.size(), size);
            EXPECT_EQ(resource->Name, Upper(name));
            ++fonts;
        }
    }
    // 76 rows with two variants each make 152, less the small variants of rows 1 and 16. The count
    // also guards against the loop skipping fonts unnoticed.
    EXPECT_EQ(fonts, 150);
}

TEST(BuiltinResources, TheExamplesOfTheNamingRule) {
    const auto cp437 = BuiltinResourceBytes(FontResourceName(0, 1));
    ASSERT_TRUE(cp437.has_value());
    EXPECT_EQ(FindBuiltinResource(FontResourceName(0, 1))->Name, "CP437_480X272");
    EXPECT_EQ(cp437->size(), 36864u);

    const BuiltinResource* cp850 = FindBuiltinResource(FontResourceName(5, 2));
    ASSERT_NE(cp850, nullptr);
    EXPECT_EQ(cp850->Name, "CP850_800X480");
    EXPECT_EQ(cp850->Bytes.size(), 102400u);

    const BuiltinResource* miniUsa = FindBuiltinResource(FontResourceName(63, 5));
    ASSERT_NE(miniUsa, nullptr);
    EXPECT_EQ(miniUsa->Name, "MINI_USA_800X480");
    EXPECT_EQ(miniUsa->Bytes.size(), 1728u);

    EXPECT_EQ(FindBuiltinResource(FontResourceName(16, 0)), nullptr);  // no 480 x 272 GBK
    EXPECT_NE(FindBuiltinResource(FirmwareResourceName("TQ410--MKA")), nullptr);
    EXPECT_EQ(FindBuiltinResource(FirmwareResourceName("TQ630-MK")), nullptr);
    EXPECT_EQ(FindBuiltinResource("TQ630MK"), nullptr);
}

TEST(BuiltinResources, TheWholeSetByName) {
    std::set<std::string> names;
    for (const BuiltinResource& r : BuiltinResources()) {
        names.insert(std::string(r.Name));
        EXPECT_FALSE(r.Bytes.empty()) << r.Name;
    }
    EXPECT_EQ(names.size(), 166u);  // 150 fonts, BIG52GBK, TQ410MK, 14 placeholders
    // The set above drops repeated names, so equal counts in both places mean that no name occurs
    // twice.
    EXPECT_EQ(BuiltinResources().size(), 166u);
    for (int slot = 73; slot <= 86; ++slot) {
        EXPECT_EQ(names.count("IMG" + std::to_string(slot)), 1u) << slot;
    }
    EXPECT_EQ(names.count("BIG52GBK"), 1u);
    EXPECT_EQ(names.count("TQ410MK"), 1u);
}

TEST(BuiltinResources, LookupIgnoresLetterCase) {
    const BuiltinResource* upper = FindBuiltinResource("MINI_WCP1252_480X272");
    ASSERT_NE(upper, nullptr);
    for (const char* spelling :
         {"mini_WCP1252_480x272", "MINI_wcp1252_480X272", "mini_wcp1252_480x272"}) {
        // Compares pointers, not contents: each spelling must lead to the very same entry.
        EXPECT_EQ(FindBuiltinResource(spelling), upper) << spelling;
    }
    EXPECT_EQ(FindBuiltinResource("big52gbk"), FindBuiltinResource("BIG52GBK"));
    EXPECT_EQ(FindBuiltinResource("img75"), FindBuiltinResource("IMG75"));
    EXPECT_EQ(FindBuiltinResource(""), nullptr);
    // One character too few or too many finds nothing, so a lookup never settles for a matching
    // beginning.
    EXPECT_EQ(FindBuiltinResource("MINI_WCP1252_480X27"), nullptr);
    EXPECT_EQ(FindBuiltinResource("MINI_WCP1252_480X2722"), nullptr);
    EXPECT_FALSE(BuiltinResourceBytes("NOT_A_RESOURCE").has_value());
}

TEST(BuiltinResources, BytesAreHandedOutWithoutCopies) {
    const auto first = BuiltinResourceBytes("CP936_GBK_800X480");
    const auto second = BuiltinResourceBytes("cp936_gbk_800x480");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->data(), second->data());
    EXPECT_EQ(first->data(), FindBuiltinResource("CP936_GBK_800X480")->Bytes.data());
}

TEST(BuiltinResources, ResourcesDoNotOverlap) {
    const auto all = BuiltinResources();
    for (std::size_t i = 1; i < all.size(); ++i) {
        // Strictly ascending names: the table is sorted, and neighbours may not be equal.
        EXPECT_LT(all[i - 1].Name, all[i].Name);
    }
    std::vector<std::pair<const char*, std::size_t>> spans;
    for (const BuiltinResource& r : all) {
        spans.emplace_back(r.Bytes.data(), r.Bytes.size());
    }
    // Sorted by address, because the order by name says nothing about where the bytes lie.
    // Afterwards it is enough to compare neighbours.
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i) {
        // One resource may begin exactly where the one before it ends.
        EXPECT_LE(spans[i - 1].first + spans[i - 1].second, spans[i].first);
    }
}

// The Big5-to-GBK table: cell (lead - 0x81) * 191 + (trail - 0x40), two bytes, high first.
std::string GbkOfBig5(int big5) {
    const auto table = BuiltinResourceBytes("BIG52GBK");
    // 126 lead bytes times 191 trail bytes times 2 are 48132. With another size the offsets below
    // could miss the table, so the text returned here fails the comparison instead.
    if (!table || table->size() != 48132) {
        return "bad table";
    }
    // For A4A4 the lead gives 0x23 = 35 and the trail 0x64 = 100, so the cell is 35 * 191 + 100 =
    // 6785 and its two bytes start at offset 13570.
    const int cell = ((big5 >> 8) - 0x81) * 191 + ((big5 & 0xFF) - 0x40);
    return std::string(table->substr(static_cast<std::size_t>(cell) * 2, 2));
}

TEST(BuiltinResources, Big5GbkMapsKnownCharacters) {
    ASSERT_EQ(BuiltinResourceBytes("BIG52GBK")->size(), 48132u);
    struct Case {
        int big5;
        const char* gbk;
    };
    const Case cases[] = {
        {0xA4A4, "\xD6\xD0"},  // zhong, "middle"
        {0xA741, "\xC4\xE3"},  // ni, "you"
        {0xA440, "\xD2\xBB"},  // yi, "one"
        {0xB0EA, "\x87\xF8"},  // the traditional guo, "country", in the GBK extension
        {0xA140, "\xA1\xA1"},  // ideographic space
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GbkOfBig5(c.big5), std::string(c.gbk, 2)) << std::hex << c.big5;
    }
    // Codes Big5 leaves empty: the gap before A140, trail byte 7F, an unassigned cell.
    for (const int empty : {0x8140, 0xA47F, 0xC6A1, 0xFEFE}) {
        // An empty cell holds two zero bytes. The length is given explicitly, as a string literal
        // would end at the first zero.
        EXPECT_EQ(GbkOfBig5(empty), std::string(2, '\0')) << std::hex << empty;
    }
}

}  // namespace
}  // namespace zoptra
