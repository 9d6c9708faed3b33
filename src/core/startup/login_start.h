#pragma once

#include <optional>
#include <string>
#include <utility>

namespace rinkabo {

// The system's own record that starts this program at login: one entry of a fixed name (a value
// under the Run key, a file in the autostart folder). The platforms only read and write it.
class LoginStartRecord {
  public:
    virtual ~LoginStartRecord() = default;
    // The entry's text; none when there is no entry (or it cannot be read).
    virtual std::optional<std::u16string> Read() = 0;
    // Replaces the entry with `text`, creating it (and its folder) when missing.
    virtual bool Write(const std::u16string& text) = 0;
    virtual bool Remove() = 0;
    // Where the entry lives, for the user when a change fails.
    virtual std::u16string Where() const = 0;
};

// How one system spells the entry for a program, and whether an entry starts this program.
struct LoginStartFormat {
    std::u16string (*compose)(const std::u16string& programPath);
    bool (*startsProgram)(const std::u16string& text, const std::u16string& programPath);
};

// Windows: the Run value is the program's full path in double quotes; a value starts this
// program when its first (quoted or bare) word is the path, in any letter case.
std::u16string RunValueText(const std::u16string& exePath);
bool RunValueStartsProgram(const std::u16string& value, const std::u16string& exePath);
inline constexpr LoginStartFormat kRunValueFormat = {RunValueText, RunValueStartsProgram};

// Linux: an XDG autostart desktop entry whose Exec is the binary's path, always quoted, with the
// desktop entry rules applied (`"`, `` ` ``, `$` and `\` escaped inside the quotes, `%` doubled,
// then the string escapes of the value). An entry starts this program when its [Desktop Entry]
// group's Exec runs this path and it is not Hidden=true.
std::u16string AutostartEntryText(const std::u16string& binaryPath);
bool AutostartEntryStartsProgram(const std::u16string& text, const std::u16string& binaryPath);
inline constexpr LoginStartFormat kAutostartEntryFormat = {AutostartEntryText,
                                                           AutostartEntryStartsProgram};

// Where the autostart entry lives: autostart/io.github.rinkabo.Rinkabo.desktop in
// $XDG_CONFIG_HOME when that is an absolute path, else in ~/.config; empty when neither gives an
// absolute path.
std::u16string AutostartEntryPath(const std::u16string& xdgConfigHome, const std::u16string& home);

// The program named by an Exec value as the desktop entry rules read it: the string escapes
// undone, then the first argument unquoted and `%%` made `%`. Empty for a malformed value.
std::u16string ExecProgram(const std::u16string& execValue);

// The check box "ログイン時に起動": on when the record starts this program; OK makes the record
// say what the box says. Ticking writes this program's entry (over one for another copy);
// unticking removes the entry only when it is this program's, since an entry for another copy
// is not ours to delete.
class LoginStart {
  public:
    LoginStart(LoginStartRecord& record, LoginStartFormat format, std::u16string programPath)
        : record_(record), format_(format), programPath_(std::move(programPath)) {}

    bool IsOn();
    // True when the record now says `on` (nothing to change counts); false when a write or a
    // removal failed.
    bool Apply(bool on);
    std::u16string Where() const { return record_.Where(); }

  private:
    LoginStartRecord& record_;
    LoginStartFormat format_;
    std::u16string programPath_;
};

// What the user is told when the record could not be changed at `where`.
std::u16string LoginStartNotChangedMessage(const std::u16string& where);

}  // namespace rinkabo
