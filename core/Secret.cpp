#include "core/Secret.h"

namespace zoptra {

void WipeText(std::string& text) {
    WipeBytes(text.data(), text.capacity());
    text.clear();
}

}  // namespace zoptra
