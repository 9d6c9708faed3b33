// What the driver and rinkabo_e2e_slow_target.exe share: how to find the slow target's window.
#pragma once

namespace e2e {

inline constexpr wchar_t kSlowTargetClass[] = L"RinkaboE2eSlowTarget";
inline constexpr int kSlowTargetEditId = 100;
inline constexpr wchar_t kSlowTargetExe[] = L"rinkabo_e2e_slow_target.exe";

}  // namespace e2e
