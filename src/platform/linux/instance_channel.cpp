#include "instance_channel.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <utility>
#include <vector>

#include "qt_text.h"
#include "tray/single_instance.h"

namespace {

// How long a later start looks for the running copy, which may itself be starting.
constexpr int kHandOverTimeoutMs = 3000;
constexpr int kAnswerTimeoutMs = 2000;

QString ChannelBase(const std::u16string& settingsPath) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QLatin1Char('/') + Q(rinkabo::InstanceKey(settingsPath));
}

void AskRunningCopy(const QString& name, const std::u16string& settingsPath) {
    const std::vector<std::uint8_t> request = rinkabo::EditorRequestBytes(settingsPath);
    QDeadlineTimer deadline(kHandOverTimeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(200)) {
            socket.write(reinterpret_cast<const char*>(request.data()),
                         static_cast<qint64>(request.size()));
            socket.waitForBytesWritten(kAnswerTimeoutMs);
            socket.waitForReadyRead(kAnswerTimeoutMs);
            return;
        }
        QThread::msleep(100);
    }
}

}  // namespace

bool InstanceChannel::Claim(const std::u16string& settingsPath,
                            std::function<void()> onSecondStart) {
    settingsPath_ = settingsPath;
    onSecondStart_ = std::move(onSecondStart);
    const QString base = ChannelBase(settingsPath);
    lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // Held for the life of the copy: stale only once its process is gone, never by age.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        AskRunningCopy(base, settingsPath);
        return false;
    }
    // A socket left behind by a copy that crashed would keep listen from succeeding.
    QLocalServer::removeServer(base);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] { Answer(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    server_.listen(base);
    return true;
}

void InstanceChannel::Answer(QLocalSocket* socket) {
    // The request is the normalised path; wait until that many bytes are in.
    const qint64 expected = static_cast<qint64>(rinkabo::EditorRequestBytes(settingsPath_).size());
    if (socket->bytesAvailable() < expected) return;
    const QByteArray bytes = socket->readAll();
    const bool forUs =
        rinkabo::IsEditorRequestFor(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size()), settingsPath_);
    socket->write(forUs ? "1" : "0");
    socket->flush();
    socket->disconnectFromServer();
    if (forUs && onSecondStart_) onSecondStart_();
}
