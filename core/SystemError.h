#pragma once
// The system's text for an errno value, safe to call from any thread (strerror is not).

#include <string>

namespace zoptra {

std::string SystemErrorText(int error);

#if defined(_WIN32)
// The system's text for a Win32 error code (GetLastError), in UTF-8, without a trailing line end.
std::string WindowsErrorText(unsigned long error);
#endif

}  // namespace zoptra
