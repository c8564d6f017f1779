// zoptra-resgen: generates the built-in resources.
//   zoptra-resgen --output DIR --font ROLE=FILE ... [--firmware FILE]
// Roles: mono, sans, label, hebrew, arabic, thai, cjk. Writes DIR/resources.bin,
// DIR/ResourceIndex.inc and DIR/coverage.txt (which font drew how many characters of each
// font resource, and the characters no font could draw).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/AsciiCase.h"
#include "resources/FirmwareImage.h"
#include "resources/ResourceNames.h"
#include "tools/resgen/Big5Gbk.h"
#include "tools/resgen/FontFaces.h"
#include "tools/resgen/FontResources.h"
#include "tools/resgen/GlyphRenderer.h"
#include "tools/resgen/OutputFiles.h"
#include "tools/resgen/Placeholders.h"

namespace zoptra::resgen {

namespace {

// The placeholder built in when no real image is given: an image of the TQ410 family, whose
// firmware resource is TQ410MK.
constexpr std::string_view kFirmwareFamily = "TQ410MK";
constexpr int kFirmwarePlaceholderVersion = 14;

// A real firmware image bigger than this is not a firmware image of these displays.
constexpr std::uintmax_t kMaxFirmwareFile = 16u << 20;

struct Options {
    std::filesystem::path output;
    std::vector<std::pair<std::string, std::string>> fonts;
    std::filesystem::path firmware;
};

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            error = "option " + arg + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--output") {
            options.output = value;
        } else if (arg == "--firmware") {
            options.firmware = value;
        } else if (arg == "--font") {
            const auto eq = value.find('=');
            if (eq == std::string::npos) {
                error = "--font needs ROLE=FILE, got " + value;
                return false;
            }
            options.fonts.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (options.output.empty()) {
        error = "--output DIR is required";
        return false;
    }
    return true;
}

bool ReadFirmware(const std::filesystem::path& path, std::string& image, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxFirmwareFile) {
        error = "firmware image " + path.string() + " is missing, empty or too big";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (image.size() != size) {
        error = "cannot read firmware image " + path.string();
        return false;
    }
    if (image.size() != kFirmwareImageSize) {
        std::fprintf(stderr, "zoptra-resgen: warning: firmware image %s has %zu bytes, not %zu\n",
                     path.string().c_str(), image.size(), kFirmwareImageSize);
    }
    return true;
}

int Run(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zoptra-resgen: %s\n", error.c_str());
        return 2;
    }
    FontFaces faces;
    for (const auto& [role, path] : options.fonts) {
        if (!faces.Load(role, path, error)) {
            std::fprintf(stderr, "zoptra-resgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (faces.Face("mono") == nullptr || faces.Face("cjk") == nullptr) {
        std::fprintf(stderr, "zoptra-resgen: the mono and cjk fonts are required\n");
        return 2;
    }

    ResourceList resources;
    std::vector<std::string> coverage;
    GlyphRenderer renderer(faces);
    if (!BuildFontResources(renderer, resources, coverage, error) ||
        !BuildPlaceholders(faces, resources, error)) {
        std::fprintf(stderr, "zoptra-resgen: %s\n", error.c_str());
        return 1;
    }
    NamedResource table{std::string(kBig5GbkResourceName), {}};
    int mapped = 0;
    if (!BuildBig5GbkTable(table.bytes, mapped, error)) {
        std::fprintf(stderr, "zoptra-resgen: %s\n", error.c_str());
        return 1;
    }
    resources.push_back(std::move(table));

    NamedResource firmware{AsciiUpper(std::string(kFirmwareFamily)), {}};
    const bool placeholder = options.firmware.empty();
    if (placeholder) {
        firmware.bytes = PlaceholderFirmwareImage(kFirmwareFamily, kFirmwarePlaceholderVersion);
    } else if (!ReadFirmware(options.firmware, firmware.bytes, error)) {
        std::fprintf(stderr, "zoptra-resgen: %s\n", error.c_str());
        return 1;
    }
    resources.push_back(std::move(firmware));

    std::string report;
    int gaps = 0;
    for (const std::string& line : coverage) {
        report += line + "\n";
        gaps += std::string_view(line).ends_with(" no glyph 0") ? 0 : 1;
    }
    if (gaps > 0) {
        std::fprintf(stderr, "zoptra-resgen: warning: %d fonts lack glyphs, see %s\n", gaps,
                     (options.output / "coverage.txt").string().c_str());
    }
    const std::size_t count = resources.size();
    if (!WriteOutputFiles(options.output, std::move(resources), placeholder, error) ||
        !WriteIfChanged(options.output / "coverage.txt", report, error)) {
        std::fprintf(stderr, "zoptra-resgen: %s\n", error.c_str());
        return 1;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::printf("zoptra-resgen: %zu resources (%d Big5 codes mapped) in %lld ms\n", count, mapped,
                static_cast<long long>(ms));
    return 0;
}

}  // namespace

}  // namespace zoptra::resgen

int main(int argc, char** argv) {
    return zoptra::resgen::Run(argc, argv);
}
