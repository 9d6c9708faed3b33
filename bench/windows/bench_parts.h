// The parts of the Windows benchmarks; each prints its own figures.
#pragma once

#include "bench_support.h"

namespace bench {

// Import through the visible editor's "<<取込" of 500, 2,900 and 5,000 lines, a second
// 5,000-line import over the first, and the exit after it.
void RunImportBench(const Options& options);
// Idle CPU of rinkabo.exe against the reference poller, in alternating rounds.
void RunIdleCpuBench(const Options& options);
// Key-down to clipboard change of both programs, in alternating blocks of presses.
void RunKeyLatencyBench(const Options& options);
// A 30,000-character entry typed into notepad: characters per second and the longest pause of
// the program's message loop meanwhile.
void RunTypingBench(const Options& options);
// Paste presses into notepad, each classified as pasted, missed, lost or doubled.
int RunSoak(const Options& options);

}  // namespace bench
