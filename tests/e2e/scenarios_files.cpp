// Lists from files: a text file named on the command line, handed by a second start to the
// running copy, or dropped onto the editor fills the text box and is imported; a file that is
// too large fills what fits and says so; a file that cannot be taken is named in a message and
// changes nothing.
#include <string>
#include <vector>

#include "check.h"
#include "clipboard.h"
#include "file_drop.h"
#include "process.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

constexpr DWORD kSecondCopyTimeoutMs = 5000;
constexpr wchar_t kUnchanged[] = L"\n\nリストと編集欄はそのままです。";
constexpr wchar_t kTooLarge[] = L"ファイルが大きすぎるため、編集欄に入る分だけを取り込みました。";

// Creates or truncates the file (CREATE_ALWAYS) with no sharing, and closes the handle before
// checking the write, so a failed write does not leave the file open.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    Require(file != INVALID_HANDLE_VALUE, "cannot create " + Utf8(path));
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    Require(ok && written == bytes.size(), "cannot write " + Utf8(path));
}

// Uses two calls: the first, with no buffer, returns the byte count, and the second fills a string
// of exactly that size. An empty text gives a count of 0 and so an empty string.
std::string Utf8Bytes(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

std::string Utf16LeBytes(const std::wstring& text) {
    // Starts with the FF FE byte-order mark, then writes each UTF-16 unit low byte first, so L"A"
    // becomes FF FE 41 00. A character outside the BMP, such as 𠮷, is written as its two surrogate
    // units.
    std::string bytes = "\xFF\xFE";
    for (const wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    return bytes;
}

// The editor is up with the file's lines in its text box and in the list, the first copied.
void RequireImported(const RinkaboApp& app, const std::wstring& text,
                     const std::vector<std::wstring>& entries, const std::string& what) {
    // Import runs in the program, not in this driver, so the list count is polled until it matches
    // before the items are compared one by one.
    Require(WaitUntil([&] { return app.EditorVisible(); }, 3000), what + ": the editor is hidden");
    Require(WaitUntil([&] { return ListCount(app.list_box()) == static_cast<int>(entries.size()); },
                      3000),
            what + ": the list was not filled from the file");
    RequireListItems(app, entries, what);
    RequireSelection(app, 0, what);
    RequireText(TextOf(app.text_box()), text, what + ": the text box");
    // A successful import selects entry 0 and copies it, so the clipboard must end up holding the
    // first entry.
    WaitForClipboard(entries.front(), what + ": the first entry on the clipboard");
}

// The program's message box: its text, after which it is answered with OK.
std::wstring TakeMessage(const RinkaboApp& app, const std::string& what) {
    HWND box = WaitForTopLevel(app.pid(), ids::kDialogClass, ids::kMessageBoxCaption, true, 3000);
    Require(box != nullptr, what + ": no message was shown");
    // The text is read before OK is clicked, because the control is gone once the box closes.
    const std::wstring text = TextOf(ControlOf(box, 0xFFFF));
    ClickButton(ControlOf(box, IDOK));
    Require(WaitUntil([&] { return !IsWindow(box); }, 2000), what + ": the message stayed open");
    return text;
}

void StartAgainWith(const RinkaboApp& app, const std::wstring& arguments,
                    const std::wstring& work_dir, const std::string& what) {
    // The second copy must end by itself within kSecondCopyTimeoutMs after handing over, and the
    // first copy must still be running. This is how the tests know that the running copy, not the
    // new one, did the work.
    ChildProcess second = ChildProcess::Launch(app.exe_path(), arguments, work_dir);
    Require(second.WaitForExit(kSecondCopyTimeoutMs),
            what + ": the second copy was still running after 5 s");
    Require(app.process().Running(), what + ": the first copy ended");
}

}  // namespace

void FilesInEachEncodingOpenFromTheCommandLine(const ScenarioContext& context) {
    struct Case {
        const wchar_t* name;
        std::string bytes;
        std::wstring text;  // in the text box
        std::vector<std::wstring> entries;
    };
    const std::vector<Case> cases = {
        {L"utf8",
         Utf8Bytes(L"first\nカナ漢字\n\n\tthird\n"),
         L"first\r\nカナ漢字\r\n\r\n\tthird\r\n",
         {L"first", L"カナ漢字", L"\tthird"}},
        {L"utf8-bom",
         "\xEF\xBB\xBF" + Utf8Bytes(L"ひらがな\r\n漢字\r\n"),
         L"ひらがな\r\n漢字\r\n",
         {L"ひらがな", L"漢字"}},
        {L"utf16le",
         Utf16LeBytes(L"ＵＴＦ１６\r𠮷野家\rlast"),
         L"ＵＴＦ１６\r\n𠮷野家\r\nlast",
         {L"ＵＴＦ１６", L"𠮷野家", L"last"}},
        // Shift_JIS as Windows writes it (CP932): カナ漢字, 東京～①, half-width ｱｲｳ.
        {L"sjis",
         "\x83\x4A\x83\x69\x8A\xBF\x8E\x9A\r\n\x93\x8C\x8B\x9E\x81\x60\x87\x40\r\n\xB1\xB2\xB3",
         L"カナ漢字\r\n東京\xFF5E①\r\nｱｲｳ",
         {L"カナ漢字", L"東京\xFF5E①", L"ｱｲｳ"}},
    };
    for (const Case& c : cases) {
        const std::string what = Utf8(c.name);
        // Each case runs in its own folder, so one case's copy and list.txt cannot affect the
        // next.
        RinkaboApp app(context.rinkabo_exe, context.name + L"-" + c.name);
        WriteBytes(app.folder() + L"\\list.txt", c.bytes);
        app.Start(L"list.txt");  // relative to the folder it starts in
        RequireImported(app, c.text, c.entries, what);
    }
}

void FilesSecondStartHandsItsFileToTheRunningCopy(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    // The editor is hidden first, so its being visible and in front later can only come from the
    // hand-over.
    app.Import(Lines({L"old one", L"old two"}));
    PressEscIn(app, app.text_box());
    Require(WaitUntil([&] { return !app.EditorVisible(); }, 2000), "Esc did not hide the editor");

    // Started from another folder with a relative name: the file there counts, not one of
    // the same name in the running copy's folder.
    const std::wstring docs = app.folder() + L"\\docs";
    Require(CreateDirectoryW(docs.c_str(), nullptr) != FALSE, "cannot make the docs folder");
    WriteBytes(docs + L"\\新しい リスト.txt", Utf8Bytes(L"new one\nnew two\nnew three\n"));
    // This file in the running copy's folder has the same name but different content. If the name
    // were resolved against the wrong folder, the list would hold "wrong folder" and the check
    // below would fail.
    WriteBytes(app.folder() + L"\\新しい リスト.txt", Utf8Bytes(L"wrong folder\n"));
    StartAgainWith(app, L"\"新しい リスト.txt\"", docs, "second start with a file");
    RequireImported(app, L"new one\r\nnew two\r\nnew three\r\n",
                    {L"new one", L"new two", L"new three"}, "handed over");
    Require(WaitUntil([&] { return GetForegroundWindow() == app.editor(); }, 2000),
            "the editor is not in front after the hand-over");
}

void FilesDroppedOntoTheEditor(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.OpenEditorFromTray();
    const std::wstring first = app.folder() + L"\\dropped.txt";
    const std::wstring second = app.folder() + L"\\other.txt";
    // The first drop is UTF-16 LE with CR LF line ends, so the text box shows the file's text
    // unchanged.
    WriteBytes(first, Utf16LeBytes(L"drop 1\r\ndrop 2"));
    WriteBytes(second, Utf8Bytes(L"other\n"));
    DropFiles(app.editor(), {first}, 300, 20);
    RequireImported(app, L"drop 1\r\ndrop 2", {L"drop 1", L"drop 2"}, "one file dropped");

    // Two at once: the first is taken, and the user is told that the other was not.
    WriteBytes(first, Utf8Bytes(L"again 1\nagain 2\nagain 3"));
    DropFiles(app.editor(), {first, second}, 20, 20);
    RequireText(TakeMessage(app, "two files dropped"),
                L"ファイルが 2 個渡されたため、最初のファイルだけを読み込みます。\n\n" + first,
                "two files dropped");
    RequireImported(app, L"again 1\r\nagain 2\r\nagain 3", {L"again 1", L"again 2", L"again 3"},
                    "two files dropped");
}

void FilesTooLargeFillWhatFitsAndSaySo(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    // 8,000 lines of 5 characters: 7 in the text box each, so 4,285 fit in 30,000.
    std::string bytes;
    for (int i = 1; i <= 8000; ++i) {
        char line[8];
        // Each line is 6 bytes, such as "L0001\n", which fits the 8-byte buffer with its
        // terminator. In the text box it becomes "L0001\r\n", 7 characters, so the whole file is
        // 8,000 × 7 = 56,000. 4,285 × 7 = 29,995, and one more line would make 30,002.
        wsprintfA(line, "L%04d\n", i);
        bytes += line;
    }
    WriteBytes(app.folder() + L"\\big.txt", bytes);
    app.Start(L"big.txt");
    RequireText(TakeMessage(app, "a file larger than the text box"),
                std::wstring(kTooLarge) + L"\n\n" + app.folder() +
                    L"\\big.txt\n\n取り込んだ分: 4,285 行（29,995 文字）\n"
                    L"ファイル全体: 8,000 行（56,000 文字）",
                "a file larger than the text box");
    Require(WaitUntil([&] { return ListCount(app.list_box()) == 4285; }, 5000),
            "the list does not hold the 4,285 lines that fit");
    // Index 4284 is the 4,285th entry, whose line number is 4285.
    RequireText(ListItem(app.list_box(), 4284), L"L4285", "the last entry taken");
    const std::wstring text = TextOf(app.text_box());
    RequireInt(static_cast<long long>(text.size()), 29995, "characters in the text box");
    // The last 7 characters are one whole line with its CR LF, so the cut fell between lines.
    RequireText(text.substr(text.size() - 7), L"L4285\r\n", "the end of the text box");

    // A 2 GB file (sparse: text at its start, then nothing written) is read only at its start.
    const std::wstring huge = app.folder() + L"\\huge.txt";
    std::string start;
    while (start.size() < 300000) start += "x\r\n";
    WriteBytes(huge, start);
    HANDLE file = CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    Require(file != INVALID_HANDLE_VALUE, "cannot open huge.txt");
    LARGE_INTEGER size{};
    size.QuadPart = 2147483648LL;
    // Moving the file pointer to 2,147,483,648 and setting the end there grows the file to that
    // size. If the seek fails, the && skips SetEndOfFile.
    const BOOL grown = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    Require(grown, "cannot make huge.txt 2 GB large");
    // The clock starts before the second start, so the 5 s limit covers the hand-over, the read
    // and the message appearing.
    const ULONGLONG before = GetTickCount64();
    StartAgainWith(app, L"huge.txt", app.folder(), "a 2 GB file");
    RequireText(TakeMessage(app, "a 2 GB file"),
                std::wstring(kTooLarge) + L"\n\n" + huge +
                    L"\n\n取り込んだ分: 10,000 行（30,000 文字）\n"
                    L"ファイル全体: 2,147,483,648 バイト",
                "a 2 GB file");
    Require(GetTickCount64() - before < 5000, "the 2 GB file took more than 5 s");
    Require(WaitUntil([&] { return ListCount(app.list_box()) == 10000; }, 5000),
            "the list does not hold the 10,000 lines of the 2 GB file that fit");
}

void FilesThatCannotBeTakenLeaveListAndText(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    app.Import(Lines({L"keep", L"me"}));
    // The length 10 is given explicitly because the bytes contain zeros, which would otherwise end
    // the string early.
    WriteBytes(app.folder() + L"\\data.bin", std::string("MZ\x90\0\x03\0\0\0\x04\0", 10));
    Require(CreateDirectoryW((app.folder() + L"\\a folder").c_str(), nullptr) != FALSE,
            "cannot make a folder");
    struct Case {
        const wchar_t* argument;
        const wchar_t* name;
        const wchar_t* heading;
    };
    const Case cases[] = {
        {L"missing.txt", L"missing.txt", L"ファイルが見つかりません。"},
        {L"data.bin", L"data.bin", L"テキストファイルではないため、読み込めませんでした。"},
        {L"\"a folder\"", L"a folder",
         L"フォルダーは読み込めません。テキストファイルを指定してください。"},
    };
    for (const Case& c : cases) {
        const std::string what = Utf8(c.name);
        // The clipboard is marked again for each case, so every failed start is checked for
        // leaving the clipboard unchanged.
        MarkClipboard();
        StartAgainWith(app, c.argument, app.folder(), what);
        RequireText(TakeMessage(app, what),
                    std::wstring(c.heading) + L"\n\n" + app.folder() + L"\\" + c.name + kUnchanged,
                    what);
        RequireListItems(app, {L"keep", L"me"}, what + ": the list after the message");
        // The earlier import's selection, entry 0, must survive the failed start.
        RequireSelection(app, 0, what);
        RequireText(TextOf(app.text_box()), L"keep\r\nme", what + ": the text box");
        Require(ClipboardStillMarked(), what + ": the clipboard was written");
    }
}

}  // namespace e2e
