#pragma once

#include <string>

// The folder where the single-copy lock and socket live. Their names follow from the settings
// path, which anyone can work out: in a folder that others can write to, another user could
// make them first and take the files a start hands over. So only a folder of this user that no
// one else may enter is used.

enum class FolderFault { None, Missing, NotAFolder, Link, OtherOwner, OpenToOthers, CannotMake };

struct RuntimeFolder {
    std::string path;
    FolderFault fault = FolderFault::None;  // why `path` cannot be used; None when it can
    int error = 0;                          // errno of CannotMake
};

// What keeps `path` from being a private folder of this user: a folder (not a link to one),
// owned by the effective user, with no access for group or others.
FolderFault PrivateFolderFault(const std::string& path);

// $XDG_RUNTIME_DIR when it is set and private; otherwise the folder rinkabo-<uid> in $TMPDIR
// (or /tmp), made with mode 0700 when it does not exist. A fault in the result means that this
// folder exists but is not private, or cannot be made: nothing may be put there.
RuntimeFolder FindRuntimeFolder();

// For the message: what the fault means, in Japanese.
std::string FolderFaultText(FolderFault fault, int error);
