#pragma once

#include <QDBusConnection>
#include <functional>

class QObject;

// Tells the portal this program's application id, for a program started outside a desktop entry
// or an app scope (xdg-desktop-portal 1.19 and later; older ones have no such call, and the id
// then comes from the process's desktop entry). Must come before any other portal call on the
// connection. `done` runs once, with whether the portal took the id; either way the portals can
// be used next. Asynchronous, bounded by `timeoutMs`; ends with `context`.
// A session-bus connection of the portal clients' own, so that the registration comes first on
// it whatever Qt itself asks the portal on its default connection (themes, the tray).
QDBusConnection OwnPortalConnection();

void RegisterWithPortal(QDBusConnection bus, QObject* context, std::function<void(bool)> done,
                        int timeoutMs = 5000);
