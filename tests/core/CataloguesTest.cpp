#include "core/Catalogues.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/CodePage.h"

namespace zoptra {
namespace {

// A table declared with more rows than it is given compiles and fills the rest with empty rows,
// which the window would list as blank entries: every row must carry a name and its own number.
template <typename Row, std::size_t N, typename Name, typename Number>
void ExpectEveryRowFilledAndDistinct(const std::array<Row, N>& table, Name name, Number number) {
    std::set<std::int32_t> numbers;
    for (std::size_t row = 0; row < N; ++row) {
        EXPECT_FALSE(name(table[row]).empty()) << "row " << row << " is empty";
        EXPECT_TRUE(numbers.insert(number(table[row])).second)
            << "row " << row << " repeats number " << number(table[row]);
    }
}

TEST(CataloguesTest, EveryRowHasANameAndANumberOfItsOwn) {
    ExpectEveryRowFilledAndDistinct(
        DisplayBaudRates, [](const TBaudRates& r) { return r.BaudRateName; },
        [](const TBaudRates& r) { return r.BaudRateNo; });
    ExpectEveryRowFilledAndDistinct(
        PortBaudRates, [](const TBaudRates& r) { return r.BaudRateName; },
        [](const TBaudRates& r) { return r.BaudRateNo; });
    ExpectEveryRowFilledAndDistinct(
        CommandModes, [](const TCommandModes& r) { return r.CommandName; },
        [](const TCommandModes& r) { return r.CommandNo; });
    ExpectEveryRowFilledAndDistinct(
        InterChars, [](const TInterChars& r) { return r.DisplayNameEn; },
        [](const TInterChars& r) { return r.InterCharNo; });
    ExpectEveryRowFilledAndDistinct(
        CodePages, [](const TCodePages& r) { return r.DisplayName; },
        [](const TCodePages& r) { return r.CodePageNoNew; });
    for (const TInterChars& r : InterChars) {
        EXPECT_FALSE(r.DisplayNameZh.empty()) << r.DisplayNameEn;
    }
}

TEST(CataloguesTest, BothBaudTablesMeanTheSameSpeedPerRow) {
    const std::vector<std::string> speeds = {"9600", "19200", "38400", "57600", "115200"};
    for (std::size_t row = 0; row < speeds.size(); ++row) {
        EXPECT_EQ(DisplayBaudRates[row].BaudRateName, speeds[row]);
        EXPECT_EQ(PortBaudRates[row].BaudRateName, speeds[row]);
        EXPECT_EQ(DisplayBaudRates[row].BaudRateNo, static_cast<int>(row));
        EXPECT_EQ(PortBaudRates[row].BaudRateNo, static_cast<int>(row));
    }
}

TEST(CataloguesTest, SelectedRowsSpelledOut) {
    EXPECT_EQ(CommandModes[1].CommandName, "EPSON Esc/POS");
    EXPECT_EQ(CommandModes[9].CommandName, "LOGIC CONTROL");
    EXPECT_EQ(CommandModes[14].CommandName, "AUTO");
    EXPECT_EQ(CommandModes[14].CommandNo, 255);
    EXPECT_EQ(InterChars[3].DisplayNameEn, "U.K.");
    EXPECT_EQ(InterChars[18].DisplayNameEn, "Baltic States");
    EXPECT_EQ(InterChars[19].InterCharNo, 255);
    EXPECT_EQ(CodePages[3].DisplayName, u"CP737_S1");
    EXPECT_EQ(CodePages[3].CodePageName, 28597);
    EXPECT_EQ(CodePages[3].CodePageNoNew, 54);
    EXPECT_EQ(CodePages[17].CodePageNoNew, 129);
    EXPECT_EQ(CodePages[18].CodePageNoNew, 146);
    EXPECT_EQ(CodePages[25].CodePageNoOld, 21);
}

TEST(CataloguesTest, ChineseNamesAreCodePage936Bytes) {
    struct Case {
        std::size_t row;
        std::u16string name;
    };
    const std::vector<Case> cases = {
        {0, u"\u7F8E\u56FD"},                           // 美国
        {4, u"\u4E39\u9EA6I"},                          // 丹麦I
        {10, u"\u4E39\u9EA6II"},                        // 丹麦II
        {18, u"\u6CE2\u7F57\u7684\u6D77\u56FD\u5BB6"},  // 波罗的海国家
        {19, u"\u5176\u4ED6"},                          // 其他
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodePageToWide(InterChars[c.row].DisplayNameZh, 936).value(), c.name) << c.row;
    }
    for (const auto& row : InterChars) {
        EXPECT_TRUE(CodePageToWide(row.DisplayNameZh, 936).ok());
    }
}

TEST(CataloguesTest, LookupsByNumber) {
    struct Case {
        const char* what;
        int found;
        int row;
    };
    const std::vector<Case> cases = {
        {"baud 4", IndexOfBaudRateNo(4), 4},
        {"baud 5", IndexOfBaudRateNo(5), -1},
        {"command 13", IndexOfCommandNo(13), 13},
        {"command 255 is AUTO", IndexOfCommandNo(255), 14},
        {"command 14 is no row", IndexOfCommandNo(14), -1},
        {"char 255 is Other", IndexOfInterCharNo(255), 19},
        {"char 19 is no row", IndexOfInterCharNo(19), -1},
        {"char 200", IndexOfInterCharNo(200), -1},
        {"code page 25 is CP936_GBK", IndexOfCodePageNoNew(25), 16},
        {"code page 7", IndexOfCodePageNoNew(7), -1},
        {"code page 0 is the first CP437", IndexOfCodePageNoNew(0), 0},
        {"code page 51", IndexOfCodePageNoNew(51), 25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, c.row) << c.what;
}

TEST(CataloguesTest, LookupReturnsTheFirstOfEqualNumbers) {
    const std::vector<TBaudRates> table = {{"a", 7}, {"b", 3}, {"c", 7}};
    EXPECT_EQ(IndexOfBaudRateNo(7, table), 0);
    EXPECT_EQ(IndexOfBaudRateNo(3, table), 1);
    EXPECT_EQ(IndexOfBaudRateNo(7, std::span<const TBaudRates>()), -1);
}

TEST(CataloguesTest, CountryLeadsToItsCodePage) {
    struct Case {
        int interCharRow;
        std::u16string codePage;
    };
    const std::vector<Case> cases = {
        {13, u"CP737"}, {15, u"WCP1257"}, {18, u"WCP1257"}, {0, u"CP437"},
        {19, u"CP437"}, {8, u"CP932"},    {12, u"CP866"},   {11, u"CP852"},
        {16, u"CP860"}, {17, u"CP857"},   {1, u"CP858"},    {10, u"CP850"},
    };
    for (const auto& c : cases) {
        const int row = CodePageRowOfInterChar(c.interCharRow);
        ASSERT_GE(row, 0) << c.interCharRow;
        EXPECT_EQ(CodePages[static_cast<std::size_t>(row)].DisplayName, c.codePage);
    }
    EXPECT_EQ(CodePageRowOfInterChar(20), -1);
    EXPECT_EQ(CodePageRowOfInterChar(-1), -1);
}

TEST(CataloguesTest, EveryCodePageRowConverts) {
    for (const auto& row : CodePages) {
        EXPECT_TRUE(WideToCodePage(u"x", row.CodePageName).ok()) << row.CodePageName;
    }
}

}  // namespace
}  // namespace zoptra
