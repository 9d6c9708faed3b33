#include "x11_catch_up.h"

#include <X11/Xutil.h>

namespace {

// A window that does not answer pings is taken to handle its keys within this time; so is one
// that has not answered for longer than the second (it may have stopped answering at all).
constexpr std::chrono::milliseconds kAssumedLag{300};
constexpr std::chrono::seconds kUnansweredAfter{5};
// The answers are told apart from a window manager's own by serials far from a server time.
constexpr long kFirstSerial = 0x52000000;

}  // namespace

X11CatchUp::X11CatchUp(Display* display)
    : display_(display),
      protocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
      ping_(XInternAtom(display, "_NET_WM_PING", False)),
      serial_(kFirstSerial) {
    // A window answers a ping on the root window, to the clients that listen to its
    // substructure (as the protocol says) or to its structure (as some toolkits send it).
    XWindowAttributes root{};
    XGetWindowAttributes(display_, DefaultRootWindow(display_), &root);
    XSelectInput(display_, DefaultRootWindow(display_),
                 root.your_event_mask | SubstructureNotifyMask | StructureNotifyMask);
}

Window X11CatchUp::PingableFocus() const {
    Window window = 0;
    int revertTo = 0;
    XGetInputFocus(display_, &window, &revertTo);
    const Window rootWindow = DefaultRootWindow(display_);
    // The focus may sit on a child of the window that speaks the protocols.
    while (window != 0 && window != PointerRoot && window != rootWindow) {
        Atom* atoms = nullptr;
        int count = 0;
        if (XGetWMProtocols(display_, window, &atoms, &count) != 0) {
            bool pings = false;
            for (int i = 0; i < count; ++i) pings = pings || atoms[i] == ping_;
            XFree(atoms);
            if (pings) return window;
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display_, window, &root, &parent, &children, &childCount) == 0) break;
        if (children != nullptr) XFree(children);
        window = parent;
    }
    return 0;
}

X11CatchUp::Clock::time_point X11CatchUp::HandledBefore(Clock::time_point now) const {
    const bool unanswered = sentAt_ != Clock::time_point{} && now - sentAt_ > kUnansweredAfter;
    if (!pingable_ || unanswered) return now - kAssumedLag;
    return answered_;
}

void X11CatchUp::Ask(Clock::time_point now) {
    if (sentAt_ != Clock::time_point{} && now - sentAt_ <= kUnansweredAfter) return;
    const Window window = PingableFocus();
    pingable_ = window != 0;
    if (!pingable_) {
        sentAt_ = {};
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping_);
    event.xclient.data.l[1] = ++serial_;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
    askedWindow_ = window;
    sentAt_ = now;
}

bool X11CatchUp::OnEvent(const XEvent& event) {
    if (event.type != ClientMessage || event.xclient.message_type != protocols_ ||
        event.xclient.format != 32 || event.xclient.data.l[0] != static_cast<long>(ping_)) {
        return false;
    }
    if (sentAt_ != Clock::time_point{} && event.xclient.data.l[1] == serial_ &&
        static_cast<Window>(event.xclient.data.l[2]) == askedWindow_) {
        answered_ = sentAt_;
        sentAt_ = {};
    }
    return true;
}
