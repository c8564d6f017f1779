#pragma once
// Virtual displays that share their keys with the tool, for tests of every layer that run one.
// While the object lives, ZOPTRA_KEY_FILE names a fresh key file of its own and XDG_RUNTIME_DIR
// a folder of its own, so the displays' port links and keys are seen by no other test; the old
// values come back and the folder goes with the object.
//
//   KeyedDisplays keyed;
//   VirtualDisplayOptions o;
//   o.modelName = "TQ410-MKD";
//   auto display = keyed.Start(o);  // started, the tool's connection pointed at it

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "comm/Line.h"
#include "core/Utf.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/core/TempDir.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra::test {

class KeyedDisplays {
  public:
    KeyedDisplays() : keys_(GenerateDisplayKeys()) {
        environment_.Set("XDG_RUNTIME_DIR", folder_.path().c_str());
        UseKeys(keys_);
    }

    // A started display holding the key file's keys (unless options bring others); the tool's
    // line settings, when given, point at it (its port and speed). Null, with a failed
    // expectation, when it cannot start.
    std::unique_ptr<VirtualDisplay> Start(VirtualDisplayOptions options,
                                          LineSettings* pointAt = nullptr) const {
        if (options.keys.challenge_key.empty()) {
            options.keys = keys_;
        }
        auto display = std::make_unique<VirtualDisplay>(std::move(options));
        std::string error;
        if (!display->Start(&error)) {
            ADD_FAILURE() << "the virtual display did not start: " << error;
            return nullptr;
        }
        if (pointAt != nullptr) {
            pointAt->port = Utf8ToUtf16(display->PortPath());
            pointAt->baudRate = static_cast<std::int32_t>(display->LineBaud());
        }
        return display;
    }

    // From now on the tool reads these keys; displays started before keep theirs.
    void UseKeys(const DisplayKeys& keys) {
        std::string error;
        EXPECT_TRUE(WriteDisplayKeyFile(KeyFile(), keys, &error)) << error;
        environment_.Set("ZOPTRA_KEY_FILE", KeyFile().c_str());
    }

    const DisplayKeys& Keys() const { return keys_; }
    std::filesystem::path KeyFile() const { return folder_.path() / "display-keys.conf"; }
    const std::filesystem::path& Folder() const { return folder_.path(); }

  private:
    testing_support::TempDir folder_{"zoptra-keyed-display"};
    EnvironmentChanges environment_;
    DisplayKeys keys_;
};

}  // namespace zoptra::test
