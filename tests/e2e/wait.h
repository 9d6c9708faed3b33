// Polling with a deadline: the scenarios wait for conditions, never for fixed long delays.
#pragma once

#include <windows.h>

namespace e2e {

template <typename Condition>
bool WaitUntil(Condition&& condition, DWORD timeout_ms, DWORD interval_ms = 10) {
    const ULONGLONG deadline = GetTickCount64() + timeout_ms;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(interval_ms);
    }
}

}  // namespace e2e
