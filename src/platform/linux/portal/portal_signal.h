#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <functional>

// One D-Bus signal subscription handed to a function: QtDBus delivers signals only to slots, and
// this is the program's one slot for them. The subscription ends with the object.
class PortalSignal : public QObject {
    Q_OBJECT

  public:
    using Handler = std::function<void(const QDBusMessage&)>;

    PortalSignal(QDBusConnection bus, const QString& path, const QString& interface,
                 const QString& name, Handler handler, QObject* parent = nullptr);
    ~PortalSignal() override;
    PortalSignal(const PortalSignal&) = delete;
    PortalSignal& operator=(const PortalSignal&) = delete;

    bool connected() const { return connected_; }

  private Q_SLOTS:
    void deliver(const QDBusMessage& message);

  private:
    QDBusConnection bus_;
    QString path_;
    QString interface_;
    QString name_;
    Handler handler_;
    bool connected_ = false;
};
