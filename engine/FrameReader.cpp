#include "engine/FrameReader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace zoptra {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The payload length of bytes 9 to 11, or -1 when they are not hexadecimal.
int LengthField(std::string_view buffer) {
    int value = 0;
    for (std::size_t i = 8; i < 11; ++i) {
        const int digit = HexDigit(buffer[i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

// Where the 32-bit number starts, behind "ACT=t,L=lll,".
constexpr std::size_t kNumberOffset = 12;

enum class Scan { Frame, NeedMore, DropByte };

Scan Examine(std::string_view buffer, ActFrame& frame) {
    if (buffer.size() < kMinFrameScan) {
        return Scan::NeedMore;
    }
    if (buffer.compare(0, 3, "ACT") != 0) {
        return Scan::DropByte;
    }
    const int length = LengthField(buffer);
    const char type = buffer[4];
    if (length < 0 || type < '0' || type > '9') {
        return Scan::DropByte;
    }
    std::size_t size = 0;
    switch (type) {
        case '0':
        case '9':
            size = 16;
            break;
        case '8':
            size = 18;
            break;
        case '3':
            size = static_cast<std::size_t>(length) + 18;
            break;
        default:
            return Scan::DropByte;
    }
    if (buffer.size() < size) {
        return Scan::NeedMore;
    }
    frame.type = static_cast<FrameType>(type - '0');
    frame.bytes = std::string(buffer.substr(0, size));
    return Scan::Frame;
}

}  // namespace

std::optional<ActFrame> TakeFrame(std::string& buffer) {
    std::size_t dropped = 0;
    std::optional<ActFrame> result;
    for (;;) {
        ActFrame frame;
        const Scan scan = Examine(std::string_view(buffer).substr(dropped), frame);
        if (scan == Scan::DropByte) {
            ++dropped;
            continue;
        }
        if (scan == Scan::Frame) {
            dropped += frame.bytes.size();
            result = std::move(frame);
        }
        break;
    }
    buffer.erase(0, dropped);
    return result;
}

std::uint32_t FrameNumber(const std::string& frame) {
    std::uint32_t value = 0;
    for (const char byte : FrameNumberBytes(frame)) {
        value = (value << 8) | static_cast<std::uint8_t>(byte);
    }
    return value;
}

std::string_view FrameNumberBytes(const std::string& frame) {
    return std::string_view(frame).substr(std::min(frame.size(), kNumberOffset), 4);
}

std::string_view FrameCrcBytes(const std::string& frame) {
    return std::string_view(frame).substr(std::min(frame.size(), kNumberOffset + 2), 2);
}

}  // namespace zoptra
