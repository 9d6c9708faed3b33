/*
 * Qt and iconv helpers for loading list files: ReadStart sorts the path into missing, folder or
 * readable and reads at most maxBytes while keeping the full size, IconvCp932Decoder turns CP932
 * bytes into UTF-16, and CommandLineFiles and DroppedFiles gather paths from the arguments and
 * from a drop.
 */
#include "qt_list_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "qt_text.h"

rinkabo::FileRead QtFileSource::ReadStart(const std::u16string& path, std::size_t maxBytes) {
    rinkabo::FileRead read;
    const QFileInfo info(Q(path));
    if (!info.exists()) {
        read.status = rinkabo::FileReadStatus::Missing;
        return read;
    }
    if (info.isDir()) {
        read.status = rinkabo::FileReadStatus::Folder;
        return read;
    }
    // Other kinds of file, and files that fail to open, return the result with the status it was
    // built with.
    if (!info.isFile()) return read;
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly)) return read;
    read.size = static_cast<std::uint64_t>(std::max<qint64>(file.size(), 0));
    // E.g. size 3,000,000 with maxBytes 1,048,576 reads 1,048,576 bytes, while read.size stays
    // 3,000,000.
    const qint64 wanted = static_cast<qint64>(std::min<std::uint64_t>(read.size, maxBytes));
    const QByteArray bytes = file.read(wanted);
    if (bytes.size() != wanted) return read;  // an error, or shorter than it said
    read.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    read.status = rinkabo::FileReadStatus::Read;
    return read;
}

bool IconvCp932Decoder::Decode(std::string_view bytes, std::u16string& text) {
    text.clear();
    iconv_t converter = iconv_open("UTF-16LE", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    // One code unit at most for each byte.
    std::string out(bytes.size() * 2 + 4, '\0');
    // A copy, as iconv takes a non-const input pointer.
    std::string in(bytes);
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    // Any invalid or cut sequence fails the whole decode and leaves text empty.
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return false;
    const std::size_t written = out.size() - outLeft;
    text.reserve(written / 2);
    // Joins each little-endian unit's two bytes: 0x42 then 0x30 becomes U+3042.
    for (std::size_t i = 0; i + 1 < written; i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(out[i]) |
                                      (static_cast<unsigned char>(out[i + 1]) << 8u));
    }
    return true;
}

std::vector<std::u16string> CommandLineFiles() {
    std::vector<std::u16string> files;
    const QStringList arguments = QCoreApplication::arguments();
    // Index 0 is the program itself; empty arguments are skipped and relative ones are made
    // absolute from the current folder.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].isEmpty())
            files.push_back(U16(QFileInfo(arguments[i]).absoluteFilePath()));
    }
    return files;
}

std::vector<std::u16string> DroppedFiles(const QMimeData* data) {
    std::vector<std::u16string> files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        // URLs that are not local files are ignored.
        if (url.isLocalFile()) files.push_back(U16(url.toLocalFile()));
    }
    return files;
}
