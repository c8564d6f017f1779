#pragma once
// Virtual displays on real pseudo-terminals, spoken to through the tool's own protocol layer.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "comm/Connection.h"
#include "core/Utf.h"
#include "protocol/Lcd.h"
#include "tools/vdisplay/VirtualDisplay.h"

namespace zoptra::test {

class PtyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vdisplay-pty-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // The port links of these displays go to a folder of the test's own.
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        keys_ = GenerateDisplayKeys();
        UseKeyFile(keys_, "keys.conf");
    }
    void TearDown() override {
        LcdClose();
        display_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Starts a display and points the tool's connection at it.
    VirtualDisplay& Start(VirtualDisplayOptions options) {
        if (options.keys.challenge_key.empty()) {
            options.keys = keys_;
        }
        display_ = std::make_unique<VirtualDisplay>(std::move(options));
        std::string error;
        EXPECT_TRUE(display_->Start(&error)) << error;
        CommPortName = Utf8ToUtf16(display_->PortPath());
        CommBaudRate = static_cast<std::int32_t>(display_->LineBaud());
        return *display_;
    }
    VirtualDisplay& Start(const std::string& model, unsigned baud = 9600,
                          DisplayFaults faults = {}) {
        VirtualDisplayOptions o;
        o.modelName = model;
        o.baud = baud;
        o.faults = std::move(faults);
        return Start(std::move(o));
    }

    void UseKeyFile(const DisplayKeys& keys, const std::string& name) {
        const auto path = dir_ / name;
        std::string error;
        ASSERT_TRUE(WriteDisplayKeyFile(path, keys, &error)) << error;
        ::setenv("ZOPTRA_KEY_FILE", path.c_str(), 1);
    }

    std::filesystem::path dir_;
    DisplayKeys keys_;
    std::unique_ptr<VirtualDisplay> display_;
};

}  // namespace zoptra::test
