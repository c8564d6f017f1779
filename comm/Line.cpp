#include "comm/Line.h"

#include "comm/Comm.h"

namespace zoptra {

Line::~Line() {
    CommCloseHandle(display);
    CommCloseHandle(direct);
}

}  // namespace zoptra
