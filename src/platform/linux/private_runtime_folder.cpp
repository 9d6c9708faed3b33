/*
 * Finds a folder only the effective user can enter: XDG_RUNTIME_DIR when it passes
 * PrivateFolderFault, otherwise a per-uid folder under TMPDIR or /tmp that is made if needed and
 * then checked the same way. Faults are returned in the result rather than acted on, and
 * FolderFaultText words them for messages.
 */
#include "private_runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

FolderFault PrivateFolderFault(const std::string& path) {
    struct stat info;
    // lstat: a link is refused as it is, whatever it leads to.
    if (lstat(path.c_str(), &info) != 0) return FolderFault::Missing;
    if (S_ISLNK(info.st_mode)) return FolderFault::Link;
    if (!S_ISDIR(info.st_mode)) return FolderFault::NotAFolder;
    if (info.st_uid != geteuid()) return FolderFault::OtherOwner;
    // Any group or other bit fails: mode 0750 leaves 0050, giving OpenToOthers, while 0700 leaves
    // 0.
    if ((info.st_mode & 077) != 0) return FolderFault::OpenToOthers;
    return FolderFault::None;
}

RuntimeFolder FindRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or unset value is passed over without a message.
    if (runtime != nullptr && runtime[0] == '/') {
        const FolderFault fault = PrivateFolderFault(runtime);
        if (fault == FolderFault::None) return {runtime};
        std::fprintf(stderr,
                     "rinkabo: XDG_RUNTIME_DIR (%s) is not a private folder of this user: %s\n",
                     runtime, FolderFaultText(fault, 0).c_str());
    }
    const char* temp = std::getenv("TMPDIR");
    const std::string base = temp != nullptr && temp[0] == '/' ? temp : "/tmp";
    // E.g. effective uid 1000 with no TMPDIR gives /tmp/rinkabo-1000.
    RuntimeFolder folder{base + "/rinkabo-" + std::to_string(geteuid())};
    // An existing folder is reused but still checked below, so one made by another user comes back
    // as OtherOwner.
    if (mkdir(folder.path.c_str(), 0700) == 0) {
        // The umask may have taken the owner's rights away; the folder is ours to set.
        chmod(folder.path.c_str(), 0700);
    } else if (errno != EEXIST) {
        folder.fault = FolderFault::CannotMake;
        folder.error = errno;
        return folder;
    }
    folder.fault = PrivateFolderFault(folder.path);
    return folder;
}

std::string FolderFaultText(FolderFault fault, int error) {
    switch (fault) {
        case FolderFault::None:
            return {};
        case FolderFault::Missing:
            return "見つかりません";
        case FolderFault::NotAFolder:
            return "フォルダーではありません";
        case FolderFault::Link:
            return "シンボリックリンクです";
        case FolderFault::OtherOwner:
            return "別のユーザーのものです";
        case FolderFault::OpenToOthers:
            return "ほかのユーザーも開けます";
        case FolderFault::CannotMake:
            return std::string("作れません: ") + std::strerror(error);
    }
    return {};
}
