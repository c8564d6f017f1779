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

std::u16string CommOpenFailureHint(std::uint16_t languageId, PortOpenFailure failure) {
    const bool chinese = languageId == kLangChinesePrc;
    switch (failure) {
        case PortOpenFailure::PermissionDenied:
            return chinese ? u"没有打开此串口的权限：请把当前用户加入 dialout 组"
                             u"（sudo usermod -aG dialout $USER），然后重新登录。"
                           : u"Permission denied: add your user to the dialout group "
                             u"(sudo usermod -aG dialout $USER), then log out and in again.";
        case PortOpenFailure::Busy:
            return chinese ? u"此串口正被其他程序占用（例如 ModemManager）。"
                           : u"Another program holds this port (ModemManager, for example).";
        case PortOpenFailure::NotATerminal:
            return chinese ? u"此路径不是串口设备。" : u"This path is not a serial port.";
        case PortOpenFailure::NotFound:
            return chinese ? u"此串口不存在（设备是否已拔出？）。"
                           : u"There is no such port (was the adapter unplugged?).";
        case PortOpenFailure::VirtualDisplayGone:
            return chinese ? u"此虚拟显示屏已不再运行，其链接已失效。"
                           : u"The virtual display of this link is no longer running.";
        default:
            return {};
    }
}

}  // namespace zoptra
