#include "qt_tray_icon.h"

#include <QFile>

namespace {

QString TipText(const rinkabo::TipField& field) {
    QString text;
    for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
        const auto unit = static_cast<char16_t>(field[i] | (field[i + 1] << 8));
        if (unit == 0) break;
        text.append(QChar(unit));
    }
    return text;
}

}  // namespace

std::string Utf16TipEncoder::Encode(const std::u16string& text) const {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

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
