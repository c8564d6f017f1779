// zoptra-fontsheet: draws a built-in font resource as a PNG character table.
//   zoptra-fontsheet RESOURCE OUT.png [--scale N] [--from CODE] [--to CODE]
//   zoptra-fontsheet --list | --help | --version
// CODE is hexadecimal (C4A1 for a GBK cell). Example:
//   zoptra-fontsheet CP866_800X480 font-sheet-cp866.png

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/AtomicFile.h"
#include "core/Utf.h"
#include "core/Version.h"
#include "resources/BuiltinResources.h"
#include "resources/FontShape.h"
#include "tools/fontsheet/FontSheet.h"

namespace {

constexpr const char* kUsage =
    "usage: zoptra-fontsheet RESOURCE OUT.png [--scale N] [--from HEX] [--to HEX]\n"
    "       zoptra-fontsheet --list | -h | --help | --version\n"
    "  --scale N    pixels a glyph dot is drawn as, 1 to 16\n"
    "  --from HEX   the first character code drawn (C4A1 for a GBK cell)\n"
    "  --to HEX     the last character code drawn\n"
    "  --list       the font resources, with glyph size and count\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

bool ParseNumber(const char* text, int base, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, base);
    if (end == text || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

int ListFonts() {
    for (const auto& resource : zoptra::BuiltinResources()) {
        if (const auto shape = zoptra::FontShapeOfResource(resource.Name)) {
            std::printf("%.*s %dx%d %d glyphs\n", static_cast<int>(resource.Name.size()),
                        resource.Name.data(), shape->Width, shape->Height, shape->GlyphCount());
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        const std::string_view only = argv[1];
        if (only == "--list") {
            return ListFonts();
        }
        if (only == "-h" || only == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (only == "--version") {
            std::printf("zoptra-fontsheet %.*s\n", static_cast<int>(zoptra::kVersion.size()),
                        zoptra::kVersion.data());
            return 0;
        }
    }
    if (argc < 3) {
        return Usage();
    }
    zoptra::FontSheetOptions options;
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc) {
            return Usage();
        }
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        const bool ok = option == "--scale"  ? ParseNumber(value, 10, 1, 16, options.scale)
                        : option == "--from" ? ParseNumber(value, 16, 0, 0xFFFF, options.firstCode)
                        : option == "--to"   ? ParseNumber(value, 16, 0, 0xFFFF, options.lastCode)
                                             : false;
        if (!ok) {
            return Usage();
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    std::string error;
    const QImage sheet = zoptra::DrawFontSheet(argv[1], options, error);
    if (sheet.isNull()) {
        std::fprintf(stderr, "zoptra-fontsheet: %s\n", error.c_str());
        return 1;
    }
    // Written as every file of the project is: atomically, a link kept, a pipe written to.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !sheet.save(&buffer, "PNG")) {
        std::fprintf(stderr, "zoptra-fontsheet: cannot encode the sheet\n");
        return 1;
    }
    const zoptra::Status written =
        zoptra::WriteFileAtomically(argv[2], std::string_view(png.constData(), png.size()));
    if (!written) {
        std::fprintf(stderr, "zoptra-fontsheet: %s\n",
                     zoptra::Utf16ToUtf8(written.error()).c_str());
        return 1;
    }
    return 0;
}
