/*
 * Answers the command line before the tray program starts. Help, version and mistakes are answered
 * at once, and a plain start returns nothing so the caller goes on. An action is sent to the
 * running copy for the same settings file, and the exit code tells how the hand-over went. The
 * settings path is worked out the way the program does it, from the executable's folder,
 * XDG_CONFIG_HOME and HOME, because the channel's socket and lock file are named after it; a
 * different path would name a different socket.
 */
#include "action_client.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "channel_socket.h"
#include "private_runtime_folder.h"
#include "settings/settings_location.h"
#include "text/utf.h"
#include "tray/command_line.h"
#include "tray/single_instance.h"

#ifndef RINKABO_VERSION
#define RINKABO_VERSION "unknown"
#endif

namespace {

// How long the client looks for a copy that holds the lock but does not listen yet.
constexpr int kStartingCopyTimeoutMs = 3000;

void PrintUsage(FILE* stream, const std::string& fault) {
    // A fault, when there is one, comes first and is followed by a blank line, then the usage
    // text.
    if (!fault.empty()) std::fprintf(stream, "rinkabo: %s\n\n", fault.c_str());
    std::fputs(rinkabo::kCommandLineUsage, stream);
}

// The folder of the executable, as Qt's applicationDirPath gives it: the target of
// /proc/self/exe without its last part.
std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    // readlink does not end the buffer with a NUL, so its length comes from the returned count.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    std::string path(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    // For example, /usr/bin/rinkabo gives /usr/bin, and /rinkabo gives "/", not an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// $HOME as Qt's homePath gives it: "/" when unset, without doubled or trailing slashes.
std::string HomeFolder() {
    const std::string home = Environment("HOME");
    if (home.empty()) return "/";
    std::string clean;
    for (const char c : home) {
        // For example, "//home//me/" becomes "/home/me" here and in the trim below.
        if (c == '/' && !clean.empty() && clean.back() == '/') continue;
        clean += c;
    }
    if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    return clean;
}

// The settings file the program itself would use (see LinuxApp::SettingsFile).
std::u16string SettingsPath() {
    const std::string folder = ExecutableFolder();
    // A rinkabo.ini beside the executable makes the settings portable.
    const bool portable = !folder.empty() && IsFile(folder + "/rinkabo.ini");
    return rinkabo::ChooseSettingsPath(rinkabo::FromUtf8(folder), portable,
                                       rinkabo::FromUtf8(Environment("XDG_CONFIG_HOME")),
                                       rinkabo::FromUtf8(HomeFolder()));
}

// True while a copy holds the channel's lock: it runs, and may still be starting.
bool CopyHoldsLock(const std::string& lockPath) {
    // Without O_CREAT, a missing lock file simply means that no copy runs; the client never
    // creates the file.
    const int fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // Taken at once only when no copy holds it; let go of at once.
    const bool free = flock(fd, LOCK_SH | LOCK_NB) == 0;
    close(fd);
    return !free;
}

int HandAction(rinkabo::ActionCode action) {
    const std::u16string settingsPath = SettingsPath();
    const std::string settingsText = rinkabo::ToUtf8(settingsPath);
    const RuntimeFolder folder = FindRuntimeFolder();
    if (folder.fault != FolderFault::None) {
        std::fprintf(stderr, "rinkabo: 二重起動を防ぐためのフォルダー %s を使えません（%s）。\n",
                     folder.path.c_str(), FolderFaultText(folder.fault, folder.error).c_str());
        return rinkabo::kNoRunningCopy;
    }
    const std::string socketPath = ChannelSocketPath(folder.path, settingsPath);
    const std::string lockPath = socketPath + ".lock";
    // CopyHoldsLock is passed as the test for a copy that holds the lock but does not listen yet,
    // for up to kStartingCopyTimeoutMs.
    const HandOver outcome = AskRunningCopy(
        socketPath, rinkabo::ActionRequestBytes(settingsPath, rinkabo::PathRules::Posix, action),
        kStartingCopyTimeoutMs, [&lockPath] { return CopyHoldsLock(lockPath); });
    // Only Delivered gives kActionHandedOver; every other outcome prints its reason and gives
    // kNoRunningCopy.
    switch (outcome) {
        case HandOver::Delivered:
            return rinkabo::kActionHandedOver;
        case HandOver::NotRunning:
            std::fprintf(stderr,
                         "rinkabo: 設定ファイル %s で動いている Rinkabo がありません。"
                         "先に Rinkabo を起動してください。\n",
                         settingsText.c_str());
            return rinkabo::kNoRunningCopy;
        case HandOver::ForeignSocketFile:
            std::fprintf(stderr,
                         "rinkabo: 二重起動を防ぐためのソケット %s はほかのユーザーのものか、"
                         "ソケットではありません。操作は渡していません。\n",
                         socketPath.c_str());
            return rinkabo::kNoRunningCopy;
        case HandOver::ForeignListener:
            std::fprintf(stderr,
                         "rinkabo: %s で待っているのはほかのユーザーのプログラムです。"
                         "操作は渡していません。\n",
                         socketPath.c_str());
            return rinkabo::kNoRunningCopy;
        case HandOver::NoAnswer:
            break;
    }
    std::fprintf(stderr, "rinkabo: 設定ファイル %s で動いている Rinkabo が応答しませんでした。\n",
                 settingsText.c_str());
    return rinkabo::kNoRunningCopy;
}

}  // namespace

std::optional<int> RunCommandLineClient(int argc, char* argv[]) {
    // argv[0] is skipped, so only the arguments proper are parsed.
    const rinkabo::CommandLine line =
        rinkabo::ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (line.kind) {
        case rinkabo::CommandLine::Kind::Start:
            return std::nullopt;
        case rinkabo::CommandLine::Kind::Help:
            PrintUsage(stdout, {});
            return 0;
        case rinkabo::CommandLine::Kind::Version:
            std::printf("rinkabo %s\n", RINKABO_VERSION);
            return 0;
        case rinkabo::CommandLine::Kind::Mistake:
            PrintUsage(stderr, line.fault);
            return rinkabo::kUsageMistake;
        case rinkabo::CommandLine::Kind::Action:
            break;
    }
    return HandAction(line.action);
}
