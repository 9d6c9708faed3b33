// CPU time of Wine processes as Linux counts it. Under Wine, GetProcessTimes of another process
// reports nothing; Linux's /proc has the figures, reached through Wine's Z: drive under the
// Linux process ids.
#pragma once

#include <string>

namespace bench {

constexpr double kClockTicksPerSecond = 100.0;  // USER_HZ, the unit of /proc/<pid>/stat

// The Linux pid of the youngest process of this program's Wine prefix whose command name is
// `name` (Linux keeps its first 15 characters); with `name_is_prefix`, any command name that
// starts with `name`. 0 when there is none.
int FindLinuxProcess(const std::string& name, bool name_is_prefix = false);
// The prefix's wineserver, which does part of every Wine program's work.
int FindWineserver();
// utime + stime of a Linux process in clock ticks; -1 when it cannot be read.
long long CpuTicks(int linux_pid);

}  // namespace bench
