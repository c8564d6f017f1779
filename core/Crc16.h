#pragma once
// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF, no reflection, no final XOR).
// Frames carry it high byte first. Check value: 0x29B1 for "123456789".

#include <cstdint>
#include <string>
#include <string_view>

namespace zoptra {

inline constexpr std::uint16_t kCrc16Generator = 0x1021;
inline constexpr std::uint16_t kCrc16Start = 0xFFFF;

// Sets the process-wide generator to 0x1021. The generator already holds that value from the
// start, so forgetting the call cannot produce wrong CRCs; calling it again is harmless.
void Crc16Init();
std::uint16_t Crc16Generator();

// One byte, bit by bit, with the given generator.
std::uint16_t Crc16Update(std::uint8_t byte, std::uint16_t crc, std::uint16_t generator);

// The CRC of data (table-driven). Empty data gives 0xFFFF.
std::uint16_t Crc16OfText(std::string_view data);

// Continues a CRC over more data: Crc16Continue(Crc16OfText(a), b) == Crc16OfText(a + b).
std::uint16_t Crc16Continue(std::uint16_t crc, std::string_view data);

// The two bytes of a CRC as a frame carries them: high byte, then low byte.
std::string Crc16Bytes(std::uint16_t crc);

}  // namespace zoptra
