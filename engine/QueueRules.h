#pragma once
// The decisions and texts of the download queue that depend on nothing but their arguments.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "resources/DownloadPositions.h"

namespace zoptra {

enum class ItemFlow {
    DownloadService,  // the display asks for 256-byte blocks by ACT frames
    MakeFile,         // the file goes out as raw pieces; the display reports its CRC
    Firmware,         // wake-up, announcement, then block requests
};

ItemFlow ChooseFlow(int modelRow, int pos);

// Fixed-address models cannot take an item without a flash address.
bool IsNotSupported(int modelRow, int pos);

// The item's Name, FlashAddress without "0x", FileName; empty outside positions 1 to 93.
std::string_view ItemName(int pos);
std::string_view ItemAddressHex(int pos);
std::string_view ItemFileName(int pos);

// Bytes block * 256 + 1 to block * 256 + 256 of data; fewer at its end, none beyond it.
std::string_view BlockOf(std::string_view data, std::uint32_t block);

inline constexpr std::int32_t kTransferBaudRate = 115200;

// The log lines of an item and the texts of the end of a job.
std::u16string SucceedLine(std::string_view name);
std::u16string CrcFailedLine(std::string_view name);
std::u16string NotSupportedLine(std::string_view name);
// A slot picture of another size than the connected model's slot: it is not sent.
std::u16string WrongSizeLine(std::string_view name, int width, int height, int slotWidth,
                             int slotHeight);
std::u16string DoneText(int succeeded, int failed);
// The last line of a job's log when the display vanished: "Job broken off: 3 items not sent".
std::u16string BrokenOffLine(int notSent);
std::u16string CountText(int count, int total);  // count " of  " total
std::u16string DownloadStepText(std::string_view name);

inline constexpr std::u16string_view kJobReportHead = u"Download: \r\n\r\n";
inline constexpr std::u16string_view kTimeOutText = u"Time Out!";
inline constexpr std::u16string_view kFirmwareUpdating = u"Firmware Updating......";
inline constexpr std::u16string_view kNotFoundDevice = u"Not found the devies!";
inline constexpr std::u16string_view kUpgradeQuestion = u"Do you want to upgrade the firmware?";
inline constexpr std::u16string_view kLineClosedText = u"Serial port disconnected !";
inline constexpr std::u16string_view kDownloadInterrupted = u"Download interrupted!";

// A display that receives a file takes every byte as part of it until the line has been quiet
// this long; then it listens for commands again.
inline constexpr std::chrono::milliseconds kDisplayGivesUpFile{3500};

}  // namespace zoptra
