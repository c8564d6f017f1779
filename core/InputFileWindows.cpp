// Input files on Windows: opened by their UTF-16 name for reading while others may read and
// write them too, refused unless they are files on a disk (a console, a pipe, NUL, a folder).
#include <windows.h>

#include <array>

#include "core/InputFile.h"
#include "core/SystemError.h"
#include "core/Utf.h"
#include "core/WindowsHandle.h"

namespace zoptra {
namespace {

Result<std::string> Refused(const std::string& reason) {
    return Result<std::string>::Fail(Utf8ToUtf16(reason));
}

Result<std::string> RefusedBy(const char* what, DWORD error) {
    return Refused(std::string(what) + " (" + WindowsErrorText(error) + ")");
}

}  // namespace

Result<std::string> ReadInputFile(const std::filesystem::path& path, std::size_t maxBytes,
                                  EmptyFile empty) {
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so that it is named for what it is.
    const WindowsHandle file(::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid()) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND)
            return Refused("no such file");
        return RefusedBy("cannot be opened", e);
    }
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return Refused("is not a regular file");
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.Get(), &info))
        return RefusedBy("cannot be examined", ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Refused("is a directory");
    const unsigned long long size =
        (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size == 0 && empty == EmptyFile::Refused)
        return Refused("is empty");
    const std::string tooLarge = "is larger than " + InputSizeText(maxBytes);
    if (size > maxBytes)
        return Refused(tooLarge);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    std::array<char, std::size_t{64} * 1024> block;
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file.Get(), block.data(), static_cast<DWORD>(block.size()), &n, nullptr))
            return RefusedBy("cannot be read", ::GetLastError());
        if (n == 0)
            break;
        // The file may grow while it is read; the limit holds for what is read.
        if (bytes.size() + n > maxBytes)
            return Refused(tooLarge);
        bytes.append(block.data(), n);
    }
    if (bytes.empty() && empty == EmptyFile::Refused)
        return Refused("is empty");
    return Result<std::string>::Ok(std::move(bytes));
}

}  // namespace zoptra
