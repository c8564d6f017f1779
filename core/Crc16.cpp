#include "core/Crc16.h"

#include <array>
#include <atomic>

namespace zoptra {
namespace {

std::atomic<std::uint16_t> g_generator{kCrc16Generator};

constexpr std::uint16_t BitwiseUpdate(std::uint8_t byte, std::uint16_t crc,
                                      std::uint16_t generator) {
    crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
    for (int bit = 0; bit < 8; ++bit) {
        const bool top = (crc & 0x8000) != 0;
        crc = static_cast<std::uint16_t>(crc << 1);
        if (top)
            crc = static_cast<std::uint16_t>(crc ^ generator);
    }
    return crc;
}

// table[b]: the register after feeding byte b into a zero register; a byte step is then one
// look-up: crc = (crc << 8) ^ table[(crc >> 8) ^ byte].
constexpr std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[static_cast<std::size_t>(b)] =
            BitwiseUpdate(static_cast<std::uint8_t>(b), 0, kCrc16Generator);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

}  // namespace

void Crc16Init() {
    g_generator.store(kCrc16Generator);
}

std::uint16_t Crc16Generator() {
    return g_generator.load();
}

std::uint16_t Crc16Update(std::uint8_t byte, std::uint16_t crc, std::uint16_t generator) {
    return BitwiseUpdate(byte, crc, generator);
}

std::uint16_t Crc16Continue(std::uint16_t crc, std::string_view data) {
    for (char c : data) {
        const auto index = static_cast<std::uint8_t>((crc >> 8) ^ static_cast<unsigned char>(c));
        crc = static_cast<std::uint16_t>((crc << 8) ^ kTable[index]);
    }
    return crc;
}

std::uint16_t Crc16OfText(std::string_view data) {
    return Crc16Continue(kCrc16Start, data);
}

std::string Crc16Bytes(std::uint16_t crc) {
    return {static_cast<char>(crc >> 8), static_cast<char>(crc & 0xFF)};
}

}  // namespace zoptra
