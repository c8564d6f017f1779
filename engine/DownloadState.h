#pragma once
// The state of the download queue. One job at a time; written only on the engine's thread.

#include <array>
#include <cstdint>
#include <string>

#include "resources/DownloadPositions.h"

namespace zoptra {

struct DownloadState {
    std::array<bool, kEndMarkPos + 1> DownList{};
    int DownloadPos = 0;
    std::string DownloadData;
    int DownloadSize = 0;
    std::string DownloadSizeHex;     // eight upper-case hexadecimal digits
    std::string DownloadAddressHex;  // the eight digits after "0x" of the flash address
    std::uint16_t DownloadCrc = 0;
    std::string DownloadCrcBytes;  // DownloadCrc, high byte first
    int DownloadTotal = 0;
    int DownloadCount = 0;
    std::u16string JobReport;
    bool IsDownResource = false;
    int Statistics_S = 0;
    int Statistics_F = 0;
    // Received bytes not yet consumed by a frame; outlives the jobs.
    std::string sReadBuff;
};

// Clears positions 0 to 93 and sets the end mark.
void SetDownListNull(DownloadState& state);

// The number of marked positions among 0 to 93.
int GetDownListTrueTotal(const DownloadState& state);

}  // namespace zoptra
