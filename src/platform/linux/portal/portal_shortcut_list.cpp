/*
 * Marshals the shortcuts portal's a(sa{sv}) list to and from QtDBus, and reads session handles
 * that come either as object paths or as strings.
 */
#include "portal_shortcut_list.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>

// Each entry is one D-Bus structure, id then properties, and the two operators must keep that same
// order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcutEntry& entry) {
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcutEntry& entry) {
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

void RegisterPortalShortcutList() {
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<PortalShortcutList>();
}

PortalShortcutList PortalShortcutListFrom(const QVariant& value) {
    PortalShortcutList list;
    // Only a QDBusArgument with exactly the portal's list signature is read; any other value gives
    // an empty list.
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return list;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(sa{sv})")) return list;
    argument >> list;
    return list;
}

// Anything that is not an object path goes through QVariant::toString, so a value with no text
// form gives an empty string.
QString ObjectPathText(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}
