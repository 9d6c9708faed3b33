#!/usr/bin/python3
"""Portal activation to clipboard latency of a running rinkabo: asks the mock portal to emit
Activated "next" (the signal goes out before the control call returns) and times, from just
before that call, the clipboard change that the program's step causes, as a data-control client
sees it (wl-paste --watch, whose command prints a line per change). Prints p50, p99 and max.
Runs in the Wayland session as its user, on the mock's bus. Usage: shortcut_latency.py [RUNS]"""
import os
import select
import subprocess
import sys
import time

import dbus


def percentile(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(q * len(values)))]


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    control = dbus.Interface(
        dbus.SessionBus().get_object("org.freedesktop.portal.Desktop",
                                     "/org/freedesktop/portal/desktop"),
        "io.github.rinkabo.test.MockPortal")
    watch = subprocess.Popen(["wl-paste", "--watch", "sh", "-c", "cat >/dev/null; echo x"],
                             stdout=subprocess.PIPE)
    fd = watch.stdout.fileno()

    def next_change(timeout):
        ready, _, _ = select.select([fd], [], [], timeout)
        return ready and os.read(fd, 64)

    next_change(2.0)  # the selection there when the watch began
    latencies, missed = [], 0
    for _ in range(runs):
        while next_change(0.05):  # quiet before each run
            pass
        start = time.monotonic()
        control.EmitActivated("next", True)
        if next_change(1.0):
            latencies.append((time.monotonic() - start) * 1000)
        else:
            missed += 1
    watch.terminate()
    watch.wait()
    if not latencies:
        print(f"portal activation to clipboard: no change seen in {runs} runs")
        return 1
    print(f"portal activation to clipboard (mock portal, as wl-paste --watch sees it), "
          f"{len(latencies)} runs: p50 {percentile(latencies, 0.5):.1f} ms, "
          f"p99 {percentile(latencies, 0.99):.1f} ms, max {max(latencies):.1f} ms"
          + (f", {missed} missed" if missed else ""))
    return 0 if missed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
