#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "editor_form.h"
#include "engine/entry_list.h"
#include "instance_lock.h"
#include "keep/list_keeper.h"
#include "keyboard/entry_typing.h"
#include "keyboard/key_event_state.h"
#include "keyboard/key_poller.h"
#include "keyboard/poller_holding_device.h"
#include "keyboard_hook.h"
#include "poll_timer.h"
#include "settings/settings.h"
#include "tray/status_tip.h"
#include "tray/tray_menu.h"
#include "tray_icon.h"
#include "win32_clipboard.h"
#include "win32_kept_list_file.h"
#include "win32_keyboard.h"
#include "win32_list_display.h"
#include "win32_paste_offer.h"
#include "win32_profile_store.h"
#include "win32_typing.h"
#include "window_binding.h"

// The program: a hidden window that owns the tray icon, the tip timer, the popup menu and
// the key poller's messages, and everything that lives from startup to exit.
class TrayApp : public rinkabo::WindowServices {
  public:
    static constexpr wchar_t kClassName[] = L"RinkaboTray";
    static constexpr wchar_t kTitle[] = L"Rinkabo";
    static constexpr UINT kPollMessage = WM_APP + 1;
    // Posted to itself when a second copy handed over, so that the editor comes up from the
    // message loop rather than inside the second copy's call.
    static constexpr UINT kSecondStartMessage = WM_APP + 2;
    // Posted to itself with the action (wParam) that a later start's command line handed over.
    static constexpr UINT kActionMessage = WM_APP + 3;
    // Sent by the keyboard hook's thread for each key event (KeyboardHook::Pack in wParam).
    static constexpr UINT kKeyEventMessage = WM_APP + 4;
    // Posted to itself when a key event's poll was held: acted on from the message loop.
    static constexpr UINT kWaitingKeysMessage = WM_APP + 5;
    static constexpr int kMenuFirstId = 3000;
    // The kept list is written when the work at hand is done; its messages are shown from the
    // message loop, so that neither a step nor the startup waits for them.
    static constexpr UINT kKeepFlushMessage = WM_APP + 20;
    static constexpr UINT kKeepTellMessage = WM_APP + 21;

    explicit TrayApp(HINSTANCE instance) : instance_(instance) {}
    TrayApp(const TrayApp&) = delete;
    TrayApp& operator=(const TrayApp&) = delete;

    // Starts up, runs the message loop until exit, and returns the exit code. A second start
    // with the same settings file hands over to the running copy and returns 0 at once.
    int Run();

    // rinkabo::WindowServices
    bool EditorVisible() override;
    void ShowEditor() override;
    void FocusEditorText() override;
    void PopupMenu() override;
    void ShowKeySettings() override;
    // Runs the shutdown and ends the program; every way out (the menu, WM_CLOSE, the end of
    // the session) comes here.
    void Exit() override;

  private:
    template <class Owner>
    friend LRESULT CALLBACK BoundWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool Startup();
    void Shutdown();
    void Poll();
    // Keys from the hook, or polled where the hook cannot see them: when it could not be
    // installed, or while `foreground` belongs to a process of higher integrity.
    void ChooseKeySource(HWND foreground);
    static void CALLBACK OnForegroundChange(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD,
                                            DWORD);
    void OnKeyEvent(WPARAM packed);
    void ActOnWaitingKeysSoon();
    void StartTipTimer();
    // Ends a typing's watch of the modifiers; the keys it kept from the system and gave back
    // as the program's own count as the user's again.
    void StopModifierWatch();
    void PauseHookForTyping();
    void ResumeHookAfterTyping();
    // Does what the action's combination would do, with the keys held now.
    void ActOnRequest(rinkabo::ActionCode action);
    void RetryClipboardSoon();
    void TypeCurrentEntry(const rinkabo::KeySnapshot& held);
    void ArmTypingTimer(int milliseconds);
    bool ClipboardReadyForPaste();
    void SaveSettings();
    void OnSecondStart();
    // The editor up in front, or the modal window that holds it up.
    void BringUpEditor();
    void TellQueued();
    std::u16string SettingsFile() const;

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HMENU menu_ = nullptr;
    UINT taskbarCreated_ = 0;
    bool shuttingDown_ = false;
    bool polling_ = false;
    bool keySettingsOpen_ = false;
    std::u16string comparableSettingsPath_;
    // Files of this start and of later starts, opened in turn from the message loop.
    std::deque<std::vector<std::u16string>> pendingFiles_;
    InstanceLock instanceLock_;

    rinkabo::Settings settings_;
    Win32ListDisplay display_;
    Win32Clipboard clipboardDevice_;
    // Emptying another program's clipboard answers its messages, a poll among them: a poll in a
    // clipboard call only notes the keys (poller_ is constructed below, used only later).
    rinkabo::PollerHoldingDevice heldClipboardDevice_{clipboardDevice_, poller_};
    rinkabo::RetryingClipboard clipboard_{heldClipboardDevice_, [this] { RetryClipboardSoon(); }};
    Win32PasteOffer pasteOffer_;
    rinkabo::PasteHandOver handOver_{pasteOffer_, clipboard_};
    rinkabo::EntryList list_{display_, clipboard_, settings_};
    EditorForm editor_;
    Win32ProfileStore store_;
    TrayIcon trayIcon_;
    Win32KeptListFile keptFile_;
    std::deque<std::u16string> toTell_;
    rinkabo::ListKeeper keeper_{
        keptFile_, settings_, list_,
        rinkabo::ListKeeper::Hooks{[this] { return editor_.Text(); },
                                   [this](const std::u16string& message) {
                                       toTell_.push_back(message);
                                       PostMessageW(window_, kKeepTellMessage, 0, 0);
                                   },
                                   [this] { PostMessageW(window_, kKeepFlushMessage, 0, 0); }}};
    rinkabo::TipRefresher tips_{list_, trayIcon_};
    rinkabo::TrayController tray_{*this};
    // The keys as the hook reports them, what the poller reads while the hook sees the keys.
    rinkabo::KeyEventState keyEvents_;
    KeyboardHook keyboardHook_;
    bool hooked_ = false;
    bool keysPolled_ = false;
    bool hookPausedForTyping_ = false;
    bool tipTimerRunning_ = false;
    HWINEVENTHOOK foregroundHook_ = nullptr;
    // The window in front when the key source was last chosen.
    HWND foreground_ = nullptr;
    // The modifiers a typing keeps from the system count as held for the combinations.
    Win32KeySampler sampler_{[this](std::uint8_t code) {
        return modifierWatch_.Watching() && modifierWatch_.Holds(code);
    }};
    Win32KeyInjector injector_;
    rinkabo::KeyPoller poller_{settings_,
                               sampler_,
                               injector_,
                               [this](rinkabo::ActionCode action) { list_.StepAndCopy(action); },
                               [this] { return ClipboardReadyForPaste(); },
                               &handOver_};
    PollTimer pollTimer_;
    // TypeText: the Paste combination types the entry, a piece at each tick of a timer.
    Win32TypingInjector typingInjector_;
    HeldModifierWatch modifierWatch_;
    rinkabo::EntryTyper typer_{typingInjector_, settings_, [this](int ms) { ArmTypingTimer(ms); },
                               [this](std::uint8_t key) { return modifierWatch_.Holds(key); },
                               [] {
                                   return static_cast<std::uint64_t>(
                                       reinterpret_cast<std::uintptr_t>(GetForegroundWindow()));
                               }};
};
