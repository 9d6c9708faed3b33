/*
 * Decides and records whether the program starts at login in two system formats of one shape: a
 * compose function that writes an entry for a path, and a startsProgram test that reads one back.
 * The Windows pair quotes the path and compares paths ignoring ASCII case. The desktop-entry pair
 * escapes the path as an Exec value; when reading, it parses the [Desktop Entry] group and undoes
 * each escaping layer in reverse. LoginStart binds a record and a format to this program's path.
 */
#include "startup/login_start.h"

#include <cstddef>

namespace rinkabo {
namespace {

// Only A–Z fold; every other character, non-ASCII letters included, must match exactly.
char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Windows paths name the same file in any letter case (folded here for ASCII letters).
bool SamePathIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Characters escaped with a backslash inside a quoted Exec argument.
bool QuotedEscape(char16_t c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// The string escapes of a desktop entry value undone (\s \n \t \r \\); any other backslash
// stays as it is.
std::u16string UnescapeString(const std::u16string& value) {
    std::u16string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[i + 1]) {
            case u's':
                text += u' ';
                break;
            case u'n':
                text += u'\n';
                break;
            case u't':
                text += u'\t';
                break;
            case u'r':
                text += u'\r';
                break;
            case u'\\':
                text += u'\\';
                break;
            // An unknown escape keeps its backslash and skips the usual ++i, so \x stays \x.
            default:
                text += value[i];
                continue;  // the next character is read on its own
        }
        ++i;
    }
    return text;
}

// Inverse of UnescapeString for the four escapes it writes; spaces are left bare rather than
// written as \s.
std::u16string EscapeString(const std::u16string& text) {
    std::u16string value;
    for (char16_t c : text) {
        switch (c) {
            case u'\\':
                value += u"\\\\";
                break;
            case u'\n':
                value += u"\\n";
                break;
            case u'\t':
                value += u"\\t";
                break;
            case u'\r':
                value += u"\\r";
                break;
            default:
                value += c;
        }
    }
    return value;
}

std::u16string UndoublePercent(const std::u16string& text) {
    std::u16string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        plain += text[i];
        // A pair %% becomes one %, a lone % stays, and %%% gives %%.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%') ++i;
    }
    return plain;
}

struct EntryKeys {
    std::optional<std::u16string> exec;
    std::optional<std::u16string> hidden;
};

// The Exec and Hidden keys of the [Desktop Entry] group, the first of each; lines may end in
// CR LF.
EntryKeys ReadEntryKeys(const std::u16string& text) {
    EntryKeys keys;
    bool inEntryGroup = false;
    std::size_t start = 0;
    // The <= lets a last line without a newline be read; text ending in a newline yields one final
    // empty line, which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        if (line.empty() || line[0] == u'#') continue;
        if (line[0] == u'[') {
            // Any later group header ends the entry group; only the exact header [Desktop Entry]
            // opens it.
            inEntryGroup = line == u"[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find(u'=');
        if (!inEntryGroup || equals == std::u16string::npos) continue;
        // Blanks around '=' are trimmed, so "Exec = x" reads as key Exec with value x; trailing
        // blanks of the value stay.
        std::size_t keyEnd = equals;
        while (keyEnd > 0 && IsBlank(line[keyEnd - 1])) --keyEnd;
        std::size_t valueStart = equals + 1;
        while (valueStart < line.size() && IsBlank(line[valueStart])) ++valueStart;
        const std::u16string key = line.substr(0, keyEnd);
        std::optional<std::u16string>* slot = key == u"Exec"     ? &keys.exec
                                              : key == u"Hidden" ? &keys.hidden
                                                                 : nullptr;
        // A key seen again keeps its first value.
        if (slot != nullptr && !slot->has_value()) *slot = line.substr(valueStart);
    }
    return keys;
}

}  // namespace

std::u16string RunValueText(const std::u16string& exePath) {
    return u"\"" + exePath + u"\"";
}

bool RunValueStartsProgram(const std::u16string& value, const std::u16string& exePath) {
    std::size_t start = 0;
    while (start < value.size() && IsBlank(value[start])) ++start;
    std::u16string program;
    if (start < value.size() && value[start] == u'"') {
        const std::size_t close = value.find(u'"', start + 1);
        // An opening quote without a closing one starts nothing.
        if (close == std::u16string::npos) return false;
        program = value.substr(start + 1, close - start - 1);
    } else {
        // A bare path ends at the end or at the space before the arguments.
        const std::u16string bare = value.substr(start);
        // The whole rest is tried first, so an unquoted path with spaces and no arguments, such as
        // C:\Program Files\R\r.exe, still matches.
        if (SamePathIgnoringCase(bare, exePath)) return true;
        program = bare.substr(0, bare.find(u' '));
    }
    return !program.empty() && SamePathIgnoringCase(program, exePath);
}

std::u16string AutostartEntryText(const std::u16string& binaryPath) {
    std::u16string argument = u"\"";
    for (char16_t c : binaryPath) {
        if (QuotedEscape(c)) argument += u'\\';
        argument += c;
        if (c == u'%') argument += u'%';
    }
    argument += u'"';
    return u"[Desktop Entry]\n"
           u"Type=Application\n"
           u"Name=Rinkabo\n"
           u"Comment=Started at login by Rinkabo's key settings\n"
           u"Exec=" +
           EscapeString(argument) +
           u"\n"
           u"Icon=io.github.rinkabo.Rinkabo\n"
           u"Terminal=false\n"
           u"X-GNOME-Autostart-enabled=true\n";
}

std::u16string AutostartEntryPath(const std::u16string& xdgConfigHome, const std::u16string& home) {
    const auto absolute = [](const std::u16string& path) {
        return !path.empty() && path[0] == u'/';
    };
    std::u16string config;
    if (absolute(xdgConfigHome)) {
        config = xdgConfigHome;
    } else if (absolute(home)) {
        // A trailing slash on HOME is not doubled: /home/u/ gives /home/u/.config.
        config = home + (home.back() == u'/' ? u"" : u"/") + u".config";
    } else {
        return {};
    }
    if (config.back() != u'/') config += u'/';
    return config + u"autostart/io.github.rinkabo.Rinkabo.desktop";
}

// Undoes AutostartEntryText's layers in reverse. The string escapes go first; then, inside quotes,
// a backslash is dropped only before " ` $ or \, and finally %% is undoubled. Exec="/a\\$b" gives
// back /a$b.
std::u16string ExecProgram(const std::u16string& execValue) {
    const std::u16string command = UnescapeString(execValue);
    std::u16string program;
    if (!command.empty() && command[0] == u'"') {
        std::size_t i = 1;
        for (; i < command.size() && command[i] != u'"'; ++i) {
            if (command[i] == u'\\' && i + 1 < command.size() && QuotedEscape(command[i + 1])) ++i;
            program += command[i];
        }
        if (i == command.size()) return {};  // no closing quote
    } else {
        std::size_t end = 0;
        while (end < command.size() && !IsBlank(command[end])) ++end;
        program = command.substr(0, end);
    }
    return UndoublePercent(program);
}

bool AutostartEntryStartsProgram(const std::u16string& text, const std::u16string& binaryPath) {
    const EntryKeys keys = ReadEntryKeys(text);
    // An entry without Exec, or an empty own path, never counts as this program's.
    if (!keys.exec || binaryPath.empty()) return false;
    // Only the exact value true hides the entry.
    if (keys.hidden && *keys.hidden == u"true") return false;
    // Paths compare exactly here, letter case included.
    return ExecProgram(*keys.exec) == binaryPath;
}

bool LoginStart::IsOn() {
    // With no own path the record is not read at all.
    if (programPath_.empty()) return false;
    const std::optional<std::u16string> entry = record_.Read();
    return entry && format_.startsProgram(*entry, programPath_);
}

bool LoginStart::Apply(bool on) {
    // When nothing needs to change, Apply succeeds without touching the record. This is also why
    // unticking leaves another copy's entry alone: IsOn is already false then.
    if (on == IsOn()) return true;
    // A program that cannot tell its own path has nothing to write.
    if (on) return !programPath_.empty() && record_.Write(format_.compose(programPath_));
    // Reached only when IsOn was true, so the entry removed is this program's.
    return record_.Remove();
}

std::u16string LoginStartNotChangedMessage(const std::u16string& where) {
    return u"ログイン時の起動を設定できませんでした。\n\n" + where;
}

}  // namespace rinkabo
