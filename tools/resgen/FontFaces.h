#pragma once
// The font files the generator draws with, one FreeType face per role.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

namespace zoptra::resgen {

// Roles: mono (the main face of every code page), sans, hebrew, arabic, thai (fallbacks for
// what mono lacks), cjk (Katakana and GBK), label (the placeholder pictures).
class FontFaces {
  public:
    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // Opens the file for the role; in a collection (.ttc) the face of the simplified Chinese
    // family is taken. False with error when the file cannot be used.
    bool Load(const std::string& role, const std::string& path, std::string& error);

    // The face of a role, or nullptr when none was loaded.
    FT_Face Face(const std::string& role) const;

  private:
    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

}  // namespace zoptra::resgen
