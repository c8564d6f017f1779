#pragma once
// A fresh folder, removed with everything in it when the object goes: a member or local for one
// test, a function-local static for the whole test program.

#include <cstdlib>
#if defined(_WIN32)
#include <process.h>
#endif
#include <filesystem>
#include <fstream>
#include <string>

namespace zoptra::testing_support {

class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "zoptra-core") {
#if defined(_WIN32)
        // No mkdtemp: a name from the process and a counter, taken only if it is new.
        static int counter = 0;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const auto candidate =
                std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::_getpid()) + "-" + std::to_string(++counter));
            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec))
                path_ = candidate;
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX"));
        path_ =
            ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
#endif
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const {
        return path_;
    }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

  private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zoptra::testing_support
