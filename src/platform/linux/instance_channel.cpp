#include "instance_channel.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "qt_text.h"
#include "tray/single_instance.h"

namespace {

// How long a later start looks for the running copy, which may itself be starting.
constexpr int kHandOverTimeoutMs = 3000;
constexpr int kAnswerTimeoutMs = 2000;
// No request is longer: a settings path and the paths of the files of one start.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

QString ChannelBase(const std::u16string& settingsPath) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QLatin1Char('/') + Q(rinkabo::InstanceKey(settingsPath));
}

// A stream socket address for `path`; false when the path does not fit.
bool SocketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool SendAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

void AskRunningCopy(const std::string& socketPath, const std::u16string& settingsPath,
                    const std::vector<std::u16string>& files) {
    sockaddr_un address;
    if (!SocketAddress(socketPath, address)) return;
    const std::vector<std::uint8_t> request = rinkabo::EditorRequestBytes(settingsPath, files);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandOverTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            // The end of the stream ends the request.
            if (SendAll(fd, request.data(), request.size()) && shutdown(fd, SHUT_WR) == 0) {
                pollfd answer{fd, POLLIN, 0};
                poll(&answer, 1, kAnswerTimeoutMs);
            }
            close(fd);
            return;
        }
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

InstanceChannel::~InstanceChannel() {
    for (auto& caller : callers_) close(caller->fd);
    if (listener_ >= 0) {
        close(listener_);
        unlink(socketPath_.c_str());
    }
}

bool InstanceChannel::Claim(const std::u16string& settingsPath,
                            const std::vector<std::u16string>& files, SecondStart onSecondStart) {
    settingsPath_ = settingsPath;
    onSecondStart_ = std::move(onSecondStart);
    const QString base = ChannelBase(settingsPath);
    socketPath_ = QFile::encodeName(base).toStdString();
    lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // Held for the life of the copy: stale only once its process is gone, never by age.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        AskRunningCopy(socketPath_, settingsPath, files);
        return false;
    }
    sockaddr_un address;
    if (!SocketAddress(socketPath_, address)) return true;  // no hand-over, but this copy runs
    // A socket left behind by a copy that crashed would keep bind from succeeding; the lock
    // says no live copy uses it.
    unlink(socketPath_.c_str());
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return true;
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 4) != 0) {
        close(listener_);
        listener_ = -1;
        return true;
    }
    listening_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    QObject::connect(listening_.get(), &QSocketNotifier::activated, [this] { Accept(); });
    return true;
}

void InstanceChannel::Accept() {
    for (;;) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        auto caller = std::make_unique<Caller>();
        caller->fd = fd;
        caller->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Caller* raw = caller.get();
        QObject::connect(raw->notifier.get(), &QSocketNotifier::activated,
                         [this, raw] { Read(raw); });
        callers_.push_back(std::move(caller));
    }
}

void InstanceChannel::Read(Caller* caller) {
    // The caller sends the request at once, closes its side and waits for a byte.
    char buffer[4096];
    bool ended = false;
    for (;;) {
        const ssize_t got = recv(caller->fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            caller->bytes.insert(caller->bytes.end(), buffer, buffer + got);
            if (caller->bytes.size() > kMaxRequestBytes) break;  // longer than any request
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // more to come
        ended = got == 0;
        break;
    }
    const std::optional<std::vector<std::u16string>> files =
        ended ? rinkabo::ParseEditorRequest(
                    reinterpret_cast<const std::uint8_t*>(caller->bytes.data()),
                    caller->bytes.size(), settingsPath_)
              : std::nullopt;
    const std::uint8_t answer = files ? '1' : '0';
    SendAll(caller->fd, &answer, 1);
    Drop(caller);
    if (files && onSecondStart_) onSecondStart_(*files);
}

void InstanceChannel::Drop(Caller* caller) {
    // Called from the notifier's own signal: it is switched off now and deleted later.
    caller->notifier->setEnabled(false);
    caller->notifier.release()->deleteLater();
    close(caller->fd);
    callers_.erase(std::remove_if(callers_.begin(), callers_.end(),
                                  [caller](const auto& c) { return c.get() == caller; }),
                   callers_.end());
}
