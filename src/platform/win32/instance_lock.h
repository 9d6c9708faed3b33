#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// One running copy per settings file (see tray/single_instance.h): a named mutex marks the
// file as in use, and a second copy hands over to the first through its tray window.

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

// Asks the copy that runs with the same settings file to bring its editor up and open `files`
// (full paths), retrying for up to `timeoutMs` while that copy is still starting. True when a
// copy took the request.
bool HandOverToRunningCopy(const wchar_t* trayClass, const std::u16string& comparablePath,
                           const std::vector<std::u16string>& files, DWORD timeoutMs);

// For the running copy: the files of a WM_COPYDATA that is a second copy's request for this
// settings file; nothing when it is not such a request.
std::optional<std::vector<std::u16string>> EditorRequestFiles(const COPYDATASTRUCT* data,
                                                              const std::u16string& comparablePath);
