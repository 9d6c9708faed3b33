#include "action_client.h"

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

#include "app_folder.h"
#include "instance_lock.h"
#include "settings/settings_file.h"
#include "text/utf.h"
#include "tray/command_line.h"
#include "wide_text.h"

#ifndef RINKABO_VERSION
#define RINKABO_VERSION "unknown"
#endif

namespace {

// How long the client looks for the window of a copy that holds the lock but is still starting.
constexpr DWORD kStartingCopyTimeoutMs = 3000;

// Writes UTF-8 `text` to the standard handle `which`: the file or pipe it was given, else the
// console of the parent process (a GUI program has none of its own); nowhere when neither.
void Write(DWORD which, const std::string& text) {
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
        if (!attached) return;
        handle = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return;
    }
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = Wide(rinkabo::FromUtf8(text));
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

void WriteError(const std::string& text) {
    Write(STD_ERROR_HANDLE, "rinkabo: " + text + "\n");
}

std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(rinkabo::ToUtf8(Utf16(wide[i])));
    LocalFree(wide);
    return arguments;
}

int HandAction(const wchar_t* trayClass, rinkabo::ActionCode action) {
    const std::u16string settingsPath = rinkabo::SettingsPath(AppFolder());
    const std::u16string comparablePath = ComparableSettingsPath(settingsPath);
    if (!CopyHoldsLock(comparablePath)) {
        WriteError("設定ファイル " + rinkabo::ToUtf8(settingsPath) +
                   " で動いている Rinkabo がありません。先に Rinkabo を起動してください。");
        return rinkabo::kNoRunningCopy;
    }
    const bool taken = SendToRunningCopy(
        trayClass, rinkabo::ActionRequestBytes(comparablePath, rinkabo::PathRules::Windows, action),
        kStartingCopyTimeoutMs, [&comparablePath] { return CopyHoldsLock(comparablePath); });
    if (taken) return rinkabo::kActionHandedOver;
    WriteError("設定ファイル " + rinkabo::ToUtf8(settingsPath) +
               " で動いている Rinkabo が応答しませんでした。");
    return rinkabo::kNoRunningCopy;
}

}  // namespace

std::optional<int> RunCommandLineClient(const wchar_t* trayClass) {
    const std::vector<std::string> arguments = Arguments();
    const rinkabo::CommandLine line = rinkabo::ParseCommandLine(
        std::vector<std::string_view>(arguments.begin(), arguments.end()));
    switch (line.kind) {
        case rinkabo::CommandLine::Kind::Start:
            return std::nullopt;
        case rinkabo::CommandLine::Kind::Help:
            Write(STD_OUTPUT_HANDLE, rinkabo::kCommandLineUsage);
            return 0;
        case rinkabo::CommandLine::Kind::Version:
            Write(STD_OUTPUT_HANDLE, std::string("rinkabo ") + RINKABO_VERSION + "\n");
            return 0;
        case rinkabo::CommandLine::Kind::Mistake:
            WriteError(line.fault + "\n");
            Write(STD_ERROR_HANDLE, rinkabo::kCommandLineUsage);
            return rinkabo::kUsageMistake;
        case rinkabo::CommandLine::Kind::Action:
            break;
    }
    return HandAction(trayClass, line.action);
}
