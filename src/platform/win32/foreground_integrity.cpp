/*
 * Decides whether this process's keyboard hook sees keys typed into a window by comparing the
 * mandatory integrity levels of the two processes. IntegrityOf reads a token's label by asking for
 * its size and then fetching it. HookSeesKeysOf uses IntegrityOf for both this process and the
 * window's owner.
 */
#include "foreground_integrity.h"

#include <memory>

namespace {

// The integrity level of `process` (its mandatory label's last sub-authority); false when it
// cannot be read.
bool IntegrityOf(HANDLE process, DWORD& level) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    // This call only reports the size the label needs; it is expected to fail.
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    bool ok = false;
    if (size > 0) {
        auto buffer = std::make_unique<BYTE[]>(size);
        auto* label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.get());
        if (GetTokenInformation(token, TokenIntegrityLevel, label, size, &size) &&
            IsValidSid(label->Label.Sid)) {
            const UCHAR count = *GetSidSubAuthorityCount(label->Label.Sid);
            if (count > 0) {
                // The last sub-authority of the label's SID is the level, so a higher number means
                // a higher integrity.
                level = *GetSidSubAuthority(label->Label.Sid, count - 1U);
                ok = true;
            }
        }
    }
    CloseHandle(token);
    return ok;
}

}  // namespace

bool HookSeesKeysOf(HWND window) {
    if (window == nullptr) return true;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == 0) return false;
    if (processId == GetCurrentProcessId()) return true;
    DWORD own = 0;
    if (!IntegrityOf(GetCurrentProcess(), own)) return true;  // nothing to compare against
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return false;
    DWORD theirs = 0;
    const bool known = IntegrityOf(process, theirs);
    CloseHandle(process);
    // Equal levels see each other's keys; if the other process's level cannot be read, the answer
    // is false.
    return known && theirs <= own;
}
