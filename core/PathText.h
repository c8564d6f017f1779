#pragma once
// File names between the program's texts (UTF-8 or UTF-16) and the system's paths, so that a
// name with any letters reaches the system whole on both systems. A std::string turned into a
// path directly is read in the Windows ANSI code page there, and a path's string() cannot hold
// a Chinese name; these keep Linux's names byte for byte and Windows' in UTF-16.

#include <filesystem>
#include <string>
#include <string_view>

namespace zoptra {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::filesystem::path PathFromText(std::u16string_view text);

std::string PathToUtf8(const std::filesystem::path& path);
std::u16string PathToText(const std::filesystem::path& path);

}  // namespace zoptra
