#include "private_file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace {

// Names already taken (by chance, or planted) are passed over this often before a write fails.
constexpr int kTemporaryNameTries = 4;

std::string FolderOf(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : target.substr(0, slash);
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

// A new file of this process under a name no one else uses; private, as what it holds may be
// lines or tokens the user would not show.
int CreateTemporary(const TemporaryNameMaker& temporaryName, std::string& temporary) {
    std::random_device random;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::uint64_t nonce = (static_cast<std::uint64_t>(random()) << 32) | random();
        temporary = temporaryName(static_cast<std::uint32_t>(getpid()), nonce);
        const int fd =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The rename is on the disk only once the folder is: without this a power cut may bring back
// the old file, or none.
bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // A file system that cannot sync a folder says EINVAL: its renames need no sync.
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return synced;
}

}  // namespace

bool ReplacePrivateFile(const std::string& target, const std::string& bytes,
                        const TemporaryNameMaker& temporaryName) {
    const std::string folder = FolderOf(target);
    if (!MakeFolders(folder)) return false;
    std::string temporary;
    const int fd = CreateTemporary(temporaryName, temporary);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), target.c_str()) == 0) {
        return SyncFolder(folder);
    }
    unlink(temporary.c_str());
    return false;
}
