#include "wayland_connection.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>

#include <wayland-client.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ext-data-control-v1-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

struct WaylandConnection::Impl {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QSocketNotifier> writable;
    bool failed = false;

    // Announced globals, bound after the first round trip so that the choice between the two
    // data-control protocols sees both.
    std::uint32_t seatName = 0, seatVersion = 0;
    std::uint32_t extName = 0, wlrName = 0, wlrVersion = 0, keyboardName = 0;

    void Fail() {
        if (failed) return;
        failed = true;
        const int error = wl_display_get_error(display);
        std::fprintf(stderr, "rinkabo: the Wayland connection failed: %s\n", std::strerror(error));
        // Called from the notifiers' own signals: they go once the signal has returned.
        for (auto* notifier : {&readable, &writable}) {
            if (*notifier) {
                (*notifier)->setEnabled(false);
                notifier->release()->deleteLater();
            }
        }
    }

    // Reads what the compositor sent and runs its handlers; never blocks: the socket is
    // readable when this runs.
    void ReadAndDispatch() {
        if (failed) return;
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) return Fail();
        }
        if (wl_display_read_events(display) < 0) return Fail();
        DispatchPending();
    }

    void DispatchPending() {
        if (failed) return;
        if (wl_display_dispatch_pending(display) < 0) return Fail();
        Flush();
    }

    void Flush() {
        if (failed) return;
        if (wl_display_flush(display) >= 0) {
            if (writable) writable->setEnabled(false);
            return;
        }
        if (errno != EAGAIN) return Fail();
        if (!writable) {
            writable = std::make_unique<QSocketNotifier>(wl_display_get_fd(display),
                                                         QSocketNotifier::Write);
            QObject::connect(writable.get(), &QSocketNotifier::activated, [this] { Flush(); });
        }
        writable->setEnabled(true);
    }

    static void Global(void* data, wl_registry*, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto* self = static_cast<Impl*>(data);
        const auto is = [interface](const wl_interface& known) {
            return std::strcmp(interface, known.name) == 0;
        };
        if (is(wl_seat_interface) && self->seatName == 0) {
            self->seatName = name;
            self->seatVersion = version;
        } else if (is(ext_data_control_manager_v1_interface)) {
            self->extName = name;
        } else if (is(zwlr_data_control_manager_v1_interface)) {
            self->wlrName = name;
            self->wlrVersion = version;
        } else if (is(zwp_virtual_keyboard_manager_v1_interface)) {
            self->keyboardName = name;
        }
    }

    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
};

std::unique_ptr<WaylandConnection> WaylandConnection::Open() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return nullptr;
    return std::unique_ptr<WaylandConnection>(new WaylandConnection(display));
}

WaylandConnection::WaylandConnection(wl_display* display)
    : display_(display), impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.display = display;
    d.registry = wl_display_get_registry(display);
    static const wl_registry_listener kRegistryListener = {&Impl::Global, &Impl::GlobalRemove};
    wl_registry_add_listener(d.registry, &kRegistryListener, &d);
    // Start-up only: the globals must be known before anything is chosen.
    if (wl_display_roundtrip(display) < 0) {
        d.Fail();
        return;
    }
    const auto bind = [&d](std::uint32_t name, const wl_interface* interface,
                           std::uint32_t version) {
        return static_cast<wl_proxy*>(wl_registry_bind(d.registry, name, interface, version));
    };
    if (d.seatName != 0) {
        globals_.seat = reinterpret_cast<wl_seat*>(
            bind(d.seatName, &wl_seat_interface, std::min<std::uint32_t>(d.seatVersion, 5)));
    }
    if (d.extName != 0) {
        globals_.dataControlManager = bind(d.extName, &ext_data_control_manager_v1_interface, 1);
        globals_.dataControl = WaylandSessionOffers::DataControl::Ext;
    } else if (d.wlrName != 0) {
        globals_.dataControlManager = bind(d.wlrName, &zwlr_data_control_manager_v1_interface,
                                           std::min<std::uint32_t>(d.wlrVersion, 2));
        globals_.dataControl = WaylandSessionOffers::DataControl::Wlr;
    }
    if (d.keyboardName != 0) {
        globals_.virtualKeyboardManager =
            bind(d.keyboardName, &zwp_virtual_keyboard_manager_v1_interface, 1);
    }
    if (wl_display_roundtrip(display) < 0) {
        d.Fail();
        return;
    }
    d.readable =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
    QObject::connect(d.readable.get(), &QSocketNotifier::activated, [&d] { d.ReadAndDispatch(); });
}

WaylandConnection::~WaylandConnection() {
    impl_->readable.reset();
    impl_->writable.reset();
    if (globals_.virtualKeyboardManager != nullptr) {
        wl_proxy_destroy(globals_.virtualKeyboardManager);
    }
    if (globals_.dataControlManager != nullptr) {
        // Both managers' destructor request has the same opcode.
        wl_proxy_marshal_flags(globals_.dataControlManager, EXT_DATA_CONTROL_MANAGER_V1_DESTROY,
                               nullptr, wl_proxy_get_version(globals_.dataControlManager),
                               WL_MARSHAL_FLAG_DESTROY);
    }
    if (globals_.seat != nullptr) wl_seat_destroy(globals_.seat);
    if (impl_->registry != nullptr) wl_registry_destroy(impl_->registry);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

WaylandSessionOffers WaylandConnection::Offers() const {
    WaylandSessionOffers offers;
    offers.connected = !impl_->failed;
    offers.seat = globals_.seat != nullptr;
    offers.dataControl = globals_.dataControl;
    offers.primarySelection = globals_.dataControl == WaylandSessionOffers::DataControl::Ext ||
                              (globals_.dataControl == WaylandSessionOffers::DataControl::Wlr &&
                               wl_proxy_get_version(globals_.dataControlManager) >= 2);
    offers.virtualKeyboard = globals_.virtualKeyboardManager != nullptr && offers.seat;
    return offers;
}

void WaylandConnection::Flush() {
    impl_->Flush();
}

bool WaylandConnection::Failed() const {
    return impl_->failed;
}

bool WaylandConnection::Sync() {
    Impl& d = *impl_;
    if (d.failed) return false;
    wl_event_queue* queue = wl_display_create_queue(display_);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_callback* callback = wl_display_sync(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    bool done = false;
    static const wl_callback_listener kDone = {
        [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback_add_listener(callback, &kDone, &done);
    int result = 0;
    while (!done && result >= 0) result = wl_display_dispatch_queue(display_, queue);
    wl_callback_destroy(callback);
    wl_event_queue_destroy(queue);
    if (result < 0) {
        d.Fail();
        return false;
    }
    // Events for the main queue may have been read meanwhile, with nothing left on the socket
    // to wake the notifier for them.
    QTimer::singleShot(0, d.readable.get(), [&d] { d.DispatchPending(); });
    return true;
}

WaylandSessionOffers ProbeWaylandSession() {
    const std::unique_ptr<WaylandConnection> connection = WaylandConnection::Open();
    return connection ? connection->Offers() : WaylandSessionOffers{};
}
