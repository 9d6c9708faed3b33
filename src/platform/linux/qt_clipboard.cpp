#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMimeData>

#include "qt_text.h"
#include "x11_selection_requests.h"

namespace {

// What password managers put beside a secret; clipboard managers then keep no copy of it.
const QString kHistoryHintType = QStringLiteral("x-kde-passwordManagerHint");

// Text on offer that tells when it is handed out: Qt's xcb clipboard renders the data for
// each request through retrieveData.
class ServedText : public QMimeData {
  public:
    ServedText(const QString& text, QtClipboard::ReadHandler onRead) : onRead_(std::move(onRead)) {
        setText(text);
    }

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        // A manager asking for the hint has not read the text.
        if (onRead_ && mimeType != kHistoryHintType) {
            // Queued: the answer to the requestor is still being built.
            QMetaObject::invokeMethod(
                qApp,
                [onRead = onRead_, requestor = X11SelectionRequests::Instance().Requestor()] {
                    onRead(requestor);
                },
                Qt::QueuedConnection);
        }
        return QMimeData::retrieveData(mimeType, type);
    }

  private:
    QtClipboard::ReadHandler onRead_;
};

}  // namespace

void QtClipboard::SetText(const std::u16string& text) {
    // Watching the requests from before the first one can come.
    X11SelectionRequests::Instance();
    QString plain = Q(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* data = new ServedText(plain, onRead_);
    if (keepOutOfHistory_ != nullptr && *keepOutOfHistory_ != 0) {
        data->setData(kHistoryHintType, QByteArrayLiteral("secret"));
    }
    QGuiApplication::clipboard()->setMimeData(
        data, selection_ == Selection::Primary ? QClipboard::Selection : QClipboard::Clipboard);
}
