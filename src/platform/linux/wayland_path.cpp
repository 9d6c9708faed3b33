#include "wayland_path.h"

#include <QtGlobal>

#include "wayland_connection.h"
#include "wayland_keyboard.h"

bool WaylandPath::InWaylandSession() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

WaylandPath::WaylandPath(WaylandClipboard::ReadHandler onRead) : onRead_(std::move(onRead)) {}

// The parts go before the connection they speak through.
WaylandPath::~WaylandPath() {
    keyboard_.reset();
    primary_.reset();
    clipboard_.reset();
    connection_.reset();
}

bool WaylandPath::Start() {
    connection_ = WaylandConnection::Open();
    if (!connection_) return false;
    const WaylandSessionOffers offers = connection_->Offers();
    if (offers.dataControl != WaylandSessionOffers::DataControl::None && offers.seat) {
        clipboard_ = std::make_unique<WaylandClipboard>(*connection_, onRead_);
        if (!clipboard_->Usable()) clipboard_.reset();
    }
    if (clipboard_ && offers.primarySelection) {
        primary_ = std::make_unique<WaylandClipboard>(*connection_, onRead_,
                                                      WaylandClipboard::Selection::Primary);
        if (!primary_->Usable()) primary_.reset();
    }
    if (offers.virtualKeyboard) {
        keyboard_ = std::make_unique<WaylandKeyboard>(*connection_);
        if (!keyboard_->Start()) keyboard_.reset();
    }
    return true;
}

WaylandSessionOffers WaylandPath::Offers() const {
    return connection_ ? connection_->Offers() : WaylandSessionOffers{};
}

rinkabo::Clipboard* WaylandPath::Clipboard() {
    return clipboard_.get();
}

rinkabo::Clipboard* WaylandPath::Primary() {
    return primary_.get();
}

rinkabo::KeyInjector* WaylandPath::Keys() {
    return keyboard_.get();
}

void WaylandPath::SetKeepOutOfHistory(const std::int32_t* keepOutOfHistory) {
    if (clipboard_) clipboard_->SetKeepOutOfHistory(keepOutOfHistory);
    if (primary_) primary_->SetKeepOutOfHistory(keepOutOfHistory);
}
