#pragma once
// The system language identifier (Windows LANGID form) and the system ANSI code page: on Linux
// from the locale environment (LC_ALL, then LC_MESSAGES, then LANG), on Windows the system's
// default language (GetSystemDefaultLangID).

#include <cstdint>
#include <string_view>

namespace zoptra {

inline constexpr std::uint16_t kLangChinesePrc = 0x0804;     // selects the Chinese captions
inline constexpr std::uint16_t kLangChineseTaiwan = 0x0404;  //
inline constexpr std::uint16_t kLangEnglishUs = 0x0409;      // the fallback

// The identifier of a locale name such as "zh_CN.UTF-8", "de_AT@euro", "fr", "C".
// zh_CN gives 0x0804, zh_TW 0x0404, a known locale its Windows identifier, anything else 0x0409.
std::uint16_t LanguageIdOfLocale(std::string_view locale);

// Linux: LanguageIdOfLocale of the first non-empty of LC_ALL, LC_MESSAGES, LANG (0x0409 when
// none). Windows: GetSystemDefaultLangID.
std::uint16_t SystemLanguageId();

// 936 for Chinese (PRC), else 1252.
int AnsiCodePageOfLanguage(std::uint16_t langId);
int SystemAnsiCodePage();

}  // namespace zoptra
