#include <string>

#include "comm/Comm.h"

namespace zoptra {
namespace {

std::u16string Decimal(unsigned value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string OpenMessage(bool chinese, std::uint8_t code) {
    switch (code) {
        case 0:
            return chinese ? u"此串口已经打开" : u"This serial port already opened";
        case 1:
            return u"OK";
        case 2:
            return chinese ? u"打开串口出错，此串口不存在或被占用" : u"Error opening serial port";
        case 3:
            return chinese ? u"初始化缓冲区出错" : u"Cannot setup comm buffer";
        case 4:
            return chinese ? u"无法创建事件" : u"Unable to create event";
        default:
            return (chinese ? u" 未知错误 " : u" Unknown Error ") + Decimal(code);
    }
}

}  // namespace

void CommErrorText(std::uint16_t languageId, std::uint8_t code, const std::u16string& prefix,
                   std::u16string& text) {
    text = prefix + u" " + OpenMessage(languageId == kLangChinesePrc, code) + u"!";
}

std::u16string CommErrorText(std::uint16_t languageId, std::uint8_t code,
                             const std::u16string& prefix) {
    std::u16string text;
    CommErrorText(languageId, code, prefix, text);
    return text;
}

}  // namespace zoptra
