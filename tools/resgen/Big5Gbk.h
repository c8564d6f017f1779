#pragma once
// The Big5-to-GBK table: for each cell of the grid of lead bytes 81..FE and trail bytes
// 40..FE, the GBK code (high byte first) of the character the Big5 code stands for; 0000 where
// the Big5 code stands for nothing or GBK cannot hold the character.

#include <string>

namespace zoptra::resgen {

// 126 * 191 * 2 = 48132 bytes; false with error when iconv lacks a page.
bool BuildBig5GbkTable(std::string& table, int& mapped, std::string& error);

}  // namespace zoptra::resgen
