#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// What a portal request ended with: the desktop's answer (0 success, 1 the user cancelled,
// 2 otherwise ended), or no answer at all.
struct PortalResponse {
    enum class Outcome { Success, Cancelled, Ended, Failed, TimedOut };
    Outcome outcome = Outcome::Failed;
    QVariantMap results;
    QString error;  // the D-Bus error of a call the portal refused

    // The outcome in words, for a log or a notice.
    QString Describe() const;
};

// One portal method that answers through a Request object: the request's path is worked out
// from this connection's unique name and a fresh handle token, and its Response signal is
// subscribed before the call goes out, so that an answer sent before the method's reply is not
// missed. Nothing blocks: `done` runs once, from the event loop, with the answer, a refusal,
// or a timeout after `timeoutMs` (the request is then closed). Ends with `context`.
class PortalRequest : public QObject {
  public:
    static void Call(QDBusConnection bus, const QString& interface, const QString& method,
                     const QVariantList& arguments, QVariantMap options, int timeoutMs,
                     QObject* context, std::function<void(const PortalResponse&)> done);

    // The path the portal gives the request of `token` on `bus`.
    static QString RequestPath(const QDBusConnection& bus, const QString& token);
    // A token no other request of this process uses.
    static QString NewToken();

  private:
    PortalRequest(QDBusConnection bus, QObject* context,
                  std::function<void(const PortalResponse&)> done);
    void Subscribe(const QString& path);
    void Finish(const PortalResponse& response);

    QDBusConnection bus_;
    QString path_;
    QObject* subscription_ = nullptr;
    std::function<void(const PortalResponse&)> done_;
    bool finished_ = false;
};
