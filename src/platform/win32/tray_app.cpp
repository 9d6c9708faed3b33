#include "tray_app.h"

#include "app_folder.h"
#include "foreground_integrity.h"
#include "key_settings_dialog.h"
#include "keyboard/modifier_keys.h"
#include "resources/resource.h"
#include "settings/settings_file.h"
#include "wide_text.h"
#include "win32_list_file.h"
#include "win32_run_record.h"
#include "window_dpi.h"

namespace {
constexpr UINT_PTR kTipTimerId = 1;
constexpr UINT_PTR kClipboardRetryTimerId = 2;
constexpr UINT_PTR kTypingTimerId = 3;
// A write put off while another program holds the clipboard is tried again this often.
constexpr UINT kClipboardRetryMs = 10;
// How long a paste waits for the current entry to reach the clipboard before it gives up.
constexpr ULONGLONG kPasteClipboardWaitMs = 200;
// How long a second copy looks for the first one's window while that one is still starting.
constexpr DWORD kHandOverTimeoutMs = 3000;
// The program, for the foreground change's callback, which has no parameter to find it by.
TrayApp* g_app = nullptr;
}  // namespace

int TrayApp::Run() {
    comparableSettingsPath_ = ComparableSettingsPath(SettingsFile());
    // Full paths: the running copy works in another folder.
    const std::vector<std::u16string> files = CommandLineFiles();
    if (!instanceLock_.Acquire(comparableSettingsPath_)) {
        // Two copies on one settings file would both act on every combination.
        HandOverToRunningCopy(kClassName, comparableSettingsPath_, files, kHandOverTimeoutMs);
        return 0;
    }
    if (!Startup()) return 1;
    if (!files.empty()) {
        // Opened from the message loop, as a later start's files are, with the editor up.
        pendingFiles_.push_back(files);
        PostMessageW(window_, kSecondStartMessage, 0, 0);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (editor_.PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

bool TrayApp::Startup() {
    icon_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                          LR_DEFAULTCOLOR));
    smallIcon_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = BoundWindowProc<TrayApp>;
    windowClass.hInstance = instance_;
    windowClass.hIcon = icon_;
    windowClass.hIconSm = smallIcon_;
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, kClassName, kTitle, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                              instance_, this);
    if (window_ == nullptr) return false;
    clipboardDevice_.SetOwner(window_);
    pasteOffer_.SetOwner(window_);
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    // The tip is refreshed every 50 ms while the list changes; a tick that finds the tip as it
    // was stops the timer until the next change, so that an idle program does no work.
    display_.SetChangeHandler([this] { StartTipTimer(); });
    StartTipTimer();

    menu_ = CreatePopupMenu();
    for (std::size_t i = 0; i < rinkabo::kTrayMenuItems.size(); ++i) {
        AppendMenuW(menu_, MF_STRING, kMenuFirstId + i, Wide(rinkabo::kTrayMenuItems[i]).c_str());
    }

    // The startup order: the editor (hidden) first, so that the list exists before anything
    // reads it; then the settings, the icon and last the poller.
    if (!editor_.Create(instance_, icon_, list_, display_)) return false;
    rinkabo::LoadSettings(settings_, store_, SettingsFile());
    clipboardDevice_.SetKeepOutOfHistory(&settings_.KeepOutOfHistory);
    pasteOffer_.SetKeepOutOfHistory(&settings_.KeepOutOfHistory);
    // The list left at the last exit, before the icon and the keys can act on it.
    list_.SetChangeHandler([this](rinkabo::ListChange change) { keeper_.OnListChanged(change); });
    keeper_.Start(rinkabo::KeptListPath(SettingsFile()), editor_);
    trayIcon_.Attach(window_, instance_, IDI_APP);
    trayIcon_.LoadForDpi(WindowDpi(window_));
    trayIcon_.Add(rinkabo::EncodeTipField(list_.Text(0)));
    poller_.SetTyping([this](const rinkabo::KeySnapshot& held) { TypeCurrentEntry(held); });
    keyboardHook_.KeepBack(rinkabo::ConsumedCombinations(settings_));
    hooked_ = keyboardHook_.Start(window_, kKeyEventMessage);
    if (hooked_) {
        g_app = this;
        // Called on this thread from its message loop, like any message.
        foregroundHook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                          OnForegroundChange, 0, 0, WINEVENT_OUTOFCONTEXT);
    }
    ChooseKeySource(GetForegroundWindow());
    return true;
}

void CALLBACK TrayApp::OnForegroundChange(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD,
                                          DWORD) {
    if (g_app != nullptr && !g_app->shuttingDown_) g_app->ChooseKeySource(window);
}

void TrayApp::ChooseKeySource(HWND foreground) {
    foreground_ = foreground;
    if (hookPausedForTyping_) return;
    const bool poll = !hooked_ || !HookSeesKeysOf(foreground);
    const bool wasPolled = keysPolled_;
    if (poll == wasPolled && (poll || sampler_.ReadsEvents())) return;
    keysPolled_ = poll;
    if (poll) {
        sampler_.ReadFrom(nullptr);
        pollTimer_.StartPoller(window_, kPollMessage, 10, 10, 5);
        return;
    }
    if (wasPolled) pollTimer_.StopPoller(false);
    // Keys that moved while the hook could not see them, and those held before the start.
    SystemKeySampler system;
    keyEvents_.Seed(system);
    sampler_.ReadFrom(&keyEvents_);
    // A combination already held fires now, once; the same keys as the last poll fire nothing.
    Poll();
}

void TrayApp::StartTipTimer() {
    if (tipTimerRunning_ || shuttingDown_ || window_ == nullptr) return;
    tipTimerRunning_ = SetTimer(window_, kTipTimerId, rinkabo::kTipRefreshMs, nullptr) != 0;
}

void TrayApp::OnKeyEvent(WPARAM packed) {
    // Wine reports no change of the foreground window: a key event checks for one too.
    const HWND foreground = GetForegroundWindow();
    if (hooked_ && foreground != foreground_ && !shuttingDown_) ChooseKeySource(foreground);
    if (!keyEvents_.OnKey(KeyboardHook::Unpack(packed)) || keysPolled_) return;
    Poll();
    ActOnWaitingKeysSoon();
}

void TrayApp::ActOnWaitingKeysSoon() {
    // A poll inside a clipboard call only notes what fired. No timer polls again, so one more
    // poll comes from the message loop, where no step is under way.
    if (poller_.HasWaiting() && !polling_) PostMessageW(window_, kWaitingKeysMessage, 0, 0);
}

void TrayApp::StopModifierWatch() {
    if (!modifierWatch_.Watching()) return;
    modifierWatch_.Stop();
    for (std::uint8_t side :
         {rinkabo::kVkLeftShift, rinkabo::kVkRightShift, rinkabo::kVkLeftControl,
          rinkabo::kVkRightControl, rinkabo::kVkLeftMenu, rinkabo::kVkRightMenu}) {
        keyEvents_.OnKey({side, modifierWatch_.Holds(side), false});
    }
    ResumeHookAfterTyping();
}

void TrayApp::PauseHookForTyping() {
    // Every key a typing sends passes each low-level hook, one round trip to the hook's thread
    // apiece (under Wine a typing runs at about three quarters of its pace with it): the keys are
    // polled while a typing runs, as they were before the hook.
    if (!hooked_ || hookPausedForTyping_) return;
    keyboardHook_.Stop();
    hookPausedForTyping_ = true;
    if (keysPolled_) return;
    keysPolled_ = true;
    sampler_.ReadFrom(nullptr);
    pollTimer_.StartPoller(window_, kPollMessage, 10, 10, 5);
}

void TrayApp::ResumeHookAfterTyping() {
    if (!hookPausedForTyping_ || shuttingDown_) return;
    hookPausedForTyping_ = false;
    hooked_ = keyboardHook_.Start(window_, kKeyEventMessage);
    ChooseKeySource(GetForegroundWindow());
}

std::u16string TrayApp::SettingsFile() const {
    return rinkabo::SettingsPath(AppFolder());
}

bool TrayApp::EditorVisible() {
    return editor_.Visible();
}

void TrayApp::ShowEditor() {
    editor_.Show();
}

void TrayApp::FocusEditorText() {
    editor_.FocusText();
}

void TrayApp::PopupMenu() {
    POINT cursor{};
    GetCursorPos(&cursor);
    // Foreground first, so that the menu closes when the user clicks elsewhere.
    SetForegroundWindow(window_);
    TrackPopupMenu(menu_, 0, cursor.x, cursor.y, 0, window_, nullptr);
    PostMessageW(window_, WM_NULL, 0, 0);
}

void TrayApp::ShowKeySettings() {
    keySettingsOpen_ = true;
    // Modal: the program's other windows take no input until the dialog closes. The editor
    // may also be under its clear question, which keeps it disabled until answered.
    editor_.BeginModal();
    Win32RunRecord runRecord;
    rinkabo::LoginStart loginStart(runRecord, rinkabo::kRunValueFormat, AppPath());
    ShowKeySettingsDialog(
        instance_, window_, settings_,
        [this] {
            // A typing in progress ends here, between two pieces, with no key of it down.
            typer_.Stop();
            StopModifierWatch();
            poller_.SettingsChanged();
            SaveSettings();
            keeper_.SettingsChanged();
            keyboardHook_.KeepBack(rinkabo::ConsumedCombinations(settings_));
        },
        loginStart);
    editor_.EndModal();
    keySettingsOpen_ = false;
}

void TrayApp::SaveSettings() {
    // The new settings are in force already; a file that cannot be written must not pass for
    // saved, or the next start would bring the old keys back unannounced.
    const std::u16string path = SettingsFile();
    if (rinkabo::SaveSettings(settings_, store_, path)) return;
    // Owned by the key settings dialog, which is still open.
    MessageBoxW(GetLastActivePopup(window_), Wide(rinkabo::SettingsNotSavedMessage(path)).c_str(),
                kTitle, MB_OK | MB_ICONWARNING);
}

void TrayApp::OnSecondStart() {
    if (shuttingDown_) return;
    std::vector<std::u16string> files;
    if (!pendingFiles_.empty()) {
        files = std::move(pendingFiles_.front());
        pendingFiles_.pop_front();
    }
    BringUpEditor();
    // The list file is opened also while a modal window is up; its message then shows over it.
    if (!files.empty()) editor_.OpenFiles(files);
}

void TrayApp::BringUpEditor() {
    // While a modal window is open (the key settings dialog, the editor's question), that
    // window comes forward instead of the editor it disables.
    HWND modal = nullptr;
    if (keySettingsOpen_) {
        modal = GetLastActivePopup(window_);
    } else if (editor_.Handle() != nullptr && !IsWindowEnabled(editor_.Handle())) {
        modal = GetLastActivePopup(editor_.Handle());
    }
    if (modal != nullptr && modal != window_ && modal != editor_.Handle()) {
        SetForegroundWindow(modal);
        return;
    }
    tray_.OnSecondStart();
}

void TrayApp::TellQueued() {
    while (!toTell_.empty() && !shuttingDown_) {
        const std::wstring message = Wide(toTell_.front());
        toTell_.pop_front();
        MessageBoxW(nullptr, message.c_str(), kTitle, MB_OK | MB_ICONWARNING);
    }
}

void TrayApp::Exit() {
    if (shuttingDown_) return;
    Shutdown();
    DestroyWindow(window_);
}

void TrayApp::Shutdown() {
    // From here on no poll and no tip refresh acts, so nothing touches the editor after
    // it is gone.
    shuttingDown_ = true;
    KillTimer(window_, kTipTimerId);
    KillTimer(window_, kClipboardRetryTimerId);
    typer_.Stop();
    StopModifierWatch();
    // A last try for a write still put off, so the entry the list showed is left behind.
    clipboard_.RetryPending();
    keeper_.SaveAtExit();
    // The icon before the windows, so that it goes at once and no click on it reaches a
    // program that is ending.
    trayIcon_.Delete();
    editor_.Destroy();
    if (foregroundHook_ != nullptr) UnhookWinEvent(foregroundHook_);
    foregroundHook_ = nullptr;
    keyboardHook_.Stop();
    if (keysPolled_) pollTimer_.StopPoller();
}

void TrayApp::Poll() {
    // A poll can be delivered while another waits inside a system call that answers sent
    // messages (the paste's wait, a clipboard call): the poller then only reads the keys, and
    // acts on them once the outer poll is done.
    if (shuttingDown_) return;
    const bool outermost = !polling_;
    polling_ = true;
    poller_.PollKeys();
    if (outermost) polling_ = false;
}

void TrayApp::ActOnRequest(rinkabo::ActionCode action) {
    // As a poll acts: a paste waits answering messages, and an exit meanwhile waits for it.
    if (shuttingDown_) return;
    const bool outermost = !polling_;
    polling_ = true;
    poller_.Request(action);
    if (outermost) polling_ = false;
}

void TrayApp::RetryClipboardSoon() {
    if (window_ != nullptr && !shuttingDown_) {
        SetTimer(window_, kClipboardRetryTimerId, kClipboardRetryMs, nullptr);
    }
}

void TrayApp::TypeCurrentEntry(const rinkabo::KeySnapshot& held) {
    PauseHookForTyping();
    // Watching the user's modifiers from before the typing's first release of them.
    modifierWatch_.Start();
    typer_.Type(rinkabo::TextToType(list_, settings_), held);
}

void TrayApp::ArmTypingTimer(int milliseconds) {
    if (milliseconds < 0) {
        KillTimer(window_, kTypingTimerId);
    } else {
        SetTimer(window_, kTypingTimerId, static_cast<UINT>(milliseconds), nullptr);
    }
}

bool TrayApp::ClipboardReadyForPaste() {
    // Waiting as the paste's pause does: messages sent to this thread are answered meanwhile.
    const ULONGLONG deadline = GetTickCount64() + kPasteClipboardWaitMs;
    while (!clipboard_.RetryPending()) {
        if (GetTickCount64() >= deadline) return false;
        injector_.Pause(static_cast<int>(kClipboardRetryMs));
    }
    return true;
}

LRESULT TrayApp::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kPollMessage:
            PollTimer::Taken();
            Poll();
            return 0;
        case WM_TIMER:
            if (wParam == kTipTimerId && !shuttingDown_) {
                const std::u16string before = tips_.LastTip();
                tips_.Tick();
                if (tips_.LastTip() == before) {
                    KillTimer(window_, kTipTimerId);
                    tipTimerRunning_ = false;
                }
            }
            if (wParam == kClipboardRetryTimerId && clipboard_.RetryPending()) {
                KillTimer(window_, kClipboardRetryTimerId);
            }
            if (wParam == kTypingTimerId) {
                KillTimer(window_, kTypingTimerId);  // one-shot: the typer arms it again
                if (!shuttingDown_) typer_.OnTimer();
                if (!typer_.Busy()) StopModifierWatch();
            }
            return 0;
        // The clipboard owner's messages, for the entry a paste offers with its text only
        // promised: a reader asks for it, this program goes away, another write empties it.
        case WM_RENDERFORMAT:
            if (wParam == CF_UNICODETEXT) {
                Win32PasteOffer::Render(handOver_.Request(Win32PasteOffer::ReaderProcess()));
            }
            return 0;
        case WM_RENDERALLFORMATS:
            pasteOffer_.RenderForExit(handOver_.EndForExit());
            return 0;
        case WM_DESTROYCLIPBOARD:
            handOver_.Withdrawn();
            return 0;
        case TrayIcon::kCallbackMessage:
            if (keySettingsOpen_) {
                // The modal dialog keeps the focus; a click on the icon brings it forward.
                const int mouse = LOWORD(lParam);
                if (mouse == rinkabo::kMouseLeftDown || mouse == rinkabo::kMouseRightDown) {
                    SetForegroundWindow(GetLastActivePopup(window_));
                }
            } else if (!shuttingDown_) {
                tray_.OnMouseMessage(LOWORD(lParam));
            }
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id >= kMenuFirstId && id < kMenuFirstId + 3) tray_.OnMenu(id - kMenuFirstId);
            return 0;
        }
        case kKeepFlushMessage:
            if (!shuttingDown_) keeper_.Flush();
            return 0;
        case kKeepTellMessage:
            TellQueued();
            return 0;
        case kSecondStartMessage:
            OnSecondStart();
            return 0;
        case kKeyEventMessage:
            OnKeyEvent(wParam);
            return 0;
        case kWaitingKeysMessage:
            if (!keysPolled_) {
                Poll();
                ActOnWaitingKeysSoon();
            }
            return 0;
        case kActionMessage:
            ActOnRequest(static_cast<rinkabo::ActionCode>(wParam));
            return 0;
        case WM_COPYDATA: {
            if (shuttingDown_) return FALSE;
            std::optional<rinkabo::InstanceRequest> request = InstanceRequestFrom(
                reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam),
                comparableSettingsPath_);
            if (!request) return FALSE;
            // Acted on from the message loop, not inside the other start's call.
            if (request->action) {
                PostMessageW(window_, kActionMessage, static_cast<WPARAM>(*request->action), 0);
                return TRUE;
            }
            pendingFiles_.push_back(std::move(request->files));
            PostMessageW(window_, kSecondStartMessage, 0, 0);
            return TRUE;
        }
        case WM_CLOSE:
            // What a polite end-task sends. A poll that waits inside a paste answers sent
            // messages; the exit then waits until that poll is done.
            if (polling_) {
                PostMessageW(window_, WM_CLOSE, 0, 0);
            } else {
                Exit();
            }
            return 0;
        case WM_ENDSESSION:
            if (wParam) Exit();
            return 0;
        case WM_DPICHANGED:
            // The scale of the screen changed: the icon at the size the shell now shows.
            if (!shuttingDown_) {
                trayIcon_.LoadForDpi(HIWORD(wParam));
                trayIcon_.Modify(rinkabo::EncodeTipField(tips_.LastTip()));
            }
            return 0;
        case WM_DESTROY:
            if (!shuttingDown_) Shutdown();
            PostQuitMessage(0);
            return 0;
        default:
            if (message == taskbarCreated_ && taskbarCreated_ != 0 && !shuttingDown_) {
                // Explorer restarted and lost the icon; the scale may have changed meanwhile.
                trayIcon_.LoadForDpi(WindowDpi(window_));
                trayIcon_.Add(rinkabo::EncodeTipField(tips_.LastTip()));
                return 0;
            }
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}
