/*
 * Finds Linux processes of this Wine prefix and reads their CPU ticks, by reading /proc through
 * the Z: drive. LinuxPids lists the numeric /proc entries, ReadStat parses a stat file into name,
 * CPU ticks and start time, and InPrefix checks the process's environment for this process's
 * WINEPREFIX. FindLinuxProcess joins these and keeps, among matches, the one started last. Both
 * WINEPREFIX and a Z: drive at the Linux root are needed, or the calls fail.
 */
#include "linux_proc.h"

#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "check.h"

namespace bench {
namespace {

// Linux keeps a command name of at most 15 characters, so an exact name is cut before comparing:
// "rinkabo_refpoll.exe" is compared as "rinkabo_refpoll".
constexpr size_t kCommandNameLength = 15;

std::wstring ProcPath(int pid, const wchar_t* file) {
    return L"Z:\\proc\\" + std::to_wstring(pid) + L"\\" + file;
}

// /proc files report a size of 0: read until the end.
std::string ReadWholeFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened, such as that of a process that has ended, gives an empty
    // string, which ReadStat turns into a stat with no name and -1 ticks.
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    // Stops on a read error as well as at the end, keeping what was read so far.
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        content.append(buffer, read);
    }
    CloseHandle(file);
    return content;
}

struct ProcStat {
    std::string name;
    // -1 means the file could not be read or had too few fields.
    long long cpu_ticks = -1;
    long long start_ticks = -1;
};

// The command name stands in parentheses and may itself hold spaces and parentheses; the
// fields after the last ')' are: state (3), ... utime (14), stime (15), ... starttime (22).
ProcStat ReadStat(int pid) {
    const std::string text = ReadWholeFile(ProcPath(pid, L"stat"));
    const size_t open = text.find('(');
    // The last ')' is taken, so a ')' inside the name does not end it early.
    const size_t close = text.rfind(')');
    ProcStat stat;
    if (open == std::string::npos || close == std::string::npos || close < open) return stat;
    stat.name = text.substr(open + 1, close - open - 1);
    std::istringstream fields(text.substr(close + 1));
    std::vector<std::string> values;
    for (std::string value; fields >> value;) values.push_back(value);
    // values[0] is field 3, so field n is values[n - 3]: utime (14) is index 11, stime (15) is
    // index 12 and starttime (22) is index 19, which needs 20 values.
    if (values.size() < 20) return stat;
    stat.cpu_ticks = std::atoll(values[11].c_str()) + std::atoll(values[12].c_str());
    stat.start_ticks = std::atoll(values[19].c_str());
    return stat;
}

std::string OwnPrefix() {
    char prefix[MAX_PATH] = {};
    // Left empty when the variable is unset; FindLinuxProcess then fails.
    GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
    return prefix;
}

bool InPrefix(int pid, const std::string& prefix) {
    const std::string environment = ReadWholeFile(ProcPath(pid, L"environ"));
    const std::string wanted = "WINEPREFIX=" + prefix;
    // The environment is a list of NUL-separated entries; each whole entry is compared, so a
    // prefix of "/a" does not match "WINEPREFIX=/a/b".
    for (size_t start = 0; start < environment.size();) {
        const size_t end = environment.find('\0', start);
        const size_t stop = end == std::string::npos ? environment.size() : end;
        if (environment.compare(start, stop - start, wanted) == 0) return true;
        start = stop + 1;
    }
    return false;
}

std::vector<int> LinuxPids() {
    std::vector<int> pids;
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) e2e::Fail("cannot list Z:\\proc (is Z: the root?)");
    do {
        wchar_t* end = nullptr;
        const long pid = std::wcstol(entry.cFileName, &end, 10);
        // Only names that are a number and nothing else are kept, which skips entries like "self"
        // and ".".
        if (pid > 0 && *end == L'\0') pids.push_back(static_cast<int>(pid));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return pids;
}

}  // namespace

// With `name_is_prefix`, a name only has to begin with `name`; otherwise it must equal the cut
// name. Among matches of this prefix, the one with the largest start time wins, later entries
// winning ties, and 0 means none matched. The environment is read last, only for processes that
// passed the cheaper checks.
int FindLinuxProcess(const std::string& name, bool name_is_prefix) {
    const std::string wanted = name_is_prefix ? name : name.substr(0, kCommandNameLength);
    const std::string prefix = OwnPrefix();
    e2e::Require(!prefix.empty(), "WINEPREFIX is not set");
    int found = 0;
    long long found_start = -1;
    for (const int pid : LinuxPids()) {
        const ProcStat stat = ReadStat(pid);
        const bool matches = name_is_prefix ? stat.name.rfind(wanted, 0) == 0 : stat.name == wanted;
        if (!matches || stat.start_ticks < found_start || !InPrefix(pid, prefix)) continue;
        found = pid;
        found_start = stat.start_ticks;
    }
    return found;
}

int FindWineserver() {
    return FindLinuxProcess("wineserver", true);
}

// utime plus stime, or -1 when the stat file could not be read, which MeasureCpu checks.
long long CpuTicks(int linux_pid) {
    return ReadStat(linux_pid).cpu_ticks;
}

}  // namespace bench
