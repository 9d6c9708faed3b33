/*
 * Gives the kept list file POSIX reads, replaces and removals, turning each UTF-16 path into UTF-8
 * for the call. Replace leaves the write steps to ReplacePrivateFile with names from
 * KeptListTemporaryPath, and RemoveLeftovers deletes files in the target's folder whose names
 * IsKeptListTemporaryName accepts, such as temporaries a cut write left behind. A file already
 * missing counts as success for Remove and for each leftover.
 */
#include "posix_kept_list_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "private_file_replace.h"
#include "settings/settings_location.h"
#include "text/utf.h"

namespace {

// Far more than the program writes; a bigger file is read only this far and fails its check.
constexpr std::size_t kReadLimit = 1 << 20;

// A bare file name has an empty folder, so the current folder is searched instead.
std::string FolderOrCurrent(const std::u16string& path) {
    const std::string folder = rinkabo::ToUtf8(rinkabo::FolderOf(path));
    return folder.empty() ? "." : folder;
}

}  // namespace

rinkabo::KeptListFile::ReadResult PosixKeptListFile::Read(const std::u16string& path,
                                                          std::string& bytes) {
    const int fd = open(rinkabo::ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    // Only a missing file is Missing; any other open error is Failed.
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    bytes.clear();
    char buffer[16384];
    bool ok = true;
    // Reads whole buffers while at most kReadLimit bytes are held, so a large file leaves up to
    // 16384 bytes beyond the limit and still returns Read.
    while (bytes.size() <= kReadLimit) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return ok ? ReadResult::Read : ReadResult::Failed;
}

bool PosixKeptListFile::Replace(const std::u16string& path, const std::string& bytes) {
    return ReplacePrivateFile(
        rinkabo::ToUtf8(path), bytes, [&path](std::uint32_t processId, std::uint64_t nonce) {
            return rinkabo::ToUtf8(rinkabo::KeptListTemporaryPath(path, processId, nonce));
        });
}

bool PosixKeptListFile::RemoveLeftovers(const std::u16string& path) {
    const std::string folder = FolderOrCurrent(path);
    DIR* directory = opendir(folder.c_str());
    // A missing folder holds no leftovers.
    if (directory == nullptr) return errno == ENOENT;
    bool allGone = true;
    while (const dirent* entry = readdir(directory)) {
        if (!rinkabo::IsKeptListTemporaryName(rinkabo::FromUtf8(entry->d_name))) continue;
        const std::string leftover = folder + "/" + entry->d_name;
        if (unlink(leftover.c_str()) != 0 && errno != ENOENT) allGone = false;
    }
    closedir(directory);
    return allGone;
}

bool PosixKeptListFile::Remove(const std::u16string& path) {
    return unlink(rinkabo::ToUtf8(path).c_str()) == 0 || errno == ENOENT;
}

bool PosixKeptListFile::Move(const std::u16string& from, const std::u16string& to) {
    return std::rename(rinkabo::ToUtf8(from).c_str(), rinkabo::ToUtf8(to).c_str()) == 0;
}
