// A started Windows process that is ended when its owner goes out of scope, whatever happened.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

class ChildProcess {
  public:
    ChildProcess() = default;
    // Starts `exe` with `arguments` in `work_dir`; fails the scenario if it cannot start.
    static ChildProcess Launch(const std::wstring& exe, const std::wstring& arguments,
                               const std::wstring& work_dir);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    DWORD pid() const { return pid_; }
    bool started() const { return handle_ != nullptr; }
    bool Running() const;
    bool WaitForExit(DWORD timeout_ms) const;
    // The exit code of a process that has ended; STILL_ACTIVE while it runs.
    DWORD ExitCode() const;
    void Terminate();
    // Leaves the process running when this object goes away (the demo keeps its windows open).
    void Detach();

  private:
    HANDLE handle_ = nullptr;
    DWORD pid_ = 0;
};

}  // namespace e2e
