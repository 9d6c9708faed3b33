#include "poll_timer.h"

#include <mmsystem.h>

#include <atomic>

namespace {

// The callback's only state; a null target makes any late callback do nothing.
std::atomic<HWND> g_target{nullptr};
std::atomic<UINT> g_message{0};
// A poll message is on its way and not yet taken: the ticks meanwhile send none, so that polls
// never pile up behind a busy user-interface thread.
std::atomic<bool> g_underway{false};

void CALLBACK OnTimer(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    HWND target = g_target.load();
    if (target == nullptr || g_underway.exchange(true)) return;
    // Sent without waiting for the poll to end: a poll that waits inside a paste answers sent
    // messages, and the next ticks' polls then read the keys meanwhile.
    if (!SendNotifyMessageW(target, g_message.load(), 0, 0)) g_underway = false;
}

}  // namespace

void PollTimer::StartPoller(HWND target, UINT message, UINT delay, UINT period, UINT resolution) {
    if (pollTimerId_ != 0) StopPoller();
    g_message = message;
    g_underway = false;
    g_target = target;
    timeBeginPeriod(period);
    pollPeriod_ = period;
    pollTimerId_ = timeSetEvent(delay, resolution, OnTimer, 1, TIME_PERIODIC);
}

void PollTimer::Taken() {
    g_underway = false;
}

void PollTimer::StopPoller(bool beforeExit) {
    g_target = nullptr;
    timeKillEvent(pollTimerId_);
    timeEndPeriod(pollPeriod_);
    pollTimerId_ = 0;
    if (beforeExit) Sleep(100);
}
