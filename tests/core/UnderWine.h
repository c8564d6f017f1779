#pragma once
// Whether a Windows test runs under wine, for the cases where wine does what Windows does not:
// such a case says so and checks what wine can show (Windows only).

#include <windows.h>

namespace zoptra::testing_support {

inline bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace zoptra::testing_support
