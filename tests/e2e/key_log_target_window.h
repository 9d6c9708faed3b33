// What the driver and rinkabo_e2e_key_log_target.exe share: how to find the target's window.
#pragma once

namespace e2e {

inline constexpr wchar_t kKeyLogTargetClass[] = L"RinkaboE2eKeyLogTarget";
inline constexpr int kKeyLogTargetEditId = 100;
inline constexpr wchar_t kKeyLogTargetExe[] = L"rinkabo_e2e_key_log_target.exe";

}  // namespace e2e
