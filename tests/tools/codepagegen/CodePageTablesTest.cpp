// Every row of the code-page catalogue converted by the generated tables (core/CodePage.h) and
// by glibc iconv with the same rules (tools/codepagegen/IconvCodePage.h): every byte, every byte
// pair of the multi-byte pages, every character of the basic plane, characters beyond it, the
// stand-ins and the empty text give the same bytes, the same texts and the same lost characters.

#include <gtest/gtest.h>

#include <string>

#include "core/Catalogues.h"
#include "core/CodePage.h"
#include "core/Utf.h"
#include "tests/core/TestNames.h"
#include "tools/codepagegen/IconvCodePage.h"

namespace zoptra {
namespace {

using iconv_pages::IconvCodePageToWide;
using iconv_pages::IconvWideToCodePage;

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += {digits[b >> 4], digits[b & 15], ' '};
    }
    return out;
}

class CatalogueRow : public testing::TestWithParam<TCodePages> {
  protected:
    int Page() const { return GetParam().CodePageName; }

    void ExpectSameDecoding(const std::string& bytes) {
        const Result<std::u16string> tables = CodePageToWide(bytes, Page());
        const Result<std::u16string> iconv = IconvCodePageToWide(bytes, Page());
        ASSERT_TRUE(tables.ok() && iconv.ok());
        EXPECT_EQ(tables.value(), iconv.value()) << "bytes " << Hex(bytes.substr(0, 16));
    }

    void ExpectSameEncoding(const std::u16string& text) {
        std::u16string lostByTables;
        std::u16string lostByIconv;
        const Result<std::string> tables = WideToCodePage(text, Page(), &lostByTables);
        const Result<std::string> iconv = IconvWideToCodePage(text, Page(), &lostByIconv);
        ASSERT_TRUE(tables.ok() && iconv.ok());
        EXPECT_EQ(Hex(tables.value()), Hex(iconv.value()))
            << "text from U+" << std::hex << unsigned(text[0]);
        EXPECT_EQ(lostByTables, lostByIconv) << "text from U+" << std::hex << unsigned(text[0]);
    }
};

TEST_P(CatalogueRow, DecodesEveryByteAndPairAsIconvDoes) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        ExpectSameDecoding(std::string(1, char(b)));
        all.push_back(char(b));
    }
    ExpectSameDecoding(all);
    ExpectSameDecoding("");
    if (IsSingleByteCodePage(Page())) {
        return;
    }
    // Each lead byte before every trail byte, in one run: pairs, lone leads, a lead before a
    // lead, and a lead at the very end.
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        std::string run;
        for (int trail = 0; trail < 256; ++trail) {
            run += {char(lead), char(trail)};
        }
        ExpectSameDecoding(run);
        ExpectSameDecoding(run + char(lead));
    }
}

TEST_P(CatalogueRow, EncodesEveryCharacterAsIconvDoes) {
    // The basic plane in runs of 256 characters (lone surrogates, stand-ins and private use
    // included).
    for (unsigned from = 0; from < 0x10000; from += 256) {
        std::u16string run;
        for (unsigned c = from; c < from + 256; ++c) {
            run.push_back(char16_t(c));
        }
        ExpectSameEncoding(run);
    }
    // Beyond it: the first character, an emoji, a CJK extension, the language tags and their
    // neighbours, the last one; a low surrogate alone and a high one at the end.
    for (char32_t c : {0x10000u, 0x1F600u, 0x20000u, 0x2A6D6u, 0xDFFFFu, 0xE0000u, 0xE0041u,
                       0xE007Fu, 0xE0080u, 0x10FFFFu}) {
        const std::u16string pair{char16_t(0xD800 + ((c - 0x10000) >> 10)),
                                  char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
        ExpectSameEncoding(u"a" + pair + u"b");
    }
    ExpectSameEncoding(u"\xDC00x");
    ExpectSameEncoding(u"x\xD800");
    ExpectSameEncoding(u"");
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueRow, testing::ValuesIn(CodePages), [](const auto& p) {
    return test::TestName(std::u16string(p.param.DisplayName));
});

}  // namespace
}  // namespace zoptra
