#include "posix_kept_list_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "settings/settings_location.h"
#include "text/utf.h"

namespace {

// Far more than the program writes; a bigger file is read only this far and fails its check.
constexpr std::size_t kReadLimit = 1 << 20;
// Names already taken (by chance, or planted) are passed over this often before a write fails.
constexpr int kTemporaryNameTries = 4;

std::string FolderOrCurrent(const std::u16string& path) {
    const std::string folder = rinkabo::ToUtf8(rinkabo::FolderOf(path));
    return folder.empty() ? "." : folder;
}

// Creates `folder` and the folders above it, as the settings' own folder may not exist yet.
bool MakeFolders(const std::string& folder) {
    if (folder.empty() || folder == "/") return true;
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) {
        return false;
    }
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A new file of this process under a name no one else uses: never an existing file, nor one
// that a symbolic link leads to; private, as the list may hold lines the user would not show.
int CreateTemporary(const std::u16string& path, std::string& temporary) {
    std::random_device random;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::uint64_t nonce = (static_cast<std::uint64_t>(random()) << 32) | random();
        temporary = rinkabo::ToUtf8(
            rinkabo::KeptListTemporaryPath(path, static_cast<std::uint32_t>(getpid()), nonce));
        const int fd =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The rename is on the disk only once the folder is: without this a power cut may bring back
// the old list, or none.
bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // A file system that cannot sync a folder says EINVAL: its renames need no sync.
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return synced;
}

}  // namespace

rinkabo::KeptListFile::ReadResult PosixKeptListFile::Read(const std::u16string& path,
                                                          std::string& bytes) {
    const int fd = open(rinkabo::ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    bytes.clear();
    char buffer[16384];
    bool ok = true;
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
    const std::string target = rinkabo::ToUtf8(path);
    const std::string folder = FolderOrCurrent(path);
    if (!MakeFolders(folder)) return false;
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), target.c_str()) == 0) {
        return SyncFolder(folder);
    }
    unlink(temporary.c_str());
    return false;
}

bool PosixKeptListFile::RemoveLeftovers(const std::u16string& path) {
    const std::string folder = FolderOrCurrent(path);
    DIR* directory = opendir(folder.c_str());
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
