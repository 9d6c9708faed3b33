#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

// Qt answers the selection requests of other programs without telling who asked. This filter
// sees each request on Qt's own X connection just before Qt answers it, so that the data
// rendered for the answer can be told whose read it is.
class X11SelectionRequests : public QObject, public QAbstractNativeEventFilter {
  public:
    // The one filter, installed on the application at the first call.
    static X11SelectionRequests& Instance();

    // The requestor window of the selection request Qt is answering now; 0 outside an answer
    // (the program reading its own clipboard).
    std::uint32_t Requestor() const { return requestor_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    X11SelectionRequests() = default;

    std::uint32_t requestor_ = 0;
};
