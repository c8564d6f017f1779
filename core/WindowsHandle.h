#pragma once
// A Win32 handle closed on every way out (Windows only).

#include <windows.h>

namespace zoptra {

class WindowsHandle {
  public:
    explicit WindowsHandle(HANDLE h) : h_(h) {}
    ~WindowsHandle() { Close(); }
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;

    bool Valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE Get() const { return h_; }
    // Closes now; false when CloseHandle failed (a write it completes may fail there).
    bool Close() {
        const bool ok = !Valid() || ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

  private:
    HANDLE h_;
};

}  // namespace zoptra
