#include "tests/fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/core/TempDir.h"

namespace zoptra::fuzz {

std::uint8_t Input::Byte() {
    if (bytes_.empty())
        return 0;
    const auto value = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
}

std::string Input::Piece(std::size_t maxLength) {
    const std::size_t wanted = Byte();
    const std::size_t length = std::min({wanted % (maxLength + 1), bytes_.size()});
    std::string piece(bytes_.substr(0, length));
    bytes_.remove_prefix(length);
    return piece;
}

std::string Input::Rest() {
    std::string rest(bytes_);
    bytes_ = {};
    return rest;
}

void Broken(const char* what) {
    std::fprintf(stderr, "broken property: %s\n", what);
    std::abort();
}

void EnsureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        // The decoders complain about every broken picture; the fuzzer's output is for findings.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        static int argc = 1;
        static char name[] = "zoptra-fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

const std::filesystem::path& FuzzTempFolder() {
    static const testing_support::TempDir folder("zoptra-fuzz");
    return folder.path();
}

}  // namespace zoptra::fuzz
