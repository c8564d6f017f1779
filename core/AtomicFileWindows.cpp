// The atomic write on Windows: the bytes go to a new file beside the old one, are flushed, and
// the new file takes the old one's place with ReplaceFileW (which keeps the old file's security
// and attributes) or MoveFileExW (replace, write through). Every name reaches Win32 as UTF-16.
#include <windows.h>

#include <string>

#include "core/AtomicFile.h"
#include "core/SystemError.h"
#include "core/Utf.h"
#include "core/WindowsHandle.h"

namespace zoptra {
namespace {

namespace fs = std::filesystem;

std::u16string Shown(const fs::path& path) {
    return path.u16string();
}

Status Failed(const fs::path& path, std::string_view what, DWORD error) {
    return Status::Fail(u"Cannot write " + Shown(path) + u": " + Utf8ToUtf16(what) + u" (" +
                        Utf8ToUtf16(WindowsErrorText(error)) + u")");
}

Status Refused(const fs::path& path, std::string_view what) {
    return Status::Fail(u"Cannot write " + Shown(path) + u": " + Utf8ToUtf16(what));
}

bool WriteAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// What a name leads to: nothing yet, a file on a disk (its final path, links followed), or a
// device or pipe (NUL, CON, a named pipe) that takes the bytes as they come.
enum class TargetKind { Missing, DiskFile, Folder, Stream, Unknown };

TargetKind KindOf(const fs::path& path, fs::path& finalPath, DWORD& error) {
    WindowsHandle probe(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!probe.Valid()) {
        error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? TargetKind::Missing : TargetKind::Unknown;
    }
    const DWORD type = ::GetFileType(probe.Get());
    if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE)
        return TargetKind::Stream;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(probe.Get(), &info)) {
        error = ::GetLastError();
        return TargetKind::Unknown;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return TargetKind::Folder;
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(probe.Get(), final.data(),
                                                    static_cast<DWORD>(final.size()), 0);
        if (n == 0) {
            finalPath = path;  // the name as given still reaches the file
            break;
        }
        if (n < final.size()) {
            final.resize(n);
            finalPath = fs::path(final);
            break;
        }
        final.resize(n + 1);
    }
    return TargetKind::DiskFile;
}

Status WriteDirectly(const fs::path& path, std::string_view bytes) {
    WindowsHandle h(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid())
        return Failed(path, "cannot open it", ::GetLastError());
    if (!WriteAll(h.Get(), bytes))
        return Failed(path, "writing failed", ::GetLastError());
    return Status::Ok();
}

// A new file beside target with exactly bytes, flushed to the disk; its name in temp.
Status WriteBeside(const fs::path& shown, const fs::path& target, std::string_view bytes,
                   fs::path& temp) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(L".");
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp = folder / (L"." + target.filename().wstring() + L"." +
                         std::to_wstring(::GetCurrentProcessId()) + L"-" +
                         std::to_wstring(::GetTickCount64() + attempt) + L".tmp");
        WindowsHandle h(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.Valid()) {
            const DWORD e = ::GetLastError();
            if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS)
                continue;
            return Failed(shown, "cannot create a temporary file beside it", e);
        }
        DWORD error = ERROR_SUCCESS;
        if (!WriteAll(h.Get(), bytes) || !::FlushFileBuffers(h.Get()))
            error = ::GetLastError();
        if (!h.Close() && error == ERROR_SUCCESS)
            error = ::GetLastError();
        if (error != ERROR_SUCCESS) {
            ::DeleteFileW(temp.c_str());
            return Failed(shown, "writing failed", error);
        }
        return Status::Ok();
    }
    return Failed(shown, "cannot create a temporary file beside it", ERROR_FILE_EXISTS);
}

Status PutInPlace(const fs::path& shown, const fs::path& target, const fs::path& temp,
                  bool keepOldFilesRights) {
    if (keepOldFilesRights && ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return Status::Ok();
    if (::MoveFileExW(temp.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Status::Ok();
    const DWORD e = ::GetLastError();
    ::DeleteFileW(temp.c_str());
    return Failed(shown, "cannot replace it", e);
}

}  // namespace

// A new file takes the rights of its folder (the ACL it inherits): FileRights::Private asks for
// nothing more, since the folders private files go to (%APPDATA%, %LOCALAPPDATA%) are the user's
// own.
Status WriteFileAtomically(const fs::path& path, std::string_view bytes, FileRights /*rights*/) {
    fs::path target = path;
    DWORD error = ERROR_SUCCESS;
    switch (KindOf(path, target, error)) {
        case TargetKind::Stream:
            return WriteDirectly(path, bytes);
        case TargetKind::Folder:
            return Refused(path, "is a folder");
        case TargetKind::Unknown:
            return Failed(path, "cannot follow it", error);
        case TargetKind::Missing:
        case TargetKind::DiskFile:
            break;
    }
    fs::path temp;
    if (Status written = WriteBeside(path, target, bytes, temp); !written)
        return written;
    return PutInPlace(path, target, temp, fs::exists(target));
}

Status ReplaceFileAtomically(const fs::path& path, std::string_view bytes, FileRights /*rights*/) {
    // The name itself is replaced: a link planted at it is never followed.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return Refused(path, "is a folder");
    fs::path temp;
    if (Status written = WriteBeside(path, path, bytes, temp); !written)
        return written;
    return PutInPlace(path, path, temp, false);
}

}  // namespace zoptra
