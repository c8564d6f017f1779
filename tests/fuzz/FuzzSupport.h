#pragma once
// What the fuzz targets share: a reader that takes pieces off the fuzzer's input, a hard stop
// that names the broken property, and the Qt application some layers need.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace zoptra::fuzz {

// Takes numbers and byte strings off the front of the input; past its end everything is 0 or
// empty, so a target never reads outside the input.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    bool Empty() const { return bytes_.empty(); }
    std::uint8_t Byte();
    // A piece of 0 to maxLength bytes, its length taken from the input.
    std::string Piece(std::size_t maxLength);
    std::string Rest();

  private:
    std::string_view bytes_;
};

// Reports a broken property and aborts, so the fuzzer keeps the input.
[[noreturn]] void Broken(const char* what);

inline void Require(bool holds, const char* what) {
    if (!holds)
        Broken(what);
}

// The application object (QCoreApplication is enough for timers; pictures need no window).
void EnsureApplication();

// A folder of this process for the files a target needs (a key file, a picture), made on first
// use and removed with everything in it when the process ends, so that a fuzz run leaves
// nothing in /tmp.
const std::filesystem::path& FuzzTempFolder();

}  // namespace zoptra::fuzz
