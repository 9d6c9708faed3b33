#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The shortcuts portal's list of shortcuts, a(sa{sv}): an id with its properties
// ("description", "preferred_trigger" going out; "trigger_description" coming back).
struct PortalShortcutEntry {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcutEntry>;
Q_DECLARE_METATYPE(PortalShortcutEntry)
Q_DECLARE_METATYPE(PortalShortcutList)

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcutEntry& entry);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcutEntry& entry);

// Makes the list known to QtDBus; safe to call more than once.
void RegisterPortalShortcutList();

// The list inside a value the portal sent (a QDBusArgument); empty for anything else.
PortalShortcutList PortalShortcutListFrom(const QVariant& value);

// A session handle as the portal sends it, an object path or its text.
QString ObjectPathText(const QVariant& value);
