// The fuzz target's inputs as an ordinary test: every file the fuzzer once crashed or hung on
// (regressions/<target>/) and the seed inputs (seeds/<target>/) go through the same entry
// point. A broken property aborts the test program, which fails the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"

namespace {

std::vector<std::filesystem::path> InputFiles() {
    std::vector<std::filesystem::path> files;
    std::stringstream folders(ZOPTRA_FUZZ_INPUTS);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    return files;
}

TEST(FuzzRegression, EveryKeptInputRunsThroughTheTarget) {
    const std::vector<std::filesystem::path> files = InputFiles();
    ASSERT_FALSE(files.empty()) << "no inputs under " << ZOPTRA_FUZZ_INPUTS;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read";
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size()),
                  0);
    }
}

}  // namespace
