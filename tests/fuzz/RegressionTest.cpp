// The fuzz target's inputs as an ordinary test: every file the fuzzer once crashed or hung on
// (regressions/<target>/) and the seed inputs (seeds/<target>/) go through the same entry
// point; then a short fuzz run of ZOPTRA_FUZZ_RUNS inputs mutated from them. A broken property
// aborts the test program, which fails the test; the input it broke on stays in the file
// ZOPTRA_FUZZ_LAST_INPUT names.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::size_t kMaxInput = 8192;  // as run-fuzz.sh's -max_len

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

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One change of the kinds libFuzzer makes: a bit, a byte, bytes in or out, a piece repeated,
// a piece of another input, a value at the edge of its range.
void Mutate(std::string& input, const std::vector<std::string>& pool, std::mt19937_64& random) {
    const auto pick = [&random](std::size_t n) { return n == 0 ? 0 : random() % n; };
    const char edges[] = {'\x00', '\x01', '\x02', '\x07', '\x10', '\x7F', '\x80', '\xFF', '{', '"'};
    const std::size_t at = pick(input.size() + 1);
    switch (random() % 7) {
        case 0:
            if (!input.empty())
                input[at % input.size()] ^= static_cast<char>(1u << pick(8));
            break;
        case 1:
            if (!input.empty())
                input[at % input.size()] = static_cast<char>(random());
            break;
        case 2:
            input.insert(at, 1 + pick(8), static_cast<char>(random()));
            break;
        case 3:
            input.erase(at, 1 + pick(16));
            break;
        case 4:
            if (!input.empty()) {
                const std::size_t from = pick(input.size());
                input.insert(at, input.substr(from, 1 + pick(32)));
            }
            break;
        case 5: {
            const std::string& other = pool[pick(pool.size())];
            const std::size_t from = pick(other.size() + 1);
            input = input.substr(0, at) + other.substr(from);
            break;
        }
        default:
            input.insert(at, 1, edges[pick(sizeof edges)]);
            break;
    }
    if (input.size() > kMaxInput)
        input.resize(kMaxInput);
}

// Counted, not timed, and the same inputs on every run (a fixed seed), so that a finding shows
// again at the next run. A few of the mutated inputs join the pool, so that changes build up.
TEST(FuzzRun, MutatedInputsKeepEveryProperty) {
    std::vector<std::string> pool;
    for (const auto& file : InputFiles())
        pool.push_back(ReadFile(file));
    ASSERT_FALSE(pool.empty());
    std::mt19937_64 random(20261230);
    for (int run = 0; run < ZOPTRA_FUZZ_RUNS; ++run) {
        std::string input = pool[random() % pool.size()];
        for (int edits = 1 + static_cast<int>(random() % 6); edits > 0; --edits)
            Mutate(input, pool, random);
        if (std::FILE* last = std::fopen(ZOPTRA_FUZZ_LAST_INPUT, "wb")) {
            std::fwrite(input.data(), 1, input.size(), last);
            std::fclose(last);
        }
        ASSERT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()),
                                         input.size()),
                  0)
            << "run " << run;
        if (run % 8 == 0 && pool.size() < 256)
            pool.push_back(std::move(input));
    }
    std::filesystem::remove(ZOPTRA_FUZZ_LAST_INPUT);
}

}  // namespace
