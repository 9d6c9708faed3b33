#include "instance_channel.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "channel_socket.h"
#include "private_runtime_folder.h"
#include "qt_text.h"
#include "tray/single_instance.h"

namespace {

// Paths are told apart exactly: ~/Apps and ~/apps hold different settings files.
constexpr rinkabo::PathRules kPathRules = rinkabo::PathRules::Posix;
// How long a later start looks for the running copy, which may itself be starting.
constexpr int kHandOverTimeoutMs = 3000;
// No request is longer: a settings path and the paths of the files of one start.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

const QString kClosingNote = QStringLiteral("安全のため、Rinkabo はここで終了します。");

QString Local(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// What the user is told, in Japanese, when the start is refused.
QString FolderRefusal(const RuntimeFolder& folder) {
    QString text = QStringLiteral("二重起動を防ぐためのフォルダー %1 を使えません（%2）。")
                       .arg(Local(folder.path),
                            QString::fromStdString(FolderFaultText(folder.fault, folder.error)));
    if (folder.fault != FolderFault::CannotMake) {
        text += QStringLiteral("ほかのユーザーが先に作った可能性があります。");
    }
    return text;
}

QString ForeignFileRefusal(const std::string& path, bool socket) {
    return QStringLiteral("二重起動を防ぐための%1 %2 はほかのユーザーのものか、%3ではありません。")
        .arg(socket ? QStringLiteral("ソケット") : QStringLiteral("ファイル"), Local(path),
             socket ? QStringLiteral("ソケット") : QStringLiteral("普通のファイル"));
}

QString ForeignListenerRefusal(const std::string& path) {
    return QStringLiteral(
               "%1 で待っているのはほかのユーザーのプログラムです。"
               "設定ファイルやリストのファイルの名前は渡していません。")
        .arg(Local(path));
}

}  // namespace

InstanceChannel::~InstanceChannel() {
    for (auto& caller : callers_) close(caller->fd);
    if (listener_ >= 0) {
        close(listener_);
        unlink(socketPath_.c_str());
    }
    // The lock file stays: a later copy locks the same file, never one made anew beside it.
    if (lockFd_ >= 0) close(lockFd_);
}

InstanceChannel::Outcome InstanceChannel::Refuse(QString why) {
    refusal_ = why + QLatin1Char('\n') + kClosingNote;
    return Outcome::Refused;
}

InstanceChannel::Outcome InstanceChannel::Claim(const std::u16string& settingsPath,
                                                const std::vector<std::u16string>& files,
                                                SecondStart onSecondStart) {
    settingsPath_ = settingsPath;
    onSecondStart_ = std::move(onSecondStart);
    const RuntimeFolder folder = FindRuntimeFolder();
    if (folder.fault != FolderFault::None) return Refuse(FolderRefusal(folder));
    socketPath_ = ChannelSocketPath(folder.path, settingsPath);
    const std::string lockPath = socketPath_ + ".lock";
    // O_NOFOLLOW: a link in place of the lock file is refused, not followed.
    lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd_ < 0 && errno != ELOOP) {
        return Refuse(QStringLiteral("二重起動を防ぐためのファイル %1 を開けません（%2）。")
                          .arg(Local(lockPath), QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat lockInfo;
    if (lockFd_ < 0 || fstat(lockFd_, &lockInfo) != 0 || lockInfo.st_uid != geteuid() ||
        !S_ISREG(lockInfo.st_mode)) {
        return Refuse(ForeignFileRefusal(lockPath, false));
    }
    // Held by the kernel for the life of the process: a copy that crashed leaves no lock.
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd_);
        lockFd_ = -1;
        return HandOverToRunningCopy(files);
    }
    // A socket left behind by a copy that crashed would keep bind from succeeding; the lock
    // says no live copy uses it. One of another user is not ours to remove.
    if (Inspect(socketPath_, S_IFSOCK) == Presence::Foreign) {
        return Refuse(ForeignFileRefusal(socketPath_, true));
    }
    unlink(socketPath_.c_str());
    Listen();
    return Outcome::Runs;
}

InstanceChannel::Outcome InstanceChannel::HandOverToRunningCopy(
    const std::vector<std::u16string>& files) {
    switch (AskRunningCopy(socketPath_,
                           rinkabo::EditorRequestBytes(settingsPath_, kPathRules, files),
                           kHandOverTimeoutMs)) {
        case HandOver::Delivered:
            return Outcome::HandedOver;
        case HandOver::ForeignSocketFile:
            return Refuse(ForeignFileRefusal(socketPath_, true));
        case HandOver::ForeignListener:
            return Refuse(ForeignListenerRefusal(socketPath_));
        case HandOver::NoAnswer:
        case HandOver::NotRunning:
            break;
    }
    return Refuse(QStringLiteral("同じ設定ファイルで動いている Rinkabo が応答しませんでした。"));
}

void InstanceChannel::Listen() {
    sockaddr_un address;
    if (!SocketAddress(socketPath_, address)) return;  // no hand-over, but this copy runs
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return;
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 4) != 0) {
        close(listener_);
        listener_ = -1;
        return;
    }
    listening_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    QObject::connect(listening_.get(), &QSocketNotifier::activated, [this] { Accept(); });
}

void InstanceChannel::Accept() {
    for (;;) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (!PeerIsThisUser(fd)) {
            // Not read, not answered: another user's program has no say over this copy.
            const std::optional<uid_t> peer = PeerUser(fd);
            std::fprintf(stderr, "rinkabo: ignored a connection from another user (uid %ld)\n",
                         peer ? static_cast<long>(*peer) : -1L);
            close(fd);
            continue;
        }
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
    const std::optional<rinkabo::InstanceRequest> request =
        ended ? rinkabo::ParseInstanceRequest(
                    reinterpret_cast<const std::uint8_t*>(caller->bytes.data()),
                    caller->bytes.size(), settingsPath_, kPathRules)
              : std::nullopt;
    const std::uint8_t answer = request ? '1' : '0';
    SendAll(caller->fd, &answer, 1);
    Drop(caller);
    if (!request) return;
    if (request->action) {
        if (onAction_) onAction_(*request->action);
    } else if (onSecondStart_) {
        onSecondStart_(request->files);
    }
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
