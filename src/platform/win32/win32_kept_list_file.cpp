#include "win32_kept_list_file.h"

#include <windows.h>

#include <algorithm>

#include "wide_text.h"

namespace {

// Far more than the program writes; a bigger file is read only this far and fails its check.
constexpr DWORD kReadLimit = 1 << 20;

bool NotThere(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

rinkabo::KeptListFile::ReadResult Win32KeptListFile::Read(const std::u16string& path,
                                                          std::string& bytes) {
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return NotThere(GetLastError()) ? ReadResult::Missing : ReadResult::Failed;
    }
    bytes.clear();
    char buffer[16384];
    DWORD got = 0;
    bool ok = true;
    while (bytes.size() <= kReadLimit) {
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    CloseHandle(file);
    return ok ? ReadResult::Read : ReadResult::Failed;
}

bool Win32KeptListFile::Replace(const std::u16string& path, const std::string& bytes) {
    const std::wstring target = Wide(path);
    const std::wstring temporary = target + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
    CloseHandle(file);
    if (written && MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    DeleteFileW(temporary.c_str());
    return false;
}

bool Win32KeptListFile::Remove(const std::u16string& path) {
    return DeleteFileW(Wide(path).c_str()) || NotThere(GetLastError());
}

bool Win32KeptListFile::Move(const std::u16string& from, const std::u16string& to) {
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}
