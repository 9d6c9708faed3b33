#pragma once

#include <QMimeData>

#include <string>
#include <vector>

#include "editor/list_file.h"
#include "text/text_file.h"

// Reads the start of a file; a folder, or anything that is not a plain file (a pipe would keep
// the read waiting), is told apart.
class QtFileSource : public rinkabo::FileSource {
  public:
    rinkabo::FileRead ReadStart(const std::u16string& path, std::size_t maxBytes) override;
};

// CP932 through iconv, whose table for it is the one Windows uses (0x8160 is U+FF5E).
class IconvCp932Decoder : public rinkabo::Cp932Decoder {
  public:
    bool Decode(std::string_view bytes, std::u16string& text) override;
};

// The files named on the command line (what Qt leaves of it), as absolute paths: relative ones
// are taken from the folder this start runs in.
std::vector<std::u16string> CommandLineFiles();

// The local files of a drop; empty when it holds none.
std::vector<std::u16string> DroppedFiles(const QMimeData* data);
