/*
 * Drives the tray icon from the core's tray calls: Add sets the tooltip and shows the icon, Modify
 * only resets the tooltip, and Delete hides it.
 */
#include "qt_tray_icon.h"

#include <QFile>

namespace {

// Stops at the first zero unit, so the padding after a shorter tip is left out.
QString TipText(const rinkabo::TipField& field) {
    QString text;
    for (char16_t unit : field) {
        if (unit == 0) break;
        text.append(QChar(unit));
    }
    return text;
}

}  // namespace

QtTrayIcon::QtTrayIcon(QSystemTrayIcon& icon)
    : icon_(icon), tipLog_(qEnvironmentVariable("RINKABO_TIP_LOG")) {}

void QtTrayIcon::SetTip(const rinkabo::TipField& tip) {
    const QString text = TipText(tip);
    icon_.setToolTip(text);
    if (tipLog_.isEmpty()) return;
    QFile log(tipLog_);
    if (log.open(QIODevice::Append)) log.write((text + QLatin1Char('\n')).toUtf8());
}

void QtTrayIcon::Add(const rinkabo::TipField& tip) {
    SetTip(tip);
    icon_.show();
}

void QtTrayIcon::Modify(const rinkabo::TipField& tip) {
    SetTip(tip);
}

void QtTrayIcon::Delete() {
    icon_.hide();
}
