#pragma once
// The process's one line, while the front ends do not yet own theirs.

#include "comm/Line.h"

namespace zoptra {

Line& ProcessLine();

}  // namespace zoptra
