// rinkabo_e2e.exe: runs every scenario against rinkabo.exe under Wine and prints one line per
// scenario ("PASS name" or "FAIL name: reason") and a last line "N passed, M failed".
//
//   rinkabo_e2e.exe <rinkabo.exe> [name-part ...]   scenarios whose name contains a part
//   rinkabo_e2e.exe --demo <rinkabo.exe>            the demonstration instead of the tests
//   --failure-shot <file.bmp>                       screen at the moment of the last failure
//   --western-code-page                             only the scenarios that need a non-Japanese
//                                                   code page (otherwise those are left out)
//   --screen-dpi <n>                                the prefix's screen has n DPI; other than
//                                                   96, only the "dpi_" scenarios run
//   --allow-none                                    no selected scenario is not a failure
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "console.h"
#include "demo.h"
#include "input.h"
#include "scenario.h"
#include "screenshot.h"

namespace e2e {
namespace {

struct Options {
    bool demo = false;
    bool western_code_page = false;
    int screen_dpi = 96;  // the DPI run_e2e.sh gave the prefix
    bool allow_none = false;
    std::wstring failure_shot;
    std::wstring rinkabo_exe;
    std::vector<std::wstring> filters;
};

Options ParseCommandLine() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    Options options;
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument == L"--demo") {
            options.demo = true;
        } else if (argument == L"--western-code-page") {
            options.western_code_page = true;
        } else if (argument == L"--screen-dpi" && i + 1 < count) {
            options.screen_dpi = _wtoi(arguments[++i]);
        } else if (argument == L"--allow-none") {
            options.allow_none = true;
        } else if (argument == L"--failure-shot" && i + 1 < count) {
            options.failure_shot = arguments[++i];
        } else if (options.rinkabo_exe.empty()) {
            options.rinkabo_exe = argument;
        } else {
            options.filters.push_back(argument);
        }
    }
    LocalFree(arguments);
    return options;
}

std::wstring failure_shot_path;

void SaveFailureShot() {
    if (!failure_shot_path.empty()) SaveScreenshot(failure_shot_path);
}

std::wstring FullPath(const std::wstring& path) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

bool Selected(const Options& options, const Scenario& scenario) {
    const bool western =
        strncmp(scenario.name, kWesternCodePagePrefix, strlen(kWesternCodePagePrefix)) == 0;
    if (western != options.western_code_page) return false;
    // At another DPI than the default, only the scenarios that are about the DPI.
    const bool about_dpi = strncmp(scenario.name, kDpiPrefix, strlen(kDpiPrefix)) == 0;
    if (options.screen_dpi != 96 && !about_dpi) return false;
    if (options.filters.empty()) return true;
    const std::wstring name(scenario.name, scenario.name + strlen(scenario.name));
    for (const std::wstring& filter : options.filters) {
        if (name.find(filter) != std::wstring::npos) return true;
    }
    return false;
}

// Runs one scenario; returns the failure reason, empty when it passed.
std::string Run(const Scenario& scenario, const ScenarioContext& context) {
    try {
        scenario.run(context);
        return {};
    } catch (const TestFailure& failure) {
        return failure.what();
    } catch (const std::exception& error) {
        return std::string("unexpected error: ") + error.what();
    }
}

int RunScenarios(const Options& options) {
    int passed = 0;
    int failed = 0;
    for (const Scenario& scenario : AllScenarios()) {
        if (!Selected(options, scenario)) continue;
        const ScenarioContext context{
            options.rinkabo_exe, std::wstring(scenario.name, scenario.name + strlen(scenario.name)),
            options.screen_dpi};
        ParkPointer();
        const ULONGLONG started = GetTickCount64();
        const std::string failure = Run(scenario, context);
        PrintError("  " + std::string(scenario.name) + ": " +
                   std::to_string(GetTickCount64() - started) + " ms");
        if (failure.empty()) {
            ++passed;
            PrintLine("PASS " + std::string(scenario.name));
        } else {
            ++failed;
            PrintLine("FAIL " + std::string(scenario.name) + ": " + failure);
        }
    }
    PrintLine(std::to_string(passed) + " passed, " + std::to_string(failed) + " failed");
    return failed == 0 && (passed > 0 || options.allow_none) ? 0 : 1;
}

}  // namespace
}  // namespace e2e

int wmain(int, wchar_t**) {
    e2e::Options options = e2e::ParseCommandLine();
    if (options.rinkabo_exe.empty()) {
        e2e::PrintError("usage: rinkabo_e2e.exe [--demo] <path of rinkabo.exe> [name-part ...]");
        e2e::PrintLine("0 passed, 1 failed");
        return 2;
    }
    options.rinkabo_exe = e2e::FullPath(options.rinkabo_exe);
    if (GetFileAttributesW(options.rinkabo_exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        e2e::PrintError("no such file: " + e2e::Utf8(options.rinkabo_exe));
        e2e::PrintLine("0 passed, 1 failed");
        return 2;
    }
    if (options.demo) return e2e::RunDemo(options.rinkabo_exe);
    // Window places and sizes in the screen's own pixels, at any DPI.
    SetProcessDPIAware();
    e2e::failure_shot_path = options.failure_shot;
    e2e::SetFailureHook(e2e::SaveFailureShot);
    return e2e::RunScenarios(options);
}
