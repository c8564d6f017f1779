// What a user on Windows can do about a port that did not open. No group or permission
// stands between a user and a COM port there; a port held by another program is the common case.
#include "comm/Comm.h"

namespace zoptra {

std::u16string CommOpenFailureHint(std::uint16_t languageId, PortOpenFailure failure) {
    const bool chinese = languageId == kLangChinesePrc;
    switch (failure) {
        case PortOpenFailure::Busy:
            return chinese ? u"此串口正被其他程序占用（例如收银程序或终端程序），请先关闭它。"
                           : u"Another program holds this port (a till program or a terminal, "
                             u"for example): close it first.";
        case PortOpenFailure::NotATerminal:
            return chinese ? u"此名称不是串口（应为 COM1、COM2 ……）。"
                           : u"This name is not a serial port (COM1, COM2 ...).";
        case PortOpenFailure::NotFound:
            return chinese ? u"此串口不存在（设备是否已拔出？）。"
                           : u"There is no such port (was the adapter unplugged?).";
        default:
            return {};
    }
}

std::u16string CommOpenFailureHint(std::uint16_t languageId, PortOpenFailure failure,
                                   const std::string& portPath) {
    (void)portPath;  // a COM port has no owner or mode to tell of
    return CommOpenFailureHint(languageId, failure);
}

}  // namespace zoptra
