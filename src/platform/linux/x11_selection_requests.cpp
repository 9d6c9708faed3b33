#include "x11_selection_requests.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

X11SelectionRequests& X11SelectionRequests::Instance() {
    static X11SelectionRequests* filter = [] {
        auto* created = new X11SelectionRequests;
        QCoreApplication::instance()->installNativeEventFilter(created);
        QCoreApplication::instance()->installEventFilter(created);
        return created;
    }();
    return *filter;
}

// Qt answers a request in full before it takes the next X event, and it does so outside the
// delivery of any Qt event. The program reads its own clipboard only inside such a delivery (a
// key or a click in its editor), which may come after further X events have been taken: the
// requestor is kept only until the next X event or Qt event, whichever comes first.
bool X11SelectionRequests::nativeEventFilter(const QByteArray& eventType, void* message,
                                             qintptr* result) {
    (void)result;
    if (eventType != QByteArrayLiteral("xcb_generic_event_t")) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
        requestor_ = reinterpret_cast<const xcb_selection_request_event_t*>(event)->requestor;
    } else {
        requestor_ = 0;
    }
    return false;
}

bool X11SelectionRequests::eventFilter(QObject* watched, QEvent* event) {
    (void)watched;
    (void)event;
    requestor_ = 0;
    return false;
}
