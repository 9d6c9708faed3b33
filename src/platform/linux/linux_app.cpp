#include "linux_app.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>

#include "key_settings_dialog.h"
#include "keyboard/consumed_keys.h"
#include "qt_list_file.h"
#include "qt_text.h"
#include "session/wayland_notice.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "xdg_autostart_record.h"

namespace {

const QString kNoTrayMessage = QStringLiteral(
    "通知領域（システムトレイ）が見つかりません。トレイアイコンなしで動作します: "
    "編集ウィンドウを開きます。");
const QString kNoKeyboardMessage =
    QStringLiteral("X サーバーのキーボードに接続できません。キーの組み合わせは働きません。");
const QString kUntypableMessage = QStringLiteral(
    "キーボードで入力できない文字があります（その文字のキーも空きキーもありません）。"
    "その文字は入力されませんでした。");

// Said once on stderr and in a message box that does not hold up the program.
void Tell(const QString& message) {
    std::fprintf(stderr, "rinkabo: %s\n", message.toUtf8().constData());
    auto* box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Rinkabo"), message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

// Qt's own texts (the Yes and No of the clear question) in Japanese, as on Windows.
void LoadJapaneseTranslations() {
    static QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

}  // namespace

LinuxApp::LinuxApp() = default;

LinuxApp::~LinuxApp() {
    if (!shuttingDown_) Exit();
    // First of all members: its controls refer to the display and the list.
    editor_.reset();
}

bool LinuxApp::Start() {
    LoadJapaneseTranslations();
    icon_ = QIcon(QStringLiteral(":/rinkabo.ico"));
    QApplication::setWindowIcon(icon_);
    handOffTimer_.setSingleShot(true);
    QObject::connect(&handOffTimer_, &QTimer::timeout, [this] { handOff_.OnTimer(); });
    typingTimer_.setSingleShot(true);
    QObject::connect(&typingTimer_, &QTimer::timeout, [this] {
        if (!shuttingDown_) typer_.OnTimer();
    });
    keyboard_.SetTypedKeyHandler(
        [this](std::uint8_t keycode, bool down) { watcher_.ExpectTypedEcho(keycode, down); });
    keyboard_.SetUntypableHandler([this](char32_t) {
        if (untypableTold_) return;
        untypableTold_ = true;
        TellWhenTypingEnds(kUntypableMessage);
    });

    // The startup order: the editor (hidden) first, so that the list exists before anything
    // reads it; then the settings, the icon and last the keys.
    editor_ = std::make_unique<EditorForm>(list_, display_, icon_);
    rinkabo::LoadSettings(settings_, store_, SettingsFile());
    clipboard_.SetKeepOutOfHistory(&settings_.KeepOutOfHistory);
    primary_.SetKeepOutOfHistory(&settings_.KeepOutOfHistory);
    handOff_.SetInsertSelection(&primaryInUse_);
    ChooseWaylandPaths();
    // The list left at the last exit, before the icon and the keys can act on it.
    list_.SetChangeHandler([this](rinkabo::ListChange change) { keeper_.OnListChanged(change); });
    if (const std::u16string settingsPath = SettingsFile(); !settingsPath.empty()) {
        keeper_.Start(rinkabo::KeptListPath(settingsPath), *editor_);
    }
    // A session that ends saves the list as the exit does.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, [this] { keeper_.SaveAtExit(); });

    for (std::size_t i = 0; i < rinkabo::kTrayMenuItems.size(); ++i) {
        QObject::connect(menu_.addAction(Q(rinkabo::kTrayMenuItems[i])), &QAction::triggered,
                         [this, i] { controller_.OnMenu(static_cast<int>(i)); });
    }
    trayIcon_.setIcon(icon_);
    QObject::connect(&trayIcon_, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) { OnTrayActivated(reason); });
    tray_.Add(rinkabo::EncodeTipField(list_.Text(0)));
    // The tip is refreshed every 50 ms while the list changes; a tick that finds the tip as it
    // was stops the timer until the next change, so that an idle program does no work.
    QObject::connect(&tipTimer_, &QTimer::timeout, [this] {
        if (shuttingDown_) return;
        const std::u16string before = tips_.LastTip();
        tips_.Tick();
        if (tips_.LastTip() == before) tipTimer_.stop();
    });
    display_.SetChangeHandler([this] {
        if (!shuttingDown_ && !tipTimer_.isActive()) tipTimer_.start(rinkabo::kTipRefreshMs);
    });
    tipTimer_.start(rinkabo::kTipRefreshMs);

    const X11Keyboard::Source keys = keyboard_.Start();
    if (keys == X11Keyboard::Source::Polling) {
        std::fprintf(stderr, "rinkabo: no XInput 2; reading the keyboard every 10 ms\n");
    }
    if (waylandSession_) {
        // Told once the desktop's shortcuts are known to be there or not.
        StartDesktopShortcuts(keys != X11Keyboard::Source::NoDisplay);
    } else if (keys == X11Keyboard::Source::NoDisplay) {
        Tell(kNoKeyboardMessage);
    }
    KeepCombinationsFromOthers();

    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a tray the editor is the only way in.
        Tell(kNoTrayMessage);
        controller_.OpenEditor();
    }
    if (!startFiles_.empty()) {
        // Opened from the event loop, as a later start's files are, with the editor up.
        QTimer::singleShot(0, [this, files = startFiles_] { OnSecondStart(files); });
    }
    return true;
}

void LinuxApp::ChooseWaylandPaths() {
    waylandSession_ = WaylandPath::InWaylandSession();
    if (!waylandSession_) return;
    wayland_ = std::make_unique<WaylandPath>(onWaylandRead_);
    if (!wayland_->Start()) {
        std::fprintf(stderr, "rinkabo: no Wayland compositor answers at WAYLAND_DISPLAY\n");
    }
    wayland_->SetKeepOutOfHistory(&settings_.KeepOutOfHistory);
    // Where no data-control is offered the X11 selection stays: the compositor bridges the
    // selection of XWayland clients to Wayland windows.
    if (rinkabo::Clipboard* clipboard = wayland_->Clipboard()) {
        clipboardInUse_.Use(*clipboard);
        if (rinkabo::Clipboard* primary = wayland_->Primary()) {
            primaryInUse_.Use(*primary);
        } else {
            handOff_.SetInsertSelection(nullptr);
        }
    }
    // XTest reaches only X11 windows in a Wayland session: the virtual keyboard where the
    // compositor offers one, else no keys at all.
    keysInUse_.Use(wayland_->Keys());
    if (!keysInUse_.Any()) ChooseRemoteControl();
}

// The portal is asked from the event loop; the start goes on meanwhile. An activation runs what
// the action's combination and `--action` run.
void LinuxApp::StartDesktopShortcuts(bool x11Display) {
    desktopShortcuts_ = std::make_unique<DesktopShortcuts>(
        DesktopShortcuts::Hooks{[this](rinkabo::ActionCode action) {
                                    if (!shuttingDown_) watcher_.Act(action);
                                },
                                [this, x11Display](bool offered) {
                                    if (!shuttingDown_) TellWaylandSession(x11Display, offered);
                                },
                                [this] { ShowDesktopKeysNote(); }});
    desktopShortcuts_->Start(settings_);
}

void LinuxApp::ShowDesktopKeysNote() {
    if (keySettings_ == nullptr || desktopShortcuts_ == nullptr) return;
    auto* label = keySettings_->findChild<QLabel*>(QLatin1String(kDesktopKeysNoteName));
    const std::optional<QString> note = desktopShortcuts_->Note();
    if (label != nullptr && note) label->setText(*note);
}

void LinuxApp::TellWaylandSession(bool x11Display, bool desktopShortcuts) {
    rinkabo::WaylandSessionFacts facts;
    facts.desktopShortcuts = desktopShortcuts;
    facts.backgroundClipboard = wayland_ && wayland_->Clipboard() != nullptr;
    facts.x11Display = x11Display;
    facts.keysToAnyWindow = keysInUse_.Any();
    facts.program = U16(QCoreApplication::applicationFilePath());
    facts.keysThroughRemoteControl = remote_ != nullptr;
    facts.clipboardThroughRemoteControl = clipboardThroughRemote_;
    if (remote_) facts.keysToAnyWindow = false;
    Tell(Q(rinkabo::WaylandSessionNotice(facts)));
}

rinkabo::WindowOwner LinuxApp::FocusOwner() const {
    // Wayland tells no client which window has the focus: every read counts, nothing dropped.
    return waylandSession_ ? rinkabo::WindowOwner{} : X11FocusOwner();
}

std::u16string LinuxApp::SettingsFile() const {
    const QString folder = QCoreApplication::applicationDirPath();
    const bool portable = QFileInfo(folder + QStringLiteral("/rinkabo.ini")).isFile();
    return rinkabo::ChooseSettingsPath(
        U16(folder), portable, U16(qEnvironmentVariable("XDG_CONFIG_HOME")), U16(QDir::homePath()));
}

InstanceChannel::Outcome LinuxApp::ClaimSettingsFile() {
    // Full paths: the running copy works in another folder.
    startFiles_ = CommandLineFiles();
    // `rinkabo --action …` of a later start: done as its combination, from the event loop.
    instance_.SetActionHandler([this](rinkabo::ActionCode action) {
        QTimer::singleShot(0, [this, action] {
            if (!shuttingDown_) watcher_.Act(action);
        });
    });
    const InstanceChannel::Outcome outcome = instance_.Claim(
        SettingsFile(), startFiles_, [this](const std::vector<std::u16string>& files) {
            // From the event loop, not inside the socket's notification.
            QTimer::singleShot(0, [this, files] { OnSecondStart(files); });
        });
    if (outcome == InstanceChannel::Outcome::Refused) {
        // The program ends after this: the box waits until the user has read why.
        std::fprintf(stderr, "rinkabo: %s\n", instance_.Refusal().toUtf8().constData());
        QMessageBox(QMessageBox::Critical, QStringLiteral("Rinkabo"), instance_.Refusal(),
                    QMessageBox::Ok)
            .exec();
    }
    return outcome;
}

void LinuxApp::OnSecondStart(const std::vector<std::u16string>& files) {
    if (shuttingDown_) return;
    if (keySettings_ != nullptr) {
        // The modal dialog comes forward instead of the editor it holds up.
        keySettings_->raise();
        keySettings_->activateWindow();
    } else {
        controller_.OnSecondStart();
    }
    // The list file is opened also while a modal window is up; its message then shows over it.
    if (!files.empty() && editor_ != nullptr) editor_->OpenFiles(files);
}

void LinuxApp::TellWhenTypingEnds(const QString& message) {
    // A message box that came up now would take the focus the typing goes to, and end it.
    if (typer_.Busy()) {
        QTimer::singleShot(100, &menu_, [this, message] { TellWhenTypingEnds(message); });
    } else if (!shuttingDown_) {
        Tell(message);
    }
}

void LinuxApp::TellKeep(const std::u16string& message) {
    Tell(Q(message));
}

void LinuxApp::SaveSettings() {
    const std::u16string path = SettingsFile();
    // The configuration folder may not exist yet: the file is created on the first OK.
    const bool folderReady = !path.empty() && QDir().mkpath(Q(rinkabo::FolderOf(path)));
    if (!folderReady || !rinkabo::SaveSettings(settings_, store_, path)) {
        Tell(Q(rinkabo::SettingsNotSavedMessage(path)));
    }
}

void LinuxApp::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
    if (shuttingDown_) return;
    const bool left = reason == QSystemTrayIcon::Trigger;
    const bool right = reason == QSystemTrayIcon::Context;
    if (keySettings_ != nullptr) {
        // The modal dialog keeps the focus; a click on the icon brings it forward.
        if (left || right) {
            keySettings_->raise();
            keySettings_->activateWindow();
        }
        return;
    }
    if (left) controller_.OnMouseMessage(rinkabo::kMouseLeftDown);
    if (right) controller_.OnMouseMessage(rinkabo::kMouseRightDown);
}

bool LinuxApp::EditorVisible() {
    return editor_ != nullptr && editor_->isVisible();
}

void LinuxApp::ShowEditor() {
    if (editor_ != nullptr) editor_->ShowAndActivate();
}

void LinuxApp::FocusEditorText() {
    if (editor_ != nullptr) editor_->FocusText();
}

void LinuxApp::PopupMenu() {
    menu_.popup(QCursor::pos());
}

void LinuxApp::KeepCombinationsFromOthers() {
    const std::vector<rinkabo::ConsumedCombination> taken =
        keyboard_.KeepFromOthers(rinkabo::ConsumedCombinations(settings_));
    if (!taken.empty()) Tell(Q(rinkabo::CombinationsTakenMessage(taken)));
}

void LinuxApp::ShowKeySettings() {
    XdgAutostartRecord autostart;
    rinkabo::LoginStart loginStart(autostart, rinkabo::kAutostartEntryFormat,
                                   U16(QCoreApplication::applicationFilePath()));
    ShowKeySettingsDialog(
        settings_,
        [this] {
            // A typing in progress ends here, between two pieces, with no key of it down.
            typer_.Stop();
            SaveSettings();
            keeper_.SettingsChanged();
            if (desktopShortcuts_ != nullptr) desktopShortcuts_->SettingsChanged(settings_);
            KeepCombinationsFromOthers();
        },
        [this](QWidget* dialog) { keySettings_ = dialog; }, loginStart,
        desktopShortcuts_ != nullptr ? desktopShortcuts_->Note() : std::nullopt);
}

void LinuxApp::Exit() {
    if (shuttingDown_) return;
    // From here on no key event and no tip refresh acts, so nothing touches the editor after
    // it is gone.
    shuttingDown_ = true;
    tipTimer_.stop();
    handOffTimer_.stop();
    typer_.Stop();
    keeper_.SaveAtExit();
    // The editor may be below us on the stack, in the loop of one of its modal boxes (the menu
    // of a StatusNotifier tray still works then): it is hidden now and deleted once every loop
    // has returned, in the destructor.
    if (editor_ != nullptr) editor_->hide();
    tray_.Delete();
    keyboard_.Stop();
    QCoreApplication::quit();
}
