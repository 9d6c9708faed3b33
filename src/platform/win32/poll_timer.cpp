#include "poll_timer.h"

#include <mmsystem.h>

#include <atomic>

namespace {

// The callback's only state; a null target makes any late callback do nothing.
std::atomic<HWND> g_target{nullptr};
std::atomic<UINT> g_message{0};

void CALLBACK OnTimer(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    HWND target = g_target.load();
    if (target != nullptr) SendMessageW(target, g_message.load(), 0, 0);
}

}  // namespace

void PollTimer::StartPoller(HWND target, UINT message, UINT delay, UINT period, UINT resolution) {
    if (pollTimerId_ != 0) StopPoller();
    g_message = message;
    g_target = target;
    timeBeginPeriod(period);
    pollPeriod_ = period;
    pollTimerId_ = timeSetEvent(delay, resolution, OnTimer, 1, TIME_PERIODIC);
}

void PollTimer::StopPoller() {
    g_target = nullptr;
    timeKillEvent(pollTimerId_);
    timeEndPeriod(pollPeriod_);
    pollTimerId_ = 0;
    Sleep(100);
}
