/*
 * Wraps one QtDBus signal match in a QObject whose slot forwards each message to a std::function.
 */
#include "portal_signal.h"

#include "portal_names.h"

PortalSignal::PortalSignal(QDBusConnection bus, const QString& path, const QString& interface,
                           const QString& name, Handler handler, QObject* parent)
    : QObject(parent),
      bus_(std::move(bus)),
      path_(path),
      interface_(interface),
      name_(name),
      handler_(std::move(handler)) {
    // connected_ records whether the match was added, so the destructor removes only a match that
    // exists.
    connected_ = bus_.connect(PortalNames::service(), path_, interface_, name_, this,
                              SLOT(deliver(QDBusMessage)));
}

PortalSignal::~PortalSignal() {
    if (connected_) {
        bus_.disconnect(PortalNames::service(), path_, interface_, name_, this,
                        SLOT(deliver(QDBusMessage)));
    }
}

// Each delivered message goes to the handler as it is, with no filtering here.
void PortalSignal::deliver(const QDBusMessage& message) {
    // A copy: the handler may end this subscription.
    const Handler handler = handler_;
    handler(message);
}
