/*
 * Owns one started process's handle and id with move-only ownership. Launch builds a quoted
 * command line, retries CreateProcessW on ERROR_INTERNAL_ERROR, then closes the thread handle and
 * keeps the process handle. A move hands both fields over and zeroes the source, so only one
 * object ever closes a given handle. Move assignment and the destructor first end whatever process
 * the target still held. Terminate kills a running process, waits briefly and closes the handle;
 * Detach only closes the handle and leaves the process alive.
 */
#include "process.h"

#include <utility>
#include <vector>

#include "check.h"

namespace e2e {

ChildProcess ChildProcess::Launch(const std::wstring& exe, const std::wstring& arguments,
                                  const std::wstring& work_dir) {
    // Quoting the path keeps an exe path with spaces as a single first token; arguments follow
    // after one space only when there are any.
    std::wstring command_line = L"\"" + exe + L"\"";
    if (!arguments.empty()) command_line += L" " + arguments;
    std::vector<wchar_t> buffer(command_line.begin(), command_line.end());
    buffer.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // Wine now and then refuses a start with ERROR_INTERNAL_ERROR (seen once in a full run, for
    // an exe copied a moment before); a second try a little later succeeds.
    BOOL started = FALSE;
    DWORD error = 0;
    // At most three tries, 200 ms apart, and only ERROR_INTERNAL_ERROR earns another try. With
    // three such failures the loop waits 400 ms in all, then Fail reports the last error code.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) Sleep(200);
        std::vector<wchar_t> line = buffer;  // CreateProcessW may write into the command line
        started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 work_dir.empty() ? nullptr : work_dir.c_str(), &startup, &info);
        // Holds the error of the latest failed attempt, which is the one quoted in the failure
        // message.
        error = started ? 0 : GetLastError();
        if (!started && error != ERROR_INTERNAL_ERROR) break;
    }
    if (!started) Fail("cannot start " + Utf8(exe) + " (error " + std::to_string(error) + ")");
    // Only the process handle is kept; the primary thread's handle is closed here so it is not
    // leaked.
    CloseHandle(info.hThread);
    ChildProcess process;
    process.handle_ = info.hProcess;
    process.pid_ = info.dwProcessId;
    return process;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), pid_(std::exchange(other.pid_, 0)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // Ends and releases the process this object held before it takes over the other's.
        Terminate();
        handle_ = std::exchange(other.handle_, nullptr);
        pid_ = std::exchange(other.pid_, 0);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    Terminate();
}

bool ChildProcess::Running() const {
    // A zero timeout only polls. WAIT_TIMEOUT means the process has not ended, and an object with
    // no handle counts as not running.
    return handle_ != nullptr && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitForExit(DWORD timeout_ms) const {
    // An object with no handle counts as already exited, so callers never block on it.
    return handle_ == nullptr || WaitForSingleObject(handle_, timeout_ms) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCode() const {
    // With no handle, the STILL_ACTIVE starting value is what the caller gets back.
    DWORD code = STILL_ACTIVE;
    if (handle_ != nullptr) GetExitCodeProcess(handle_, &code);
    return code;
}

void ChildProcess::Terminate() {
    if (handle_ == nullptr) return;
    if (Running()) {
        TerminateProcess(handle_, 1);
        // Waits at most 2 s for the kill to take effect; the handle is closed afterwards whether
        // or not the wait succeeded.
        WaitForSingleObject(handle_, 2000);
    }
    CloseHandle(handle_);
    handle_ = nullptr;
    // Zeroing pid_ with the handle keeps pid() at 0 for an object that owns nothing. Detach does
    // the same.
    pid_ = 0;
}

void ChildProcess::Detach() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
    pid_ = 0;
}

}  // namespace e2e
