// What a user on Linux can do about a port that did not open.
#include "comm/Comm.h"
#include "comm/PortDiagnosis.h"
#include "core/Utf.h"

namespace zoptra {

namespace {

// What the device itself says about a refused permission, empty when the group advice fits.
std::u16string DeviceAccessHint(bool chinese, const std::string& portPath) {
    if (portPath.empty()) {
        return {};
    }
    const PortAccess access = ExaminePortAccess(portPath);
    if (!access.exists || access.canOpen) {
        return {};
    }
    const std::u16string path = Utf8ToUtf16(portPath);
    const std::u16string owner = Utf8ToUtf16(access.owner);
    const std::u16string group = Utf8ToUtf16(access.group);
    const std::u16string mode = Utf8ToUtf16(access.modeText);
    if (!access.groupToJoin.empty()) {
        if (!access.joinedButNotLoggedIn) {
            return {};
        }
        return chinese ? u"没有打开此串口的权限：当前用户在本次登录之后才加入 " + group +
                             u" 组，请重新登录。"
                       : u"Permission denied: you joined the group " + group +
                             u" after this session began; log out and in again.";
    }
    return chinese ? u"没有打开此串口的权限：" + path + u" 的所有者为 " + owner + u"，组为 " +
                         group + u"，权限为 " + mode +
                         u"，加入用户组也无法打开；请管理员修改其所有者或权限（例如用 udev 规则）。"
                   : u"Permission denied: " + path + u" belongs to " + owner + u", group " + group +
                         u", mode " + mode +
                         u"; joining a group does not help: ask the administrator to change its "
                         u"owner or mode (a udev rule, for example).";
}

}  // namespace

std::u16string CommOpenFailureHint(std::uint16_t languageId, PortOpenFailure failure) {
    return CommOpenFailureHint(languageId, failure, std::string());
}

std::u16string CommOpenFailureHint(std::uint16_t languageId, PortOpenFailure failure,
                                   const std::string& portPath) {
    const bool chinese = languageId == kLangChinesePrc;
    switch (failure) {
        case PortOpenFailure::PermissionDenied:
            if (const std::u16string device = DeviceAccessHint(chinese, portPath);
                !device.empty()) {
                return device;
            }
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
