// rinkabo_winbench.exe: figures of rinkabo.exe at work under Wine, printed, never asserted.
//
//   rinkabo_winbench.exe <rinkabo.exe> [options] [part ...]
//   parts: import, idle, latency, typing (the default: all four), soak
//   --reference <rinkabo_refpoll.exe>   the reference poller (default: beside this exe)
//   --reps N             import runs per figure (3)
//   --idle-seconds N     length of each idle CPU round (15)
//   --latency-presses N  presses per program for the key latency (100)
//   --presses N          presses of the soak (1000)
#include <windows.h>
// After windows.h, which they need.
#include <mmsystem.h>
#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

#include "bench_parts.h"
#include "check.h"
#include "console.h"
#include "input.h"

namespace {

std::wstring FullPath(const std::wstring& path) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

std::wstring BesideThisExe(const wchar_t* name) {
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring path = own;
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

bool ParseCount(const wchar_t* text, int& count) {
    wchar_t* end = nullptr;
    const long value = std::wcstol(text, &end, 10);
    if (end == text || *end != L'\0' || value <= 0 || value > 1000000) return false;
    count = static_cast<int>(value);
    return true;
}

bool ParseCommandLine(bench::Options& options, std::vector<std::wstring>& parts) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    bool ok = true;
    for (int i = 1; i < count && ok; ++i) {
        const std::wstring argument = arguments[i];
        const bool has_value = i + 1 < count;
        if (argument == L"--reference" && has_value) {
            options.reference_exe = FullPath(arguments[++i]);
        } else if (argument == L"--reps" && has_value) {
            ok = ParseCount(arguments[++i], options.repetitions);
        } else if (argument == L"--idle-seconds" && has_value) {
            ok = ParseCount(arguments[++i], options.idle_seconds);
        } else if (argument == L"--latency-presses" && has_value) {
            ok = ParseCount(arguments[++i], options.latency_presses);
        } else if (argument == L"--presses" && has_value) {
            ok = ParseCount(arguments[++i], options.soak_presses);
        } else if (argument == L"import" || argument == L"idle" || argument == L"latency" ||
                   argument == L"soak" || argument == L"typing") {
            parts.push_back(argument);
        } else if (options.rinkabo_exe.empty() && argument.rfind(L"--", 0) != 0) {
            options.rinkabo_exe = FullPath(argument);
        } else {
            e2e::PrintError("unknown argument: " + e2e::Utf8(argument));
            ok = false;
        }
    }
    LocalFree(arguments);
    if (options.reference_exe.empty())
        options.reference_exe = BesideThisExe(L"rinkabo_refpoll.exe");
    if (parts.empty()) parts = {L"import", L"idle", L"latency", L"typing"};
    return ok && !options.rinkabo_exe.empty();
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int wmain(int, wchar_t**) {
    bench::Options options;
    std::vector<std::wstring> parts;
    if (!ParseCommandLine(options, parts)) {
        e2e::PrintError(
            "usage: rinkabo_winbench.exe <rinkabo.exe> [--reference <exe>] [--reps N] "
            "[--idle-seconds N] [--latency-presses N] [--presses N] "
            "[import|idle|latency|typing|soak]...");
        return 2;
    }
    for (const std::wstring& exe : {options.rinkabo_exe, options.reference_exe}) {
        if (!Exists(exe)) {
            e2e::PrintError("no such file: " + e2e::Utf8(exe));
            return 2;
        }
    }
    // Sleep(1) sleeps about 1 ms, so that the waits for the clipboard and notepad are fine.
    timeBeginPeriod(1);
    e2e::ParkPointer();
    int status = 0;
    for (const std::wstring& part : parts) {
        try {
            if (part == L"import") bench::RunImportBench(options);
            if (part == L"idle") bench::RunIdleCpuBench(options);
            if (part == L"latency") bench::RunKeyLatencyBench(options);
            if (part == L"soak") status |= bench::RunSoak(options);
            if (part == L"typing") bench::RunTypingBench(options);
        } catch (const std::exception& error) {
            e2e::PrintLine(e2e::Utf8(part) + ": error: " + error.what());
            status = 1;
        }
    }
    timeEndPeriod(1);
    return status;
}
