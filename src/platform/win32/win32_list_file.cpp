/*
 * Reads the start of a file, decodes CP932 text, and turns command-line arguments and dropped
 * files into path lists. ReadStart sorts out a missing, folder or unreadable path before opening
 * the file. It then fills FileRead with the file's full size and at most maxBytes of its start.
 * Status becomes Read only when the read completes; after an open, size or read failure it keeps
 * the value FileRead starts with. CommandLineFiles makes each argument a full path; DroppedFiles
 * takes names as the drop gives them.
 */
#include "win32_list_file.h"

#include <shellapi.h>

#include <algorithm>

#include "wide_text.h"

rinkabo::FileRead Win32FileSource::ReadStart(const std::u16string& path, std::size_t maxBytes) {
    rinkabo::FileRead read;
    const std::wstring name = Wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A bad name or an unreachable network path counts as missing, like an absent file. Any
        // other error, such as a denied access, is unreadable.
        read.status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                              error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH
                          ? rinkabo::FileReadStatus::Missing
                          : rinkabo::FileReadStatus::Unreadable;
        return read;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        read.status = rinkabo::FileReadStatus::Folder;
        return read;
    }
    // Shared every way: an editor that holds the file open must not stop the read.
    HANDLE file = CreateFileW(
        name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return read;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return read;
    }
    read.size = static_cast<std::uint64_t>(size.QuadPart);
    // Only the start is kept. For a 10 MB file with maxBytes of 64 KB, size holds 10 MB and bytes
    // 64 KB, so a caller can tell the file was cut.
    read.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(read.size, maxBytes)));
    std::size_t got = 0;
    bool failed = false;
    while (got < read.bytes.size()) {
        DWORD chunk = 0;
        // ReadFile may return fewer bytes than asked, so the loop continues from got.
        if (!ReadFile(file, read.bytes.data() + got, static_cast<DWORD>(read.bytes.size() - got),
                      &chunk, nullptr)) {
            failed = true;
            break;
        }
        if (chunk == 0) break;  // shorter than it said
        got += chunk;
    }
    CloseHandle(file);
    // Trims to what arrived, so a file that shrank or a failed read leaves only bytes actually
    // read.
    read.bytes.resize(got);
    if (!failed) read.status = rinkabo::FileReadStatus::Read;
    return read;
}

bool Win32Cp932Decoder::Decode(std::string_view bytes, std::u16string& text) {
    text.clear();
    // Empty input is an empty text; MultiByteToWideChar rejects a length of 0.
    if (bytes.empty()) return true;
    const int length = static_cast<int>(bytes.size());
    // The first call only measures. With MB_ERR_INVALID_CHARS any invalid byte sequence makes it
    // return 0, so the whole decode fails instead of yielding replacement characters.
    const int units =
        MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (units <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), units) !=
        units) {
        return false;
    }
    text = Utf16(wide);
    return true;
}

std::u16string FullPath(const std::u16string& path) {
    const std::wstring name = Wide(path);
    // Without a buffer the call returns the size needed, counting the null. 0 means failure, and
    // the path is returned as given.
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    // A length at or over the buffer size means the buffer was too small, so the given path is
    // kept.
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return Utf16(full);
}

std::vector<std::u16string> CommandLineFiles() {
    std::vector<std::u16string> files;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return files;
    // Argument 0 is the program itself; empty arguments are skipped.
    for (int i = 1; i < count; ++i) {
        if (arguments[i][0] != L'\0') files.push_back(FullPath(Utf16(arguments[i])));
    }
    LocalFree(arguments);
    return files;
}

std::vector<std::u16string> DroppedFiles(HDROP drop) {
    std::vector<std::u16string> files;
    // An index of 0xFFFFFFFF asks DragQueryFileW for the number of files.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) continue;
        // The length excludes the null, so one more unit is given for it.
        std::wstring name(length + 1, L'\0');
        const UINT got = DragQueryFileW(drop, i, name.data(), length + 1);
        name.resize(got);
        files.push_back(Utf16(name));
    }
    // Releases the drop, so the HDROP must not be used after this returns.
    DragFinish(drop);
    return files;
}
