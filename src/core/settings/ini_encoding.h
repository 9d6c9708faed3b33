#pragma once

#include <string>
#include <string_view>

namespace rinkabo {

// How a settings file's bytes become the text that IniReadInt and IniWriteString work on, and
// back. A file that starts with a UTF-16 byte order mark (what a Windows editor saves as
// "Unicode") is read as UTF-16 of that byte order and written back the same way, mark
// included. Any other file is taken as its bytes: UTF-8, whose BOM the INI code keeps itself.
enum class IniEncoding { Bytes, Utf16Le, Utf16Be };

struct DecodedIniFile {
    IniEncoding encoding = IniEncoding::Bytes;
    std::string text;  // UTF-8 for a UTF-16 file, without its byte order mark
    // Encoding `text` again gives the file's bytes back exactly. Not so for UTF-16 holding an
    // unpaired surrogate or an odd last byte: each stands in `text` as U+FFFD.
    bool lossless = true;
};

DecodedIniFile DecodeIniFile(std::string_view bytes);

// The file's bytes for `text` (UTF-8 for the UTF-16 encodings), with the byte order mark.
std::string EncodeIniFile(IniEncoding encoding, std::string_view text);

}  // namespace rinkabo
