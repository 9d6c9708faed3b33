#pragma once

#include <windows.h>

// The 10 ms multimedia timer that drives the key poller. Its callback runs on the timer
// service's thread and only sends `message` to `target`, so each poll runs on the
// user-interface thread, in step with everything else there, and polls never overlap.
class PollTimer {
  public:
    // Raises the system timer resolution to `period` and starts a periodic timer.
    void StartPoller(HWND target, UINT message, UINT delay, UINT period, UINT resolution);
    // Kills the timer, restores the resolution and waits 100 ms for a callback in flight.
    void StopPoller();

  private:
    UINT pollTimerId_ = 0;
    UINT pollPeriod_ = 0;
};
