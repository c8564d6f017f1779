// What a user on Linux can do about a port that did not open.
#include "comm/Comm.h"

namespace zoptra {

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
