#include "comm/Connection.h"

#include "core/SystemLanguage.h"

namespace zoptra {

std::u16string CommPortName;
std::int32_t CommBaudRate = 9600;
std::uint16_t SysLangID = kLangEnglishUs;

}  // namespace zoptra
