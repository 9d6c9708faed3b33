#pragma once

#include <QDBusConnection>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/clipboard.h"
#include "pipe_sender.h"

class PortalSignal;

// The clipboard through the portal's Clipboard interface, on a remote-desktop session that was
// granted it: for a desktop with no data-control and no X11 display. SetText offers the text
// (SetSelection with the types the data-control path offers); a program that pastes makes the
// desktop send SelectionTransfer, and the text goes into the descriptor SelectionWrite gives,
// from the event loop, never waiting for the reader; SelectionWriteDone tells how it went.
// Text set before the session is attached is offered once it is.
class PortalClipboard : public rinkabo::Clipboard {
  public:
    // Runs after a reader has been handed the whole text.
    using ReadHandler = std::function<void()>;

    PortalClipboard(QDBusConnection bus, ReadHandler onRead, int timeoutMs = 5000);
    ~PortalClipboard() override;
    PortalClipboard(const PortalClipboard&) = delete;
    PortalClipboard& operator=(const PortalClipboard&) = delete;

    // The session whose clipboard this is, once started with the clipboard; empty: none.
    void Attach(const QString& session);
    bool Attached() const { return !session_.isEmpty(); }
    void SetKeepOutOfHistory(const std::int32_t* keepOutOfHistory) {
        keepOutOfHistory_ = keepOutOfHistory;
    }

    void Clear() override;
    void SetText(const std::u16string& text) override;

  private:
    void Offer();
    void OnTransfer(const QString& mimeType, std::uint32_t serial);
    void WriteDone(std::uint32_t serial, bool success);

    QDBusConnection bus_;
    ReadHandler onRead_;
    int timeoutMs_;
    QString session_;
    std::unique_ptr<PortalSignal> transfers_;
    std::shared_ptr<const std::string> text_;
    bool secret_ = false;
    const std::int32_t* keepOutOfHistory_ = nullptr;
    PipeSender sender_;
};
