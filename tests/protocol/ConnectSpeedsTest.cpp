// The order in which Connect tries the speeds on a port: the one that answered there last time
// first, the others in the baud list's order; a file that tells nothing usable changes nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "comm/SpeedMemory.h"
#include "protocol/LcdConnect.h"
#include "tests/core/ScopedEnvironment.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;

using Speeds = std::vector<std::int32_t>;

class ConnectSpeedsTest : public ScopedEnvironment {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zoptra-speeds-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Set("XDG_STATE_HOME", dir.c_str());
    }
    void TearDown() override {
        fs::remove_all(dir);
        ScopedEnvironment::TearDown();
    }
    void WriteMemory(const std::string& text) {
        fs::create_directories(SpeedMemoryFile().parent_path());
        std::ofstream(SpeedMemoryFile()) << text;
    }
    fs::path dir;
};

struct MemoryCase {
    const char* name;
    const char* file;  // nullptr: none
    Speeds order;
};

TEST_F(ConnectSpeedsTest, TheRememberedSpeedComesFirst) {
    const Speeds list{9600, 19200, 38400, 57600, 115200};
    const std::vector<MemoryCase> cases = {
        {"no file", nullptr, list},
        {"38400", R"({"ports": {"/dev/ttyUSB0": 38400}})", {38400, 9600, 19200, 57600, 115200}},
        {"115200", R"({"ports": {"/dev/ttyUSB0": 115200}})", {115200, 9600, 19200, 38400, 57600}},
        {"another port", R"({"ports": {"/dev/ttyUSB1": 38400}})", list},
        {"a speed not in the list", R"({"ports": {"/dev/ttyUSB0": 12345}})", list},
        {"not a number", R"({"ports": {"/dev/ttyUSB0": "38400"}})", list},
        {"cut off", R"({"ports": {"/dev/ttyUSB0": 384)", list},
        {"not an object", R"([38400])", list},
        {"binary", "\x01\xff\xfe", list},
    };
    ASSERT_EQ(ConnectSpeeds(), list);
    for (const MemoryCase& c : cases) {
        fs::remove_all(dir / "zoptra");
        if (c.file != nullptr)
            WriteMemory(c.file);
        EXPECT_EQ(ConnectSpeedsFor(u"/dev/ttyUSB0"), c.order) << c.name;
    }
}

TEST_F(ConnectSpeedsTest, ACorruptFileIsReplacedWholeAndOtherPortsAreKept) {
    WriteMemory("garbage");
    RememberConnectSpeed(u"/dev/ttyUSB0", 57600);
    RememberConnectSpeed(u"/dev/ttyUSB1", 19200);
    RememberConnectSpeed(u"/dev/ttyUSB0", 115200);
    EXPECT_EQ(ConnectSpeedsFor(u"/dev/ttyUSB0").front(), 115200);
    EXPECT_EQ(ConnectSpeedsFor(u"/dev/ttyUSB1").front(), 19200);
    // Written beside and renamed over: nothing else stays in the folder but the lock that the
    // runs take in turn.
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(SpeedMemoryFile().parent_path()))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"port-speeds.json", "port-speeds.json.lock"}));
}

TEST_F(ConnectSpeedsTest, AFolderThatCannotBeWrittenCostsNothing) {
    Set("XDG_STATE_HOME", "/dev/null/zoptra-state");
    RememberConnectSpeed(u"/dev/ttyUSB0", 57600);
    EXPECT_EQ(ConnectSpeedsFor(u"/dev/ttyUSB0"), ConnectSpeeds());
}

}  // namespace
}  // namespace zoptra
