#include "x11_window_owner.h"

#include <QGuiApplication>

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace {

// Deeper trees are not walked: a window nested this far is no one's top level.
constexpr int kMaxTreeDepth = 64;

xcb_connection_t* Connection() {
    const auto* x11 = qGuiApp == nullptr
                          ? nullptr
                          : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t WmPidAtom(xcb_connection_t* connection) {
    static const xcb_atom_t atom = [connection] {
        const char name[] = "_NET_WM_PID";
        ReplyPtr<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }();
    return atom;
}

std::uint64_t WmPid(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t atom = WmPidAtom(connection);
    if (atom == XCB_ATOM_NONE) return 0;
    ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

rinkabo::WindowOwner X11WindowOwner(std::uint32_t window) {
    rinkabo::WindowOwner owner;
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == XCB_NONE) return owner;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    owner.client = window & ~setup->resource_id_mask;
    // Walked up to the root; a window gone meanwhile leaves the top level untold.
    xcb_window_t current = window;
    for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
        if (owner.process == 0) owner.process = WmPid(connection, current);
        ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr),
            &std::free);
        if (!tree) break;
        if (tree->parent == XCB_NONE || tree->parent == tree->root) {
            // The root itself is no program's window.
            if (current != tree->root) owner.topLevel = current;
            break;
        }
        current = tree->parent;
    }
    return owner;
}

rinkabo::WindowOwner X11FocusOwner() {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return {};
    ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
        &std::free);
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return {};
    }
    return X11WindowOwner(focus->focus);
}

rinkabo::WindowOwner X11ReaderOwner(std::uint32_t requestor) {
    if (requestor != XCB_NONE) return X11WindowOwner(requestor);
    rinkabo::WindowOwner self;
    if (xcb_connection_t* connection = Connection()) {
        self.client = xcb_get_setup(connection)->resource_id_base;
    }
    self.process = static_cast<std::uint64_t>(::getpid());
    return self;
}
