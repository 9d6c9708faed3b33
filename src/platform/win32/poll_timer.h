#pragma once

#include <windows.h>

// The 10 ms multimedia timer that drives the key poller. Its callback runs on the timer
// service's thread and only sends `message` to `target` (without waiting for it), so each poll
// runs on the user-interface thread, in step with everything else there. A poll arrives also
// while another one waits inside a system call that answers sent messages.
class PollTimer {
  public:
    // Raises the system timer resolution to `period` and starts a periodic timer.
    void StartPoller(HWND target, UINT message, UINT delay, UINT period, UINT resolution);
    // The window took the poll message: the next tick may send another.
    static void Taken();
    // Kills the timer and restores the resolution. At exit (`beforeExit`) it then waits 100 ms
    // for a callback in flight; while the window lives a late poll message does no harm.
    void StopPoller(bool beforeExit = true);

  private:
    UINT pollTimerId_ = 0;
    UINT pollPeriod_ = 0;
};
