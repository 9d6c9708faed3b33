// Key presses polled while a step still waits for another program (the paste for its target's
// read, a clipboard call for the clipboard's owner): they step after that step, each one.
#include <windows.h>

#include <string>

#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "scenario_support.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

// Owns the clipboard through a window of its own thread. Told that the clipboard is being
// emptied (WM_DESTROYCLIPBOARD, which the emptying program waits for), it signals and answers
// only once Answer is called (or after 5 s).
class SlowClipboardOwner {
  public:
    explicit SlowClipboardOwner(std::wstring text)
        : text_(std::move(text)),
          ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          asked_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          answer_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, &threadId_);
        Require(thread_ != nullptr && WaitForSingleObject(ready_, 3000) == WAIT_OBJECT_0 && owns_,
                "the driver could not take the clipboard for its slow owner");
    }
    ~SlowClipboardOwner() {
        Answer();
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 5000);
        for (HANDLE handle : {thread_, ready_, asked_, answer_}) CloseHandle(handle);
    }
    SlowClipboardOwner(const SlowClipboardOwner&) = delete;
    SlowClipboardOwner& operator=(const SlowClipboardOwner&) = delete;

    bool WaitUntilAsked(DWORD timeout_ms) {
        return WaitForSingleObject(asked_, timeout_ms) == WAIT_OBJECT_0;
    }
    void Answer() { SetEvent(answer_); }

  private:
    static DWORD WINAPI ThreadMain(LPVOID self) {
        static_cast<SlowClipboardOwner*>(self)->Run();
        return 0;
    }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_DESTROYCLIPBOARD) {
            auto* self =
                reinterpret_cast<SlowClipboardOwner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            SetEvent(self->asked_);
            WaitForSingleObject(self->answer_, 5000);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Run() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"RinkaboE2eSlowClipboardOwner";
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                      nullptr, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        if (window != nullptr && OpenClipboard(window)) {
            EmptyClipboard();
            const size_t bytes = (text_.size() + 1) * sizeof(wchar_t);
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
            if (memory != nullptr) {
                memcpy(GlobalLock(memory), text_.c_str(), bytes);
                GlobalUnlock(memory);
                owns_ = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
                if (!owns_) GlobalFree(memory);
            }
            CloseClipboard();
        }
        SetEvent(ready_);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        if (window != nullptr) DestroyWindow(window);
    }

    std::wstring text_;
    HANDLE ready_;
    HANDLE asked_;
    HANDLE answer_;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    bool owns_ = false;
};

// A window of the driver, on a thread of its own, that takes the keyboard focus and answers at
// once but never reads the clipboard: a paste into it waits the whole bound for the read.
class QuietTarget {
  public:
    QuietTarget() : ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, &threadId_);
        Require(thread_ != nullptr && WaitForSingleObject(ready_, 3000) == WAIT_OBJECT_0 &&
                    window_ != nullptr,
                "the driver could not open its quiet target window");
    }
    ~QuietTarget() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
        CloseHandle(ready_);
    }
    QuietTarget(const QuietTarget&) = delete;
    QuietTarget& operator=(const QuietTarget&) = delete;

    HWND window() const { return window_; }

  private:
    static DWORD WINAPI ThreadMain(LPVOID self) {
        static_cast<QuietTarget*>(self)->Run();
        return 0;
    }

    void Run() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = L"RinkaboE2eQuietTarget";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"quiet target",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 100, 300, 200, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
        SetEvent(ready_);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (window_ != nullptr) DestroyWindow(window_);
    }

    HANDLE ready_;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
};

int SelectionOf(const RinkaboApp& app) {
    return static_cast<int>(SendMessageW(app.list_box(), LB_GETCURSEL, 0, 0));
}

}  // namespace

void StepNestingKeyPressDuringAButtonStepStepsAfterIt(const ScenarioContext& context) {
    const KeyCombination forward{kCtrl | kShift, VK_F8};
    Settings settings;
    settings.forward = forward;
    RinkaboApp app(context.rinkabo_exe, context.name);
    StartWithFourLines(app, settings);

    SlowClipboardOwner owner(L"copied in another program");
    // "↓" empties the clipboard, which asks its owner first and waits for the answer.
    PostClickButton(app.EditorControl(ids::kStepForward));
    Require(owner.WaitUntilAsked(3000), "\"↓\" did not empty the other program's clipboard");
    RequireInt(SelectionOf(app), 0, "the selection while \"↓\" waits for the clipboard's owner");
    // Answered while it waits: the poll of this press comes inside the step of "↓".
    Press(forward);
    RequireInt(SelectionOf(app), 0, "the selection while \"↓\" still waits");
    owner.Answer();

    // Two steps, one after the other: the list on the third entry, the clipboard with it.
    RequireSelection(app, 2, "\"↓\" and the combination pressed during its wait");
    WaitForClipboard(L"three", "after both steps");
}

void StepNestingKeyPressDuringAPastesWaitStepsAfterIt(const ScenarioContext& context) {
    const Settings settings = StepAndPasteSettings();
    const KeyCombination& forward = settings.forward;
    const KeyCombination& paste = settings.paste;
    RinkaboApp app(context.rinkabo_exe, context.name);
    StartWithFourLines(app, settings);

    // A target that never reads the paste: the paste waits 1 s for it, answering messages.
    QuietTarget target;
    Require(FocusWindow(target.window(), target.window()), "the quiet target took no focus");
    Press(paste);
    Press(forward);
    // The paste steps only after its wait: both presses were over within it.
    RequireInt(SelectionOf(app), 0, "the selection right after both presses");

    RequireSelection(app, 2, "the paste and the combination pressed during its wait");
    WaitForClipboard(L"three", "after both steps");
}

}  // namespace e2e
