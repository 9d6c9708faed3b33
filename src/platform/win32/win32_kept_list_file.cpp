#include "win32_kept_list_file.h"

#include <windows.h>

#include <algorithm>
#include <random>

#include "private_file_security.h"
#include "wide_text.h"

namespace {

// Far more than the program writes; a bigger file is read only this far and fails its check.
constexpr DWORD kReadLimit = 1 << 20;
// Names already taken (by chance, or planted) are passed over this often before a write fails.
constexpr int kTemporaryNameTries = 4;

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

// The folder of `path` with its separator, empty for a bare name.
std::wstring FolderWithSeparator(const std::u16string& path) {
    const std::size_t separator = path.find_last_of(u"/\\");
    return separator == std::u16string::npos ? std::wstring() : Wide(path.substr(0, separator + 1));
}

// A new file under a name no other file has (CREATE_NEW never opens an existing one), readable
// and writable by the current user alone: the list may hold lines other users must not see, and
// the rename keeps this DACL on the list itself.
HANDLE CreateTemporary(const std::u16string& path, std::wstring& temporary) {
    PrivateFileSecurity security;
    if (security.Attributes() == nullptr) return INVALID_HANDLE_VALUE;
    std::random_device random;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::uint64_t nonce = (static_cast<std::uint64_t>(random()) << 32) | random();
        temporary = Wide(rinkabo::KeptListTemporaryPath(path, GetCurrentProcessId(), nonce));
        HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, security.Attributes(),
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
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
    std::wstring temporary;
    HANDLE file = CreateTemporary(path, temporary);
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

bool Win32KeptListFile::RemoveLeftovers(const std::u16string& path) {
    const std::wstring folder = FolderWithSeparator(path);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"rinkabo.list.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    bool allGone = true;
    do {
        if (!rinkabo::IsKeptListTemporaryName(Utf16(found.cFileName))) continue;
        if (!DeleteFileW((folder + found.cFileName).c_str()) && !NotThere(GetLastError())) {
            allGone = false;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return allGone;
}

bool Win32KeptListFile::Remove(const std::u16string& path) {
    return DeleteFileW(Wide(path).c_str()) || NotThere(GetLastError());
}

bool Win32KeptListFile::Move(const std::u16string& from, const std::u16string& to) {
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}
