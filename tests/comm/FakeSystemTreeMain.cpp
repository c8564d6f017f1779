// Builds a fake /sys and /dev with the adapters of the tests, for trying the port list, the
// doctor and the latency timer by hand:
//   zoptra-fake-system-tree DIR [TTY=TERMINAL ...]
//   ZOPTRA_SYSTEM_ROOT=DIR zoptra-cli ports
// TTY=TERMINAL makes that adapter's /dev node a link to a terminal (a virtual display's pty).
#include <cstdio>
#include <filesystem>
#include <string>

#include "comm/testing/FakeSystemTree.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zoptra-fake-system-tree DIR [TTY=TERMINAL ...]\n");
        return 2;
    }
    zoptra::FakeSystemTree tree{std::filesystem::path(argv[1])};
    for (const zoptra::FakeUsbAdapter& adapter :
         {zoptra::FakeFt232r(), zoptra::FakeCp2102(), zoptra::FakeCh340(), zoptra::FakePl2303(),
          zoptra::FakeCdcAcm()}) {
        tree.AddUsbAdapter(adapter);
    }
    tree.AddBuiltInUart("ttyS0");
    tree.AddPlaceholderUart("ttyS1");
    tree.AddConsole("tty0");
    for (int i = 2; i < argc; ++i) {
        const std::string plug = argv[i];
        const std::size_t equals = plug.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "not TTY=TERMINAL: %s\n", argv[i]);
            return 2;
        }
        tree.PlugInto(plug.substr(0, equals), plug.substr(equals + 1));
    }
    return 0;
}
