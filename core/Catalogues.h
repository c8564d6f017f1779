#pragma once
// The fixed catalogues: baud rates, command sets, international character sets and code pages.
// Row order matters: list positions in the window are row numbers, and the number columns are
// what the display itself uses for a choice.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zoptra {

struct TBaudRates {
    std::string_view BaudRateName;  // the line speed in bits per second, as decimal digits
    std::int32_t BaudRateNo;        // the display's code for that speed
};

struct TCommandModes {
    std::string_view CommandName;
    std::int32_t CommandNo;
};

struct TInterChars {
    std::string_view DisplayNameEn;
    std::string_view DisplayNameZh;  // bytes in code page 936
    std::int32_t InterCharNo;
    std::int32_t SetCodePageNo;  // CodePageNoNew of the code page that goes with the set
    std::int32_t DownCodePageNo;
};

struct TCodePages {
    std::u16string_view DisplayName;
    std::int32_t CodePageName;  // the Windows code page number used to convert texts
    std::int32_t CodePageNoOld;
    std::int32_t CodePageNoNew;  // the display's code page number
};

inline constexpr std::array<TBaudRates, 5> DisplayBaudRates{{
    {"9600", 0},
    {"19200", 1},
    {"38400", 2},
    {"57600", 3},
    {"115200", 4},
}};

// The PC port's speeds; row i is the same speed as row i of DisplayBaudRates.
inline constexpr std::array<TBaudRates, 5> PortBaudRates{{
    {"9600", 0},
    {"19200", 1},
    {"38400", 2},
    {"57600", 3},
    {"115200", 4},
}};

inline constexpr std::array<TCommandModes, 15> CommandModes{{
    {"LD220", 0},
    {"EPSON Esc/POS", 1},
    {"AEDEX", 2},
    {"UTC/S", 3},
    {"UTC/E", 4},
    {"ADM788", 5},
    {"DSP800", 6},
    {"CD5220", 7},
    {"EMAX", 8},
    {"LOGIC CONTROL", 9},
    {"ICD2002", 10},
    {"EZ-202", 11},
    {"PL-200", 12},
    {"TQ2800", 13},
    {"AUTO", 255},
}};

inline constexpr std::array<TInterChars, 20> InterChars{{
    {"USA", "\xC3\xC0\xB9\xFA", 0, 0, 0},
    {"France", "\xB7\xA8\xB9\xFA", 1, 19, 19},
    {"Germany", "\xB5\xC2\xB9\xFA", 2, 19, 19},
    {"U.K.", "\xD3\xA2\xB9\xFA", 3, 19, 19},
    {"Denmark I",
     "\xB5\xA4\xC2\xF3"
     "I",
     4, 19, 19},
    {"Sweden", "\xC8\xF0\xB5\xE4", 5, 19, 19},
    {"Italy", "\xD2\xE2\xB4\xF3\xC0\xFB", 6, 19, 19},
    {"Spain", "\xCE\xF7\xB0\xE0\xD1\xC0\xD3\xEF\xCF\xB5", 7, 19, 19},
    {"Japan", "\xC8\xD5\xB1\xBE", 8, 1, 1},
    {"Norway", "\xC5\xB2\xCD\xFE", 9, 19, 19},
    {"Denmark II",
     "\xB5\xA4\xC2\xF3"
     "II",
     10, 2, 2},
    {"Slavonic", "\xCB\xB9\xC0\xAD\xB7\xF2\xD3\xEF\xCF\xB5", 11, 18, 18},
    {"Russia", "\xB6\xED\xC2\xDE\xCB\xB9", 12, 17, 17},
    {"Greek", "\xCF\xA3\xC0\xB0\xD3\xEF\xCF\xB5", 13, 21, 21},
    {"Czech", "\xBD\xDD\xBF\xCB\xD3\xEF\xCF\xB5", 14, 18, 18},
    {"Lithuania", "\xC1\xA2\xCC\xD5\xCD\xF0", 15, 51, 51},
    {"Portugal", "\xC6\xCF\xCC\xD1\xD1\xC0\xD3\xEF\xCF\xB5", 16, 3, 3},
    {"Turkey", "\xCD\xC1\xB6\xFA\xC6\xE4", 17, 9, 9},
    {"Baltic States", "\xB2\xA8\xC2\xDE\xB5\xC4\xBA\xA3\xB9\xFA\xBC\xD2", 18, 51, 51},
    {"Other", "\xC6\xE4\xCB\xFB", 255, 0, 0},
}};

inline constexpr std::array<TCodePages, 27> CodePages{{
    {u"CP437", 437, 0, 0},        {u"CP737", 737, 17, 21},    {u"CP737_S", 737, 0, 23},
    {u"CP737_S1", 28597, 0, 54},  {u"CP850", 850, 2, 2},      {u"CP852", 852, 16, 18},
    {u"CP857", 857, 9, 9},        {u"CP858", 858, 18, 19},    {u"CP860", 860, 3, 3},
    {u"CP863", 863, 4, 4},        {u"CP864", 864, 19, 22},    {u"CP865", 865, 5, 5},
    {u"CP866", 866, 15, 17},      {u"CP866_AT", 866, 0, 15},  {u"CP874", 874, 0, 55},
    {u"CP932", 932, 1, 1},        {u"CP936_GBK", 936, 0, 25}, {u"CP949", 949, 0, 129},
    {u"CP950_BIG5", 950, 0, 146}, {u"WCP1250", 1250, 11, 11}, {u"WCP1251", 1251, 14, 14},
    {u"WCP1252", 1252, 8, 16},    {u"WCP1253", 1253, 12, 47}, {u"WCP1255", 1255, 13, 49},
    {u"WCP1256", 1256, 0, 24},    {u"WCP1257", 1257, 21, 51}, {u"WCP1258", 1258, 0, 52},
}};

// Look-ups by number: the first row whose number column equals no, or -1.
int IndexOfBaudRateNo(std::int32_t no, std::span<const TBaudRates> table = DisplayBaudRates);
int IndexOfCommandNo(std::int32_t no, std::span<const TCommandModes> table = CommandModes);
int IndexOfInterCharNo(std::int32_t no, std::span<const TInterChars> table = InterChars);
int IndexOfCodePageNoNew(std::int32_t no, std::span<const TCodePages> table = CodePages);

// The CodePages row that goes with InterChars row interCharRow (its SetCodePageNo), or -1.
int CodePageRowOfInterChar(int interCharRow);

}  // namespace zoptra
