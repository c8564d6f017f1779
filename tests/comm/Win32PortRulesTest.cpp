// The Win32 port's settings and readings that need no device (Windows build, run under wine).
#include <gtest/gtest.h>

#include <cstring>

#include "comm/Comm.h"
#include "comm/Win32PortRules.h"

namespace zoptra {
namespace {

using namespace std::chrono_literals;

// Each case is named by its name member.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// A block as a driver might report it: flow control of every kind on, 7E2, odd parity.
DCB DriverDcbWithEverythingOn() {
    DCB dcb;
    std::memset(&dcb, 0xFF, sizeof dcb);
    dcb.BaudRate = 1200;
    dcb.ByteSize = 7;
    dcb.Parity = ODDPARITY;
    dcb.StopBits = TWOSTOPBITS;
    dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

TEST(Win32Line, Is8N1AtTheSpeedWithNoFlowControl) {
    DCB dcb = DriverDcbWithEverythingOn();
    MakeLine8N1(dcb, 115200);
    EXPECT_EQ(dcb.DCBlength, sizeof(DCB));
    EXPECT_EQ(dcb.BaudRate, 115200u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    EXPECT_TRUE(dcb.fBinary);
    EXPECT_FALSE(dcb.fParity);
    // Any handshake would let a display that never raises CTS or DSR stop every write.
    EXPECT_FALSE(dcb.fOutxCtsFlow);
    EXPECT_FALSE(dcb.fOutxDsrFlow);
    EXPECT_FALSE(dcb.fDsrSensitivity);
    EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_ENABLE));
    EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
    // The protocol's frames carry 0x11 and 0x13 as data and zero bytes everywhere.
    EXPECT_FALSE(dcb.fOutX);
    EXPECT_FALSE(dcb.fInX);
    EXPECT_FALSE(dcb.fNull);
    EXPECT_FALSE(dcb.fErrorChar);
    EXPECT_FALSE(dcb.fAbortOnError);
    // What the line does not need stays as the driver had it.
    EXPECT_EQ(dcb.XonChar, 0x11);
    EXPECT_EQ(dcb.XoffChar, 0x13);
}

TEST(Win32Line, TimeoutsReadAtOnceAndBoundEveryWrite) {
    const COMMTIMEOUTS t = PortTimeouts();
    EXPECT_EQ(t.ReadIntervalTimeout, MAXDWORD);
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 0u);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 100u);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, 1000u);
}

struct OpenErrorCase {
    const char* name;
    DWORD error;
    PortOpenFailure failure;
};

class Win32OpenErrors : public ::testing::TestWithParam<OpenErrorCase> {};

TEST_P(Win32OpenErrors, SayWhyTheOpenFailed) {
    EXPECT_EQ(FailureOfOpenError(GetParam().error), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Win32OpenErrors,
    ::testing::Values(OpenErrorCase{"NoSuchPort", ERROR_FILE_NOT_FOUND, PortOpenFailure::NotFound},
                      OpenErrorCase{"NoSuchPath", ERROR_PATH_NOT_FOUND, PortOpenFailure::NotFound},
                      // Windows refuses a port that another program holds with this code.
                      OpenErrorCase{"HeldElsewhere", ERROR_ACCESS_DENIED, PortOpenFailure::Busy},
                      OpenErrorCase{"Shared", ERROR_SHARING_VIOLATION, PortOpenFailure::Busy},
                      OpenErrorCase{"Other", ERROR_NOT_ENOUGH_MEMORY, PortOpenFailure::Other}),
    CaseName<OpenErrorCase>);

TEST(Win32PortErrors, AVanishedAdapterIsToldFromAPassingFault) {
    for (DWORD gone :
         {DWORD{ERROR_INVALID_HANDLE}, DWORD{ERROR_ACCESS_DENIED}, DWORD{ERROR_BAD_COMMAND},
          DWORD{ERROR_GEN_FAILURE}, DWORD{ERROR_DEVICE_NOT_CONNECTED}, DWORD{ERROR_DEVICE_REMOVED},
          DWORD{ERROR_NOT_READY}})
        EXPECT_TRUE(IsVanishedPortError(gone)) << gone;
    for (DWORD passing : {DWORD{ERROR_SUCCESS}, DWORD{ERROR_IO_PENDING}, DWORD{ERROR_SEM_TIMEOUT},
                          DWORD{ERROR_OPERATION_ABORTED}, DWORD{ERROR_MORE_DATA}})
        EXPECT_FALSE(IsVanishedPortError(passing)) << passing;
}

TEST(Win32PortNames, ComNamesOpenAsDevicesAndPathsAreRefused) {
    // A name that is no COM port never reaches CreateFileW, so no file is opened as a port.
    std::uint8_t code = 0;
    for (const char16_t* name : {u"C:\\Users\\till\\settings.json", u"..\\COM1", u"COM1:"}) {
        CommHandle handle = nullptr;
        code = CommOpen(handle, name, 9600);
        EXPECT_EQ(code, kCommOpenFailed);
        EXPECT_EQ(CommLastOpenFailure(), PortOpenFailure::NotATerminal);
        EXPECT_EQ(handle, nullptr);
    }
}

}  // namespace
}  // namespace zoptra
