// The steps kept out of clipboard histories, and the list kept across a restart.
#include <aclapi.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "check.h"
#include "clipboard.h"
#include "history_client.h"
#include "input.h"
#include "notepad.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

const wchar_t* const kHistoryFormats[] = {L"ExcludeClipboardContentFromMonitorProcessing",
                                          L"CanIncludeInClipboardHistory",
                                          L"CanUploadToCloudClipboard"};

// Each of the three formats on the clipboard now: absent, or its DWORD value.
std::vector<std::optional<DWORD>> HistoryFormatsNow() {
    Require(WaitUntil([] { return OpenClipboard(nullptr) != FALSE; }, 1000),
            "cannot open the clipboard");
    std::vector<std::optional<DWORD>> values;
    for (const wchar_t* name : kHistoryFormats) {
        const UINT format = RegisterClipboardFormatW(name);
        HANDLE data = IsClipboardFormatAvailable(format) ? GetClipboardData(format) : nullptr;
        const void* bytes = data != nullptr ? GlobalLock(data) : nullptr;
        if (bytes == nullptr) {
            values.emplace_back();
            continue;
        }
        DWORD value = 0xFFFFFFFF;
        if (GlobalSize(data) >= sizeof value) std::memcpy(&value, bytes, sizeof value);
        GlobalUnlock(data);
        values.emplace_back(value);
    }
    CloseClipboard();
    return values;
}

// Imports three lines with a history client listening, steps forward with the keys, pastes into
// notepad and steps back; returns what the history client saw.
std::vector<std::wstring> StepAndPasteUnderAHistory(const ScenarioContext& context,
                                                    int keep_out_of_history) {
    HistoryClient history;
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings;
    settings.forward = {kCtrl | kShift, VK_F8};
    settings.backward = {kCtrl | kShift, VK_F6};
    settings.paste = {0, VK_F9};
    settings.keep_out_of_history = keep_out_of_history;
    app.WriteSettings(settings);
    app.Start();
    app.Import(Lines({L"一行目", L"二行目", L"三行目"}));
    WaitForClipboard(L"一行目", "after the import");
    PressEscIn(app, app.text_box());
    SettleAfterFocusChange();

    MarkClipboard();
    Press(settings.forward);
    WaitForClipboard(L"二行目", "the forward step");
    const std::vector<std::optional<DWORD>> formats = HistoryFormatsNow();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::string name = Utf8(kHistoryFormats[i]);
        if (keep_out_of_history != 0) {
            Require(formats[i].has_value(), name + " is not on the clipboard after a step");
            // The exclusion's data is not looked at; the other two must say no.
            Require(i == 0 || *formats[i] == 0, name + " is not the DWORD 0");
        } else {
            Require(!formats[i].has_value(), name + " is on the clipboard with the setting off");
        }
    }

    // The paste offers the entry with its text promised; the target still gets it.
    Notepad notepad;
    notepad.Focus();
    Press(settings.paste);
    notepad.WaitForText(L"二行目", "notepad after the paste");
    RequireSelection(app, 2, "after the paste");
    WaitForClipboard(L"三行目", "after the paste");
    Press(settings.backward);
    WaitForClipboard(L"二行目", "the backward step");
    Sleep(300);  // the client reads each change a moment after it
    return history.Lines();
}

bool Recorded(const std::vector<std::wstring>& lines, const std::wstring& text) {
    return std::find(lines.begin(), lines.end(), L"T:" + text) != lines.end();
}

std::string Joined(const std::vector<std::wstring>& lines) {
    std::wstring all;
    for (const std::wstring& line : lines) all += L"[" + line + L"] ";
    return Utf8(all);
}

std::string ReadBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok =
        file != INVALID_HANDLE_VALUE &&
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    Require(ok, "cannot write " + Utf8(path));
}

std::wstring ListPath(const RinkaboApp& app) {
    return app.folder() + L"\\rinkabo.list";
}

void ExitThroughMenu(RinkaboApp& app) {
    app.ChooseTrayMenuItem(ids::kMenuExit);
    Require(app.process().WaitForExit(2000), "the process was still running 2 s after \"終了\"");
}

void EndSession(RinkaboApp& app) {
    Require(PostMessageW(app.tray_window(), WM_ENDSESSION, TRUE, 0) != FALSE,
            "cannot post WM_ENDSESSION");
    Require(app.process().WaitForExit(2000),
            "the process was still running 2 s after WM_ENDSESSION");
}

void ExitThroughClose(RinkaboApp& app) {
    Require(PostMessageW(app.tray_window(), WM_CLOSE, 0, 0) != FALSE, "cannot post WM_CLOSE");
    Require(app.process().WaitForExit(2000), "the process was still running 2 s after WM_CLOSE");
}

// After a start: the text box, the list, the selection and the clipboard as they were left.
void RequireRestored(const RinkaboApp& app, const std::wstring& text,
                     const std::vector<std::wstring>& items, int selection,
                     const std::string& what) {
    WaitForClipboard(items[static_cast<std::size_t>(selection)], what);
    RequireText(TextOf(app.text_box()), text, what + ": the text box");
    RequireListItems(app, items, what);
    RequireSelection(app, selection, what);
    Require(!app.EditorVisible(), what + ": the editor showed up at the start");
}

// Any file beside the list whose name starts as the temporary files' names do.
bool TemporaryFileLeft(const RinkaboApp& app) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((ListPath(app) + L".*tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

// "クリア", answered "はい".
void ClearTextBox(const RinkaboApp& app) {
    PostClickButton(app.EditorControl(ids::kClear));
    HWND box = WaitForTopLevel(app.pid(), ids::kDialogClass, ids::kMessageBoxCaption, true, 2000);
    Require(box != nullptr, "\"クリア\" asked nothing");
    PostClickButton(ControlOf(box, IDYES));
    Require(WaitUntil([&] { return !IsWindow(box) && TextOf(app.text_box()).empty(); }, 2000),
            "\"はい\" did not empty the text box");
}

// The one message box the program shows now: its text, after it has been closed.
// Starts the program with "リストを保存" ticked.
void StartKeepingTheList(RinkaboApp& app) {
    Settings settings;
    settings.keep_list = 1;
    app.WriteSettings(settings);
    app.Start();
}

// Starts the program keeping its list, imports `lines` and waits until the list is on disk.
void StartKeeping(RinkaboApp& app, const std::vector<std::wstring>& lines) {
    StartKeepingTheList(app);
    app.Import(Lines(lines));
    WaitForClipboard(lines.front(), "after the import");
    Require(WaitUntil([&] { return FileExists(ListPath(app)); }, 2000), "the list was not kept");
}

std::wstring TakeMessage(const RinkaboApp& app, const std::string& what) {
    HWND box = WaitForTopLevel(app.pid(), ids::kDialogClass, ids::kMessageBoxCaption, true, 2000);
    Require(box != nullptr, what + " gave no message");
    const std::wstring message = TextOf(ControlOf(box, 0xFFFF));
    ClickButton(ControlOf(box, IDOK));
    Require(WaitUntil([&] { return !IsWindow(box); }, 2000), "the message did not close");
    return message;
}

}  // namespace

void KeepOutOfHistoryOnSkipsAHistoryClient(const ScenarioContext& context) {
    const std::vector<std::wstring> seen = StepAndPasteUnderAHistory(context, 1);
    // The driver's own markers (MarkClipboard) are recorded; every change of the program's
    // carries all three formats.
    int skipped = 0;
    for (const std::wstring& line : seen) {
        if (line.rfind(L"T:", 0) == 0) {
            for (const wchar_t* text : {L"一行目", L"二行目", L"三行目"}) {
                Require(!Recorded({line}, text),
                        "the history client recorded " + Utf8(text) + ": " + Joined(seen));
            }
            continue;
        }
        Require(line == L"X:111",
                "the history client saw a change without all three formats: " + Joined(seen));
        ++skipped;
    }
    Require(skipped >= 4,
            "the history client saw too few of the program's changes: " + Joined(seen));
}

void KeepOutOfHistoryOffLetsAHistoryClientRecord(const ScenarioContext& context) {
    const std::vector<std::wstring> seen = StepAndPasteUnderAHistory(context, 0);
    for (const wchar_t* text : {L"一行目", L"二行目", L"三行目"}) {
        Require(Recorded(seen, text),
                "the history client did not record " + Utf8(text) + ": " + Joined(seen));
    }
    // The paste's offer keeps itself out of monitors as it always did, and asks nothing more.
    for (const std::wstring& line : seen) {
        Require(line.rfind(L"T:", 0) == 0 || line == L"X:100",
                "the history client saw " + Joined(seen));
    }
}

void KeepListSurvivesARestart(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings;
    settings.forward = {kCtrl | kShift, VK_F8};
    settings.keep_list = 1;
    app.WriteSettings(settings);
    app.Start();
    const std::wstring text = Lines({L"一行目", L"", L"二行目", L"三行目", L"四行目"});
    const std::vector<std::wstring> items = {L"一行目", L"二行目", L"三行目", L"四行目"};
    app.Import(text);
    WaitForClipboard(L"一行目", "after the import");
    app.ClickEditorButton(ids::kStepForward);
    WaitForClipboard(L"二行目", "after \"↓\"");
    PressEscIn(app, app.text_box());
    SettleAfterFocusChange();
    Press(settings.forward);
    WaitForClipboard(L"三行目", "after the forward combination");
    ExitThroughMenu(app);

    WriteClipboardText(L"something else");
    app.Start();
    RequireRestored(app, text, items, 2, "the start after \"終了\"");

    // Once more, stepping back and leaving through WM_CLOSE, as an end task does.
    app.ClickEditorButton(ids::kStepBack);
    WaitForClipboard(L"二行目", "after \"↑\"");
    ExitThroughClose(app);
    WriteClipboardText(L"something else");
    app.Start();
    RequireRestored(app, text, items, 1, "the start after WM_CLOSE");
    Require(!TemporaryFileLeft(app), "a temporary file was left behind");
}

void KeepListDamagedFileGivesAMessage(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings;
    settings.keep_list = 1;
    app.WriteSettings(settings);
    // A file cut short, as a failed copy or disk might leave it.
    const std::string damaged = "RinkaboList 1\nposition 1\nlength 40\n\nsecret line\r\nand";
    WriteBytes(ListPath(app), damaged);
    MarkClipboard();
    app.Start();
    HWND box = WaitForTopLevel(app.pid(), ids::kDialogClass, ids::kMessageBoxCaption, true, 2000);
    Require(box != nullptr, "a damaged rinkabo.list gave no message");
    const std::wstring message = TextOf(ControlOf(box, 0xFFFF));
    Require(message.find(L"壊れている") != std::wstring::npos &&
                message.find(ListPath(app)) != std::wstring::npos,
            "the message does not say that the file is damaged, naming it: " + Utf8(message));
    ClickButton(ControlOf(box, IDOK));
    Require(WaitUntil([&] { return !IsWindow(box); }, 2000), "the message did not close");
    Require(ListItems(app.list_box()).empty(), "the list is not empty after a damaged file");
    RequireText(TextOf(app.text_box()), L"", "the text box after a damaged file");
    Require(ClipboardStillMarked(), "the clipboard changed although nothing was restored");
    Require(!FileExists(ListPath(app)), "the damaged file was left in place");
    Require(ReadBytes(ListPath(app) + L".damaged") == damaged,
            "the damaged file was not kept as rinkabo.list.damaged");

    // The program goes on as usual and keeps the next list.
    app.Import(Lines({L"x", L"y"}));
    WaitForClipboard(L"x", "after the import");
    Require(WaitUntil([&] { return FileExists(ListPath(app)); }, 1000),
            "the import after a damaged file was not kept");
}

void KeepListOffWritesNothing(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings;
    settings.keep_list = 0;
    app.WriteSettings(settings);
    app.Start();
    app.Import(Lines({L"a", L"b"}));
    WaitForClipboard(L"a", "after the import");
    app.ClickEditorButton(ids::kStepForward);
    WaitForClipboard(L"b", "after \"↓\"");
    ExitThroughMenu(app);
    Require(!FileExists(ListPath(app)), "KeepList 0 wrote " + Utf8(ListPath(app)));
    Require(!TemporaryFileLeft(app), "KeepList 0 left a temporary file");
    app.Start();
    Require(ListItems(app.list_box()).empty(), "the list came back with KeepList 0");
}

// The list kept at exit and at the session's end is the one last imported: クリア empties only
// the text box, and text typed into it afterwards was never imported.
void KeepListExitAfterClearKeepsTheImportedList(const ScenarioContext& context) {
    const struct {
        const char* how;
        void (*leave)(RinkaboApp&);
    } exits[] = {{"\"終了\"", ExitThroughMenu}, {"WM_ENDSESSION", EndSession}};
    const std::wstring text = Lines({L"one", L"two", L"three", L"four"});
    const std::vector<std::wstring> items = {L"one", L"two", L"three", L"four"};
    for (const auto& exit : exits) {
        RinkaboApp app(context.rinkabo_exe, context.name);
        StartKeepingTheList(app);
        app.Import(text);
        WaitForClipboard(L"one", "after the import");
        app.ClickEditorButton(ids::kStepForward);
        app.ClickEditorButton(ids::kStepForward);
        WaitForClipboard(L"three", "after \"↓\" twice");
        ClearTextBox(app);
        SetWindowTextW(app.text_box(), L"typed, never imported");
        exit.leave(app);
        Require(ReadBytes(ListPath(app)).find("typed") == std::string::npos,
                std::string("text that was never imported was kept at ") + exit.how);

        WriteClipboardText(L"something else");
        app.Start();
        RequireRestored(app, text, items, 2, std::string("the start after クリア and ") + exit.how);
        ExitThroughMenu(app);
    }
}

// A list that another program holds open cannot be read: it is said so, not called damaged,
// and the file stays as it was, also through an exit with nothing imported. What writes cut
// short left beside it is deleted at the start; other files are not.
void KeepListHeldFileStaysAndLeftoversGo(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    Settings settings;
    settings.keep_list = 1;
    app.WriteSettings(settings);
    const std::wstring folder = app.folder() + L"\\";
    const std::wstring leftovers[] = {folder + L"rinkabo.list.tmp",
                                      folder + L"rinkabo.list.00000001.0123456789abcdef.tmp"};
    for (const std::wstring& path : leftovers) WriteBytes(path, "half a list");
    WriteBytes(folder + L"notes.tmp", "someone else's");
    const std::string kept = "RinkaboList 1\nposition 0\nlength 1\n\na\ncrc32 00000000\n";
    WriteBytes(ListPath(app), kept);
    HANDLE held = CreateFileW(ListPath(app).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    Require(held != INVALID_HANDLE_VALUE, "cannot hold rinkabo.list open");
    MarkClipboard();
    app.Start();
    const std::wstring message = TakeMessage(app, "a rinkabo.list held open");
    CloseHandle(held);
    Require(
        message.find(L"読み込めませんでした") != std::wstring::npos &&
            message.find(ListPath(app)) != std::wstring::npos &&
            message.find(L"壊れて") == std::wstring::npos,
        "the message does not say that the file could not be read, naming it: " + Utf8(message));
    Require(ListItems(app.list_box()).empty(), "the list is not empty");
    Require(ClipboardStillMarked(), "the clipboard changed although nothing was restored");
    Require(!FileExists(ListPath(app) + L".damaged"), "the file was moved aside as damaged");
    for (const std::wstring& path : leftovers) {
        Require(!FileExists(path), "the leftover " + Utf8(path) + " is still there");
    }
    Require(FileExists(folder + L"notes.tmp"), "a file not of the program's was deleted");
    ExitThroughMenu(app);
    Require(ReadBytes(ListPath(app)) == kept, "the exit changed the file it could not read");
}

// rinkabo.list may hold private lines: its DACL gives the user running the program full access
// and no other user or group (Everyone, Users, Authenticated Users) any. Wine 8 keeps no security
// descriptor on its files: it turns the DACL into the Unix mode (0750 in place of 0644) and
// reports one made from that mode, SYSTEM and the owner with full access and Everyone with read
// access when others may read. So SYSTEM is let pass, and whether the DACL is protected from
// inheritance and has one entry cannot be seen here.
void KeepListIsPrivateToTheUser(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    StartKeeping(app, {L"private", L"lines"});
    ExitThroughMenu(app);

    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD needed = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &needed);
    std::vector<BYTE> tokenUser(needed);
    const bool userRead =
        GetTokenInformation(token, TokenUser, tokenUser.data(), needed, &needed) != FALSE;
    CloseHandle(token);
    Require(userRead, "cannot read the driver's user");
    PSID user = reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID system = nullptr;
    AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system);

    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring path = ListPath(app);
    const DWORD status =
        GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &descriptor);
    Require(status == ERROR_SUCCESS && dacl != nullptr,
            "cannot read the DACL of rinkabo.list: " + std::to_string(status));
    ACL_SIZE_INFORMATION size{};
    GetAclInformation(dacl, &size, sizeof size, AclSizeInformation);
    bool userHasAll = false;
    std::string others;
    for (DWORD i = 0; i < size.AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) continue;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if (EqualSid(sid, user)) {
            userHasAll = userHasAll || (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
        } else if (!EqualSid(sid, system)) {
            others += " entry " + std::to_string(i) + " mask " + std::to_string(allowed->Mask);
        }
    }
    FreeSid(system);
    LocalFree(descriptor);
    Require(userHasAll, "the user has not full access to rinkabo.list");
    Require(others.empty(), "rinkabo.list lets others in:" + others);
}

// Every character of the text box reaches the entries, the clipboard and rinkabo.list as it was:
// a no-break space, the line and paragraph separators, a zero-width space, a zero-width no-break
// space (byte order mark) and a lone CR, each in an entry of its own.
void EditorKeepsEveryCharacterOfItsText(const ScenarioContext& context) {
    const std::vector<std::wstring> items = {L"nbsp a\u00a0b", L"ls a\u2028b",  L"ps a\u2029b",
                                             L"zwsp a\u200bb", L"bom a\ufeffb", L"cr a\rb"};
    const std::wstring text = Lines(items);
    RinkaboApp app(context.rinkabo_exe, context.name);
    StartKeepingTheList(app);
    app.Import(text);
    RequireListItems(app, items, "after the import");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) app.ClickEditorButton(ids::kStepForward);
        WaitForClipboard(items[i], "entry " + std::to_string(i));
    }
    ExitThroughMenu(app);
    const std::string utf8 = Utf8(text);
    Require(ReadBytes(ListPath(app)).find("\n\n" + utf8 + "\n") != std::string::npos,
            "rinkabo.list does not hold the text as it was");
    app.Start();
    RequireRestored(app, text, items, 5, "the start after \"終了\"");
}

// Unticking "リストを保存" deletes the list and what an interrupted write left beside it.
void KeepListUntickDeletesTheListAndLeftovers(const ScenarioContext& context) {
    RinkaboApp app(context.rinkabo_exe, context.name);
    StartKeeping(app, {L"a", L"b"});
    const std::wstring leftover = ListPath(app) + L".0000abcd.00000000000000ff.tmp";
    WriteBytes(leftover, "half a list");

    HWND dialog = app.OpenSettingsDialog();
    ClickButton(ControlOf(dialog, ids::kKeepListBox));
    ClickButton(ControlOf(dialog, ids::kOkButton));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 2000), "OK did not close the dialog");
    Require(WaitUntil([&] { return !FileExists(ListPath(app)); }, 2000),
            "unticking did not delete rinkabo.list");
    Require(!FileExists(leftover), "unticking left the temporary file");
}

}  // namespace e2e
