#pragma once

#include <QString>

// The portal's bus name, object and interfaces, and the program's application id.
namespace PortalNames {

inline QString service() {
    return QStringLiteral("org.freedesktop.portal.Desktop");
}
inline QString objectPath() {
    return QStringLiteral("/org/freedesktop/portal/desktop");
}
inline QString globalShortcuts() {
    return QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
}
inline QString remoteDesktop() {
    return QStringLiteral("org.freedesktop.portal.RemoteDesktop");
}
inline QString clipboard() {
    return QStringLiteral("org.freedesktop.portal.Clipboard");
}
inline QString request() {
    return QStringLiteral("org.freedesktop.portal.Request");
}
inline QString session() {
    return QStringLiteral("org.freedesktop.portal.Session");
}
inline QString registry() {
    return QStringLiteral("org.freedesktop.host.portal.Registry");
}
inline QString properties() {
    return QStringLiteral("org.freedesktop.DBus.Properties");
}

// The reverse-DNS id the desktop entry is installed under (set once, in the build).
inline QString applicationId() {
    return QStringLiteral(RINKABO_APP_ID);
}

}  // namespace PortalNames
