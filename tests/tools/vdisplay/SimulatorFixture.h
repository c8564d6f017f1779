#pragma once
// A simulator under test and the small things its tests build on the wire themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Crc16.h"
#include "tools/vdisplay/DisplaySimulator.h"

namespace zoptra::test {

inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s += static_cast<char>(v);
    }
    return s;
}

inline std::string Be32Bytes(std::uint32_t v) {
    return Bytes({static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF),
                  static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)});
}

// Keys of the tests; the displays' real keys never appear in the source.
inline DisplayKeys TestKeys() {
    DisplayKeys keys;
    keys.challenge_key = "Chal1engeKeyTest";
    keys.answer_key = "AnswerKeyForTest";
    keys.iv = "InitVector#Test1";
    return keys;
}

// The tool's answer to a block request: "ACT=0,L=100,", the four block bytes, 256 bytes of
// data (filled up with 00) and the CRC-16 of all of it.
inline std::string BlockFrame(std::uint32_t block, std::string data) {
    data.resize(256, '\0');
    std::string frame = "ACT=0,L=100," + Be32Bytes(block) + data;
    return frame + Crc16Bytes(Crc16OfText(frame));
}

inline std::string Request(std::uint32_t block) {
    return "ACT=0,L=000," + Be32Bytes(block);
}

inline std::string EndFrame(std::uint16_t crc) {
    return "ACT=9,L=000," + Bytes({0, 0}) + Crc16Bytes(crc);
}

// Everything the display put on the line, joined.
inline std::string Joined(const std::vector<DisplayEmission>& out) {
    std::string all;
    for (const auto& e : out) {
        all += e.bytes;
    }
    return all;
}

class SimulatorTest : public ::testing::Test {
  protected:
    void Make(std::string model, DisplayFaults faults = {}, unsigned baud = 9600,
              unsigned version = 14) {
        DisplaySimulatorOptions o;
        o.modelName = std::move(model);
        o.faults = std::move(faults);
        o.baud = baud;
        o.firmwareVersion = version;
        o.keys = TestKeys();
        sim_ = std::make_unique<DisplaySimulator>(o);
    }
    std::string Send(const std::string& bytes) { return Joined(sim_->Feed(bytes)); }
    DisplaySimulator& sim() { return *sim_; }

    std::unique_ptr<DisplaySimulator> sim_;
};

}  // namespace zoptra::test
