#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tray/single_instance.h"

// One running copy per settings file (see tray/single_instance.h): a named mutex marks the
// file as in use, and a second copy hands over to the first through its tray window. The mutex
// is named in the session's namespace ("Local\\"), so copies in other sessions never see it;
// the tray window takes a hand-over only from another process of the same user and session.

// The settings path as both copies compare it: the long form of its folder, every letter in
// upper case.
std::u16string ComparableSettingsPath(const std::u16string& settingsPath);

// Holds the mutex of one settings file for the life of the program.
class InstanceLock {
  public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // False when another copy holds the file's mutex. A mutex that cannot be made for any
    // other reason does not stop the program.
    bool Acquire(const std::u16string& comparablePath);

  private:
    HANDLE mutex_ = nullptr;
};

// True while a copy holds the mutex of the settings file: it runs, or is starting.
bool CopyHoldsLock(const std::u16string& comparablePath);

// Sends `request` to the copy that runs with the same settings file, retrying for up to
// `timeoutMs` while that copy is still starting; `stillStarting`, when given, is asked before
// each retry and false ends the retries. True when a copy took the request.
bool SendToRunningCopy(const wchar_t* trayClass, const std::vector<std::uint8_t>& request,
                       DWORD timeoutMs, const std::function<bool()>& stillStarting = nullptr);

// Asks the copy that runs with the same settings file to bring its editor up and open `files`
// (full paths), retrying for up to `timeoutMs` while that copy is still starting. True when a
// copy took the request.
bool HandOverToRunningCopy(const wchar_t* trayClass, const std::u16string& comparablePath,
                           const std::vector<std::u16string>& files, DWORD timeoutMs);

// For the running copy: the request of a WM_COPYDATA that a later start sent for this settings
// file (an action, or files to open), with `sender` (the message's wParam) as the window of the
// sending process; nothing when it is not such a request or that window is not of another
// process of this user in this session.
std::optional<rinkabo::InstanceRequest> InstanceRequestFrom(HWND sender, const COPYDATASTRUCT* data,
                                                            const std::u16string& comparablePath);
