#include "xdg_autostart_record.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "qt_text.h"
#include "settings/settings_location.h"

XdgAutostartRecord::XdgAutostartRecord()
    : path_(rinkabo::AutostartEntryPath(U16(qEnvironmentVariable("XDG_CONFIG_HOME")),
                                        U16(QDir::homePath()))) {}

std::optional<std::u16string> XdgAutostartRecord::Read() {
    QFile file(Q(path_));
    if (path_.empty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    return U16(QString::fromUtf8(file.readAll()));
}

bool XdgAutostartRecord::Write(const std::u16string& text) {
    if (path_.empty() || !QDir().mkpath(Q(rinkabo::FolderOf(path_)))) return false;
    // Whole or not at all: a new file renamed over the old one.
    QSaveFile file(Q(path_));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(Q(text).toUtf8());
    return file.commit();
}

bool XdgAutostartRecord::Remove() {
    return !path_.empty() && QFile::remove(Q(path_));
}
