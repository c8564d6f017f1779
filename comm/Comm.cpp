#include "comm/Comm.h"

#include "comm/PortName.h"

namespace zoptra {
namespace {

thread_local PortOpenFailure t_lastOpenFailure = PortOpenFailure::None;

}  // namespace

std::uint8_t CommOpen(CommHandle& handle, const std::u16string& portName, std::int32_t baudRate) {
    t_lastOpenFailure = PortOpenFailure::None;
    if (handle != nullptr)
        return kCommAlreadyOpen;
    std::string path;
    if (const PortOpenFailure refused = OpenablePortPath(portName, path);
        refused != PortOpenFailure::None) {
        t_lastOpenFailure = refused;
        return kCommOpenFailed;
    }
    PortOpenOutcome outcome = ActivePortOpener()(path, baudRate);
    if (outcome.port && outcome.failure == PortOpenFailure::None) {
        handle = outcome.port.release();
        return kCommOpened;
    }
    t_lastOpenFailure =
        outcome.failure == PortOpenFailure::None ? PortOpenFailure::Other : outcome.failure;
    return t_lastOpenFailure == PortOpenFailure::SetupFailed ? kCommSetupFailed : kCommOpenFailed;
}

PortOpenFailure CommLastOpenFailure() {
    return t_lastOpenFailure;
}

void CommCloseHandle(CommHandle& handle) {
    delete handle;
    handle = nullptr;
}

void CommSetBaudRate(CommHandle handle, std::int32_t baudRate) {
    if (handle != nullptr)
        handle->SetBaudRate(baudRate);
}

bool CommWriteOverlapped(CommHandle handle, std::string_view data, std::u16string& errText) {
    if (handle == nullptr) {
        errText = u"3: 6";  // the invalid-handle code
        return false;
    }
    errText = u"OK";
    if (data.empty())
        return true;
    switch (handle->WriteAll(data)) {
        case PortWriteResult::HungUp:
            errText = u"Serial port disconnected !";
            return false;
        case PortWriteResult::TimedOut:
            errText = u"Serial port write timed out !";
            return false;
        case PortWriteResult::Written:
        case PortWriteResult::Failed:  // shows up as a missing reply, which every exchange times
            return true;
    }
    return true;
}

bool CommWrite(CommHandle handle, std::string_view head, std::u16string& errText,
               std::string_view tail) {
    if (tail.empty())
        return CommWriteOverlapped(handle, head, errText);
    std::string all(head);
    all.append(tail);
    return CommWriteOverlapped(handle, all, errText);
}

bool CommRead(CommHandle handle, std::string& data, std::u16string& errText) {
    data.clear();
    errText = u"Failed to read data";
    if (handle == nullptr)
        return false;
    if (!handle->ReadWaiting(data, kCommReadBufferSize) || data.empty()) {
        data.clear();
        return false;
    }
    errText = u"OK";
    return true;
}

PortWaitResult CommWaitReceive(CommHandle handle, std::chrono::nanoseconds timeout) {
    if (handle == nullptr)
        return PortWaitResult::HungUp;
    return handle->WaitReadable(timeout);
}

void CommPurgeInput(CommHandle handle) {
    if (handle != nullptr)
        handle->DiscardInput();
}

bool CommIsHungUp(CommHandle handle) {
    return handle == nullptr || handle->IsHungUp();
}

}  // namespace zoptra
