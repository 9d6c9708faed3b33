/*
 * Reads and writes the portal's restore token with POSIX calls, leaving the token's own checks to
 * ParseRestoreToken and FormatRestoreToken and the write steps to ReplacePrivateFile.
 */
#include "restore_token_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "portal/restore_token.h"
#include "private_file_replace.h"

namespace RestoreTokenFile {

std::optional<std::string> Read(const std::string& path) {
    // A symbolic link at the path fails the open (O_NOFOLLOW), giving no token.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // One byte more than a token and its line break: a longer file is refused, not cut.
    char buffer[rinkabo::kMaxRestoreTokenLength + 2];
    std::string bytes;
    // Stops at end of file, on a read error, or once the buffer's length is gathered; whatever was
    // gathered is then parsed.
    while (bytes.size() < sizeof buffer) {
        const ssize_t got = read(fd, buffer, sizeof buffer - bytes.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return rinkabo::ParseRestoreToken(bytes);
}

bool Write(const std::string& path, const std::string& token) {
    const std::string bytes = rinkabo::FormatRestoreToken(token);
    if (bytes.empty()) return false;
    return ReplacePrivateFile(path, bytes, [&path](std::uint32_t processId, std::uint64_t nonce) {
        // E.g. path a/token, process 1234 and nonce 99 give a/token.1234.99.tmp beside it.
        return path + "." + std::to_string(processId) + "." + std::to_string(nonce) + ".tmp";
    });
}

}  // namespace RestoreTokenFile
