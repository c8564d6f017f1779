#pragma once
// Virtual displays on real pseudo-terminals, spoken to through the tool's own protocol layer.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "protocol/Lcd.h"
#include "tests/tools/vdisplay/KeyedDisplays.h"

namespace zoptra::test {

class PtyTest : public ::testing::Test {
  protected:
    void TearDown() override {
        LcdClose(link);
        display_.reset();
    }

    // Starts a display and points the tool's connection at it.
    VirtualDisplay& Start(VirtualDisplayOptions options) {
        display_ = keyed_.Start(std::move(options), &link.settings);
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

    // The port links of these displays go to the fixture's folder.
    KeyedDisplays keyed_;
    std::unique_ptr<VirtualDisplay> display_;
    Line link;  // the tool's side
};

}  // namespace zoptra::test
