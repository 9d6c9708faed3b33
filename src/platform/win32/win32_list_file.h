#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "editor/list_file.h"
#include "text/text_file.h"

// Reads the start of a file; a folder or a file that cannot be opened is told apart.
class Win32FileSource : public rinkabo::FileSource {
  public:
    rinkabo::FileRead ReadStart(const std::u16string& path, std::size_t maxBytes) override;
};

// CP932 through the system's own table for code page 932.
class Win32Cp932Decoder : public rinkabo::Cp932Decoder {
  public:
    bool Decode(std::string_view bytes, std::u16string& text) override;
};

// The full path of `path`, relative ones against the current folder.
std::u16string FullPath(const std::u16string& path);

// The files named on the command line, as full paths.
std::vector<std::u16string> CommandLineFiles();

// The files of a WM_DROPFILES, which it then releases.
std::vector<std::u16string> DroppedFiles(HDROP drop);
