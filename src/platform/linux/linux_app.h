#pragma once

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "chosen_paths.h"
#include "desktop_shortcuts.h"
#include "editor_form.h"
#include "engine/entry_list.h"
#include "engine/lending_clipboard.h"
#include "instance_channel.h"
#include "keep/list_keeper.h"
#include "keyboard/entry_typing.h"
#include "keyboard/key_watcher.h"
#include "keyboard/paste_hand_off.h"
#include "posix_kept_list_file.h"
#include "qt_clipboard.h"
#include "qt_list_display.h"
#include "qt_tray_icon.h"
#include "remote_control_path.h"
#include "settings/ini_file_store.h"
#include "settings/settings.h"
#include "tray/status_tip.h"
#include "tray/tray_menu.h"
#include "wayland_path.h"
#include "x11_keyboard.h"
#include "x11_window_owner.h"

// The program: the tray icon, its tip timer and menu, the key watcher and everything that
// lives from startup to exit.
class LinuxApp : public rinkabo::WindowServices {
  public:
    LinuxApp();
    ~LinuxApp() override;
    LinuxApp(const LinuxApp&) = delete;
    LinuxApp& operator=(const LinuxApp&) = delete;

    // Runs when this copy is the one for its settings file. HandedOver: another copy uses the
    // file and has been asked to bring its editor up; this one should end. Refused: the user
    // has been told why this copy must not run; it should end with a failure.
    InstanceChannel::Outcome ClaimSettingsFile();
    // Starts up; false when the program cannot run.
    bool Start();

    // rinkabo::WindowServices
    bool EditorVisible() override;
    void ShowEditor() override;
    void FocusEditorText() override;
    void PopupMenu() override;
    void ShowKeySettings() override;
    void Exit() override;

  private:
    // Typing for the paste: each event is announced to the watcher first, so that its echo
    // fires nothing, as injected keys never do on Windows. A keyboard that is polled reports no
    // echo, so nothing is announced that would wait for one for ever.
    class AnnouncingInjector : public rinkabo::KeyInjector {
      public:
        AnnouncingInjector(X11Keyboard& keyboard, rinkabo::KeyWatcher& watcher)
            : keyboard_(keyboard), watcher_(watcher) {}
        void Send(const rinkabo::KeyEvent& event) override {
            // A character's keys are announced by the keyboard, which picks them.
            if (event.character == 0 && keyboard_.ReportsInjectedKeys()) {
                watcher_.ExpectEcho(event);
            }
            keyboard_.Send(event);
        }
        void Pause(int milliseconds) override { keyboard_.Pause(milliseconds); }
        bool CanSendNow(const rinkabo::KeyEvent& event) override {
            return keyboard_.CanSendNow(event);
        }

      private:
        X11Keyboard& keyboard_;
        rinkabo::KeyWatcher& watcher_;
    };

    void ChooseWaylandPaths();
    void TellWaylandSession(bool x11Display, bool desktopShortcuts);
    void StartDesktopShortcuts(bool x11Display);
    void ShowDesktopKeysNote();
    void ChooseRemoteControl();
    rinkabo::WindowOwner FocusOwner() const;
    void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void SaveSettings();
    // Grabs the combinations' trigger keys with ConsumeKeys on (or lets them go); tells those
    // another program holds.
    void KeepCombinationsFromOthers();
    void OnSecondStart(const std::vector<std::u16string>& files);
    static void TellKeep(const std::u16string& message);
    void TellWhenTypingEnds(const QString& message);
    std::u16string SettingsFile() const;

    rinkabo::Settings settings_;
    QtListDisplay display_;
    // A read of either selection; whose it was is asked only while a paste waits for a read.
    QtClipboard::ReadHandler onSelectionRead_ = [this](std::uint32_t requestor) {
        pastedRunTaken_ = true;
        if (handOff_.InFlight()) handOff_.OnTextRead(X11ReaderOwner(requestor));
    };
    QtClipboard clipboard_{onSelectionRead_};
    // What Shift+Insert pastes in terminals such as xterm.
    QtClipboard primary_{onSelectionRead_, QtClipboard::Selection::Primary};
    // In a Wayland session: the program's own compositor connection and what it offers. A
    // data-control read cannot be told by reader, and a clipboard history reads each new offer
    // at once; so a read counts as the target's only when the offer it read was made before
    // the paste was pressed. An offer made for the paste itself (a queued paste's line, the
    // primary selection of Shift+Insert) is then waited on for the whole hold.
    bool waylandSession_ = false;
    std::uint64_t offersAtPress_ = 0;
    std::unique_ptr<WaylandPath> wayland_;
    WaylandClipboard::ReadHandler onWaylandRead_ = [this](std::uint64_t offer) {
        pastedRunTaken_ = true;
        if (handOff_.InFlight() && offer <= offersAtPress_) handOff_.OnTextRead({});
    };
    // Where the session has no virtual keyboard: the keys, and where nothing else serves the
    // clipboard, through the desktop's remote-control portal. A typing pastes what it cannot
    // type, each run once its paste was read (any read: the portal does not say whose).
    std::unique_ptr<RemoteControlPath> remote_;
    bool clipboardThroughRemote_ = false;
    bool pastedRunTaken_ = false;
    bool pastedTold_ = false;
    ChosenClipboard clipboardInUse_{clipboard_};
    ChosenClipboard primaryInUse_{primary_};
    // The list's clipboard, lent to a typing's pasted runs.
    rinkabo::LendingClipboard lendingClipboard_{clipboardInUse_};
    QTimer handOffTimer_;
    rinkabo::KeyWatcher watcher_{
        settings_, [this](rinkabo::ActionCode action) { list_.StepAndCopy(action); },
        [this](const rinkabo::KeySnapshot& held) {
            if (settings_.TypeText != 0) {
                // Typed, not pasted: the clipboard only takes its usual step.
                typer_.Type(rinkabo::TextToType(list_, settings_), held);
                list_.StepAndCopy(rinkabo::Forward);
            } else {
                offersAtPress_ = WaylandClipboard::NewestOffer();
                handOff_.Paste([this] { list_.StepAndCopy(rinkabo::Forward); });
            }
        }};
    X11Keyboard keyboard_{
        [this](std::uint8_t keycode, std::uint8_t virtualKey, bool down, bool synthetic) {
            if (!shuttingDown_) watcher_.OnKey(keycode, virtualKey, down, synthetic);
        },
        [this] { watcher_.ReleaseAll(); }};
    AnnouncingInjector injector_{keyboard_, watcher_};
    // The seam for another way of sending keys: whatever the session offers, chosen at start.
    ChosenInjector keysInUse_{&injector_};
    rinkabo::PasteHandOff handOff_{lendingClipboard_,
                                   keysInUse_,
                                   settings_,
                                   watcher_.Snapshot(),
                                   [this](int ms) {
                                       if (ms < 0) {
                                           handOffTimer_.stop();
                                       } else {
                                           handOffTimer_.start(ms);
                                       }
                                   },
                                   [this] { return FocusOwner(); }};
    rinkabo::EntryList list_{display_, handOff_, settings_};
    // TypeText: the entry typed a piece at each tick of a timer. A modifier counts as held as
    // long as the watcher has not seen it go up, its lifting by the typing included.
    QTimer typingTimer_;
    rinkabo::EntryTyper typer_{
        keysInUse_, settings_,
        [this](int ms) {
            if (ms < 0) {
                typingTimer_.stop();
            } else {
                typingTimer_.start(ms);
            }
        },
        [this](std::uint8_t key) { return watcher_.Snapshot().IsDown(key); },
        // Wayland tells no client which window has the focus.
        [this] { return waylandSession_ ? std::uint64_t{0} : keyboard_.FocusedWindow(); }};
    std::unique_ptr<EditorForm> editor_;
    rinkabo::IniFileStore store_;
    PosixKeptListFile keptFile_;
    rinkabo::ListKeeper keeper_{
        keptFile_, settings_, list_,
        rinkabo::ListKeeper::Hooks{
            [this] { return editor_ != nullptr ? editor_->Text() : std::u16string(); },
            [](const std::u16string& message) { TellKeep(message); },
            [this] {
                QTimer::singleShot(0, &menu_, [this] {
                    if (!shuttingDown_) keeper_.Flush();
                });
            }}};
    InstanceChannel instance_;
    QIcon icon_;
    QSystemTrayIcon trayIcon_;
    QtTrayIcon tray_{trayIcon_};
    rinkabo::TipRefresher tips_{list_, tray_};
    rinkabo::TrayController controller_{*this};
    QMenu menu_;
    QTimer tipTimer_;
    QWidget* keySettings_ = nullptr;
    bool shuttingDown_ = false;
    // A character without a key has been reported: once a run is enough.
    bool untypableTold_ = false;
    // The files named on this start's command line, opened once the program runs.
    std::vector<std::u16string> startFiles_;
    // In a Wayland session: the actions bound as the desktop's global shortcuts where its portal
    // offers them. Last, so that it goes first: its hooks reach everything above.
    std::unique_ptr<DesktopShortcuts> desktopShortcuts_;
};
