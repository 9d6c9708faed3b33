/*
 * Implements the socket side of the single-copy channel: building a socket address, sending a
 * whole request, checking the user behind a connection and the owner and type of the socket file,
 * and naming the socket after the settings file. AskRunningCopy puts these together in a fixed
 * order. It inspects the socket file, connects, checks the peer's user, sends the request and
 * half-closes, then waits for a one-byte answer. When nothing listens, it retries until the
 * caller's deadline.
 */
#include "channel_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "tray/single_instance.h"

namespace {

// Paths are told apart exactly: ~/Apps and ~/apps hold different settings files.
constexpr rinkabo::PathRules kPathRules = rinkabo::PathRules::Posix;
// How long to wait for the answer byte once the request is sent. This is separate from the
// caller's timeoutMs, which only bounds the search for a listener.
constexpr int kAnswerTimeoutMs = 2000;
// The pause between two tries while the socket file is absent or refuses the connection.
constexpr int kRetryMs = 100;

}  // namespace

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating 0. With Linux's 108 bytes, a 107-byte path fits and
    // a 108-byte one is refused.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool SendAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        // Any error or zero return ends with false. MSG_NOSIGNAL makes a peer that has closed give
        // an error here instead of raising SIGPIPE.
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

std::optional<uid_t> PeerUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // A short credentials record is treated like a failed read, so no partial uid is trusted.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return std::nullopt;
    }
    return credentials.uid;
}

bool PeerIsThisUser(int fd) {
    const std::optional<uid_t> peer = PeerUser(fd);
    return peer && *peer == geteuid();
}

Presence Inspect(const std::string& path, mode_t type) {
    struct stat info;
    // lstat judges a symbolic link itself rather than its target, so a link counts as Foreign. Any
    // error other than ENOENT, such as a permission error, also counts as Foreign.
    if (lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? Presence::Absent : Presence::Foreign;
    }
    return info.st_uid == geteuid() && (info.st_mode & S_IFMT) == type ? Presence::Ours
                                                                       : Presence::Foreign;
}

std::string ChannelSocketPath(const std::string& folder, const std::u16string& settingsPath) {
    // The key is ASCII: "Rinkabo-" and hex digits.
    std::string name;
    // One char per code unit works only because the key is ASCII.
    for (const char16_t unit : rinkabo::InstanceKey(settingsPath, kPathRules)) {
        name += static_cast<char>(unit);
    }
    return folder + '/' + name;
}

HandOver AskRunningCopy(const std::string& socketPath, const std::vector<std::uint8_t>& request,
                        int timeoutMs, const std::function<bool()>& stillStarting) {
    sockaddr_un address;
    if (!SocketAddress(socketPath, address)) return HandOver::NoAnswer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Absent while the running copy is still starting.
        const Presence socketFile = Inspect(socketPath, S_IFSOCK);
        if (socketFile == Presence::Foreign) return HandOver::ForeignSocketFile;
        // No socket is made while the file is absent, so fd stays -1 and the loop goes on to the
        // retry checks.
        const int fd =
            socketFile == Presence::Ours ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
        if (fd >= 0 &&
            connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            // Nothing goes to a listener of another user, whoever made the file.
            if (!PeerIsThisUser(fd)) {
                close(fd);
                return HandOver::ForeignListener;
            }
            char answer = 0;
            // The end of the stream ends the request; the running copy answers with one byte.
            if (SendAll(fd, request.data(), request.size()) && shutdown(fd, SHUT_WR) == 0) {
                pollfd readable{fd, POLLIN, 0};
                // If poll times out or sees no data, answer stays 0. A failed recv resets it, so
                // either way the result is NoAnswer.
                if (poll(&readable, 1, kAnswerTimeoutMs) == 1 && recv(fd, &answer, 1, 0) != 1) {
                    answer = 0;
                }
            }
            close(fd);
            // Only the byte '1' counts as accepted. Any other byte, or none, is NoAnswer.
            return answer == '1' ? HandOver::Delivered : HandOver::NoAnswer;
        }
        if (fd >= 0) close(fd);
        // Asked only after a try that found no listener, before the deadline check.
        if (stillStarting && !stillStarting()) return HandOver::NotRunning;
        // Checked after a try, so a timeoutMs of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline) return HandOver::NoAnswer;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}
