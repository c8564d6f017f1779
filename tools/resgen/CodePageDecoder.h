#pragma once
// Characters of code-page bytes through iconv, strictly: a byte sequence the page does not
// define has no character (0), and neither has a control code (nothing to draw).

#include <iconv.h>

#include <string>
#include <string_view>

namespace zoptra::resgen {

class IconvConverter {
  public:
    IconvConverter(const char* to, const char* from);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // The whole input converted, or nothing when any of it does not convert.
    bool Convert(std::string_view in, std::string& out);

  private:
    iconv_t cd_;
};

class CodePageDecoder {
  public:
    explicit CodePageDecoder(const std::string& iconvName);
    bool ok() const { return toUtf32_.ok(); }

    // The one character the bytes stand for; 0 when they stand for none, for more than one,
    // or for a control code.
    char32_t Decode(std::string_view bytes);

  private:
    IconvConverter toUtf32_;
};

// The bytes of one character in a page, or empty when the page cannot hold it.
class CodePageEncoder {
  public:
    explicit CodePageEncoder(const std::string& iconvName);
    bool ok() const { return fromUtf32_.ok(); }
    std::string Encode(char32_t c);

  private:
    IconvConverter fromUtf32_;
};

bool IsControl(char32_t c);
bool IsPrivateUse(char32_t c);  // U+E000 to U+F8FF: no character anyone agrees on

}  // namespace zoptra::resgen
