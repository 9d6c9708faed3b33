#include "x11_selection_requests.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

X11SelectionRequests& X11SelectionRequests::Instance() {
    static X11SelectionRequests* filter = [] {
        auto* created = new X11SelectionRequests;
        QCoreApplication::instance()->installNativeEventFilter(created);
        return created;
    }();
    return *filter;
}

bool X11SelectionRequests::nativeEventFilter(const QByteArray& eventType, void* message,
                                             qintptr* result) {
    (void)result;
    if (eventType != QByteArrayLiteral("xcb_generic_event_t")) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Qt answers a request in full before it takes the next event, and every read of the
    // program's own clipboard follows some other event: the requestor is kept only until then.
    if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
        requestor_ = reinterpret_cast<const xcb_selection_request_event_t*>(event)->requestor;
    } else {
        requestor_ = 0;
    }
    return false;
}
