// Typing figures: a 30,000-character entry (the editor's whole length) typed with TypeText on,
// into Wine's notepad (whose own pace under Wine bounds the figure) and into a plain edit control
// of this benchmark's own that takes each character at once; characters per second, whether all
// arrived in order, and how long the program's message loop went without answering while it
// typed (the round trips of messages sent to its window meanwhile).
#include <algorithm>
#include <functional>
#include <memory>

#include "bench_parts.h"
#include "check.h"
#include "console.h"
#include "input.h"
#include "notepad.h"
#include "wait.h"

namespace bench {
namespace {

constexpr size_t kLength = 30000;
constexpr DWORD kTypingTimeoutMs = 600000;
constexpr DWORD kAnswerTimeoutMs = 5000;

std::wstring TypingText() {
    static const std::wstring cycle = L"日本語のテキスト、typing text 0123456789。";
    std::wstring text;
    while (text.size() < kLength) text += cycle[text.size() % cycle.size()];
    return text;
}

// The text of a control of this process (asked with a message when on another thread).
std::wstring ControlText(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

// A window that the typing goes into.
class TypingTarget {
  public:
    virtual ~TypingTarget() = default;
    virtual void Focus() = 0;
    // How many characters have arrived (cheap enough to ask while the typing runs).
    virtual size_t Length() = 0;
    virtual std::wstring Text() = 0;
};

// An exclusive hold of a slim lock for the scope (MinGW's threads here have no std::mutex).
class Locked {
  public:
    explicit Locked(SRWLOCK* lock) : lock_(lock) { AcquireSRWLockExclusive(lock_); }
    ~Locked() { ReleaseSRWLockExclusive(lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    SRWLOCK* lock_;
};

// A plain edit control in a window of its own, on a thread of its own that does nothing but run
// its message loop, so that it reads every typed character at once. The control must not set the
// pace instead of the program: it draws nothing while it takes the keys (WM_SETREDRAW off), its
// text is read and emptied only every kEditChunk characters (under Wine it lays out its whole text
// at each character), and the characters are counted as they come. Drawn and read at every
// character, it took 1,050-1,100 characters/s under Wine on 2 shared cores, while the program had
// sent the whole entry at about 2,200 (each character costs the control's thread many round trips
// to the Wine server: its caret, its notifications, the key messages and the translated one).
class OwnEdit : public TypingTarget {
  public:
    OwnEdit() {
        ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, &threadId_);
        WaitForSingleObject(ready_, 10000);
        e2e::Require(edit_ != nullptr, "the benchmark's edit control was not created");
    }
    ~OwnEdit() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
        CloseHandle(ready_);
    }
    OwnEdit(const OwnEdit&) = delete;
    OwnEdit& operator=(const OwnEdit&) = delete;

    void Focus() override {
        e2e::Require(e2e::FocusWindow(window_, edit_), "the benchmark's edit took no focus");
    }
    size_t Length() override {
        const Locked lock(&lock_);
        return counted_;
    }
    std::wstring Text() override {
        // Asked once the typing is over: what was emptied out of the control, then what it holds.
        // The control is read before the lock is taken, as its thread takes the lock too.
        const std::wstring held = ControlText(edit_);
        const Locked lock(&lock_);
        return taken_ + held;
    }

  private:
    static constexpr size_t kEditChunk = 1000;
    static inline OwnEdit* current_ = nullptr;

    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
        OwnEdit* self = current_;
        if (message == WM_CHAR) {
            const LRESULT result = CallWindowProcW(self->editProc_, edit, message, wParam, lParam);
            bool full = false;
            {
                const Locked lock(&self->lock_);
                ++self->counted_;
                full = self->counted_ - self->taken_.size() >= kEditChunk;
            }
            if (full) {
                // What the control shows is what it took: the characters as the edit holds them.
                const std::wstring shown = ControlText(edit);
                SetWindowTextW(edit, L"");
                const Locked lock(&self->lock_);
                self->taken_ += shown;
            }
            return result;
        }
        return CallWindowProcW(self->editProc_, edit, message, wParam, lParam);
    }

    static DWORD WINAPI ThreadMain(LPVOID parameter) {
        auto* self = static_cast<OwnEdit*>(parameter);
        current_ = self;
        self->window_ =
            CreateWindowExW(0, L"STATIC", L"bench-typing-target", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            40, 40, 500, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        self->edit_ = CreateWindowExW(
            0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 480, 260,
            self->window_, nullptr, GetModuleHandleW(nullptr), nullptr);
        self->editProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(self->edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
        SendMessageW(self->edit_, WM_SETREDRAW, FALSE, 0);
        SetEvent(self->ready_);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        DestroyWindow(self->window_);
        return 0;
    }

    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
    WNDPROC editProc_ = nullptr;
    SRWLOCK lock_ = SRWLOCK_INIT;
    // The characters emptied out of the control, in order, and how many it has taken in all.
    std::wstring taken_;
    size_t counted_ = 0;
};

class NotepadTarget : public TypingTarget {
  public:
    void Focus() override { notepad_.Focus(); }
    size_t Length() override { return notepad_.Text().size(); }
    std::wstring Text() override { return notepad_.Text(); }

  private:
    e2e::Notepad notepad_;
};

// Types the entry into the window that `makeTarget` opens, once the program is ready.
void TypeInto(const Options& options, const std::string& name,
              const std::function<std::unique_ptr<TypingTarget>()>& makeTarget) {
    e2e::Settings settings;
    settings.paste = {0, VK_F9};
    settings.type_text = 1;
    settings.escape_sequence = 0;
    e2e::RinkaboApp app(options.rinkabo_exe, L"bench-typing");
    app.WriteSettings(settings);
    app.Start();
    app.OpenEditorFromTray();
    const std::wstring entry = TypingText();
    e2e::Require(TimedImport(app, entry, 60000).has_value(), "the import did not end");
    HideEditor(app);
    const std::unique_ptr<TypingTarget> target = makeTarget();
    target->Focus();

    const double started = NowMs();
    e2e::PressCombination(0, VK_F9);
    std::vector<double> answers;
    double last_look = 0;
    size_t arrived = 0;
    double ended = started;
    while (arrived < kLength && NowMs() - started < kTypingTimeoutMs) {
        const double sent = NowMs();
        DWORD_PTR result = 0;
        SendMessageTimeoutW(app.tray_window(), WM_NULL, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs,
                            &result);
        answers.push_back(NowMs() - sent);
        if (NowMs() - last_look >= 20) {
            arrived = target->Length();
            last_look = NowMs();
            ended = last_look;
        }
        Sleep(2);
    }
    const double seconds = (ended - started) / 1000.0;
    const std::wstring typed = target->Text();
    size_t lost = 0;
    for (size_t i = 0; i < entry.size(); ++i) {
        if (i >= typed.size() || typed[i] != entry[i]) {
            lost = entry.size() - std::min(entry.size(), i);
            break;
        }
    }
    e2e::PrintLine("typing: " + std::to_string(kLength) + " characters into " + name + " in " +
                   Figure(seconds, 1) + " s, " + Figure(kLength / seconds) + " characters/s, " +
                   (typed == entry ? "all in order"
                                   : "NOT all in order (" + std::to_string(lost) +
                                         " from the first difference on)"));
    e2e::PrintLine("typing: the program's window answered a sent message within " +
                   Figure(Percentile(answers, 50), 1) + " ms (median), " +
                   Figure(Percentile(answers, 99), 1) + " ms (p99), " +
                   Figure(*std::max_element(answers.begin(), answers.end()), 1) +
                   " ms (longest pause), over " + std::to_string(answers.size()) + " messages");
}

}  // namespace

void RunTypingBench(const Options& options) {
    TypeInto(options, "the benchmark's own edit control (goal: at least 1,000 characters/s)",
             [] { return std::make_unique<OwnEdit>(); });
    TypeInto(options, "notepad", [] { return std::make_unique<NotepadTarget>(); });
}

}  // namespace bench
