#include "comm/Connection.h"

namespace zoptra {

Line& ProcessLine() {
    static Line line;
    return line;
}

}  // namespace zoptra
