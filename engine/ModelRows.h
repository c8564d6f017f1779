#pragma once
// The model rows as the engine needs them (names and families from the protocol's table).

#include <string_view>

namespace zoptra {

bool IsModelRow(int modelRow);
std::string_view ModelName(int modelRow);  // empty for a row out of range
bool StoresFilesByName(int modelRow);      // rows 3, 5, 6: the make-file flow
bool HasSmallPanel(int modelRow);          // rows 0, 1: 480 x 272

}  // namespace zoptra
