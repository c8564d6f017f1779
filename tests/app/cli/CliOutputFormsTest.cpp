// What zoptra-cli writes besides its commands' output: the version as JSON, and stderr after a
// picture the decoder complains about, where every line is the tool's own (with its prefix).

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Version.h"
#include "tests/app/cli/CliTestSupport.h"
#include "tests/imaging/TestPictures.h"

namespace zoptra::cli::testing {
namespace {

TEST(VersionOutput, IsOneResultObjectWithJson) {
    EnsureCoreApplication();
    for (const auto& args : {std::vector<std::string>{"--json", "--version"},
                             std::vector<std::string>{"--version", "--json"}}) {
        const CliRun run = RunCliInProcess(args);
        EXPECT_EQ(run.status, 0);
        const auto lines = run.JsonLines();
        ASSERT_EQ(lines.size(), 1u) << run.out;
        EXPECT_EQ(lines[0], (nlohmann::json{{"type", "result"},
                                            {"command", "version"},
                                            {"ok", true},
                                            {"exit", 0},
                                            {"version", std::string(kVersion)}}));
    }
    EXPECT_EQ(RunCliInProcess({"--version"}).out, "zoptra-cli " + std::string(kVersion) + "\n");
}

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string SmallPng() {
    return test::Encoded(Pixels(4, 4, test::kWhite), "PNG");
}

// The signature (8 bytes), then IHDR: its length (4), type and data (4 + 13), CRC (4).
constexpr std::size_t kIhdrType = 12;
constexpr std::size_t kIhdrEnd = 33;

// IHDR claims a width of 0, with a CRC that fits: the decoder complains and gives nothing.
std::string ZeroWidthPng() {
    std::string png = SmallPng();
    png.replace(16, 4, std::string(4, '\0'));
    png.replace(29, 4, BigEndian(Crc32(png.substr(kIhdrType, 17))));
    return png;
}

// A text chunk with a wrong CRC after IHDR: the decoder warns and decodes the picture.
std::string PngWithABrokenTextChunk() {
    std::string png = SmallPng();
    const std::string text("tEXtComment\0hi", 14);
    png.insert(kIhdrEnd, BigEndian(static_cast<std::uint32_t>(text.size() - 4)) + text +
                             BigEndian(Crc32(text) ^ 1u));
    return png;
}

struct DecoderCase {
    const char* name;
    std::string (*picture)();
    int status;
};

class DecoderMessagesOnStderr : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(DecoderMessagesOnStderr, GoThroughTheReporter) {
    EnsureCoreApplication();
    const DecoderCase& c = GetParam();
    const std::string file = (TempFolder() / (std::string(c.name) + ".png")).string();
    std::ofstream(file, std::ios::binary) << c.picture();
    const std::string err = std::string(c.name) + ".err";
    const pid_t pid = SpawnCli({"-p", "/dev/zoptra-no-such-port", "qr", "--image", file},
                               OpenForOutput(std::string(c.name) + ".out"), OpenForOutput(err));
    EXPECT_EQ(WaitExit(pid), c.status);
    const std::string text = ReadTestFile(err);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.rfind("zoptra-cli: ", 0), 0u) << line;
    }
    EXPECT_FALSE(Contains(text, "libpng")) << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, DecoderMessagesOnStderr,
                         ::testing::Values(
                             // The tool's own error says the picture cannot be used.
                             DecoderCase{"ZeroWidth", ZeroWidthPng, 2},
                             // Decoded: the run goes on, to a port that is not there.
                             DecoderCase{"BrokenTextChunk", PngWithABrokenTextChunk, 3}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zoptra::cli::testing
