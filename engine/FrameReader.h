#pragma once
// Reassembles the ACT frames the display sends from the bytes that arrive on the line.
// A frame is "ACT=", a type digit, ",L=", three hex digits of the payload length L, ",",
// a 32-bit number, the payload and (for uploads) a CRC; the display's frames are 16 bytes
// (type 0 block request, type 9 end of a download), 18 bytes (type 8 end of an upload) or
// L + 18 bytes (type 3 upload block).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zoptra {

// The type digit of a frame.
enum class FrameType {
    BlockRequest = 0,  // the display asks for the block whose number the frame carries
    UploadBlock = 3,   // a block of an upload
    UploadEnd = 8,     // the end of an upload
    DownloadEnd = 9,   // the end of a download, with the display's CRC of what it received
};

struct ActFrame {
    FrameType type = FrameType::BlockRequest;
    std::string bytes;  // the whole frame
};

// The smallest number of bytes the reader looks at before it decides anything.
inline constexpr std::size_t kMinFrameScan = 16;

// Takes the first complete frame off the head of buffer. Bytes in front of a frame head are
// dropped one at a time while at least 16 bytes remain; a head that cannot be read (a type
// that is not a digit, a length that is not hexadecimal, a type other than 0, 3, 8, 9) also
// loses its first byte, so scanning goes on behind it. Returns nothing when the buffer needs
// more bytes; what is left then is less than one frame (at most 4113 bytes).
std::optional<ActFrame> TakeFrame(std::string& buffer);

// The 32-bit number of bytes 13 to 16 of a frame, most significant byte first.
std::uint32_t FrameNumber(const std::string& frame);

// Bytes 13 to 16 as they arrived: the answer to a block request repeats them.
std::string_view FrameNumberBytes(const std::string& frame);

// Bytes 15 and 16 of an end-of-download frame: the display's CRC-16 of the item, high byte first.
std::string_view FrameCrcBytes(const std::string& frame);

}  // namespace zoptra
