#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_layout.h"
#include "editor/editor_logic.h"
#include "text/text_file.h"

namespace rinkabo {

// A text file that the user drops onto the editor or names on the command line fills the
// text box and is imported, as if pasted there and imported with "<<取込".

// The most of a file that is read: the text box's 30,000 characters take at most 90,000
// bytes (3 per character in UTF-8, and a line break of 1 byte counts 2 characters), and the
// rest tells the lines and characters of a file a little larger than the box. A larger file
// is read only this far and reported by its size.
inline constexpr std::size_t kListFileReadLimit = 256 * 1024;
static_assert(kListFileReadLimit > 3 * kEditorTextLimit + 3, "a full text box must fit");

enum class FileReadStatus { Read, Missing, Folder, Unreadable };

struct FileRead {
    FileReadStatus status = FileReadStatus::Unreadable;
    std::string bytes;       // the start of the file, at most the bytes asked for
    std::uint64_t size = 0;  // the size of the whole file
};

// The platform's files.
class FileSource {
  public:
    virtual ~FileSource() = default;
    // Reads at most `maxBytes` from the start of the file at `path` (a full path).
    virtual FileRead ReadStart(const std::u16string& path, std::size_t maxBytes) = 0;
};

// Every line break as CR LF, the import's delimiter: a lone LF and a lone CR each end a line
// too, so that a file of lines gives one entry per line whatever system wrote it.
std::u16string CrLfLineEnds(const std::u16string& text);

// Lines of a CR LF text: a last line without a break counts, an empty text has none.
std::size_t CountLines(const std::u16string& text);

// What the text box takes of a CR LF text: all of it when it fits within `limit` code units;
// otherwise the lines that fit whole, or, when no whole line fits, as much of the first line
// as fits, never half a surrogate pair nor a CR without its LF.
std::u16string FitToLimit(const std::u16string& text, std::size_t limit);

// Numbers in messages, with thousands separators: 30,000.
std::u16string GroupedNumber(std::uint64_t value);

// The outcome of reading a list file: the text for the text box, and what the user is told.
struct ListFile {
    bool ok = false;        // false: the text box and the list stay as they were
    std::u16string text;    // for the text box, CR LF line ends, within its limit
    std::u16string notice;  // empty when there is nothing to tell
};

ListFile ReadListFile(const std::u16string& path, FileSource& files, Cp932Decoder& cp932);

// Opens the files handed to the editor: the first fills the text box and is imported; the
// user is told about the others, a cut, or a file that cannot be taken.
class ListFileOpener {
  public:
    struct Notice {
        std::u16string text;
        bool warning = false;  // a file was not taken, as opposed to taken in part
    };
    using Tell = std::function<void(const Notice&)>;

    ListFileOpener(FileSource& files, Cp932Decoder& cp932, EditorLogic& editor, Tell tell)
        : files_(files), cp932_(cp932), editor_(editor), tell_(std::move(tell)) {}

    // True when the list was imported from the first of `paths`.
    bool Open(const std::vector<std::u16string>& paths);

  private:
    FileSource& files_;
    Cp932Decoder& cp932_;
    EditorLogic& editor_;
    Tell tell_;
};

}  // namespace rinkabo
