// A window from which the end-to-end tests drag files onto the editor, as a file manager
// would: a press of the left button in it starts a drag of the files named on the command
// line (text/uri-list), which the pointer, moved by xdotool, carries over XDND to the window
// where the button goes up. Prints "dropped" or "not dropped" when the drag has ended.
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>
#include <utility>

namespace {

class DragSource : public QLabel {
  public:
    explicit DragSource(QList<QUrl> urls)
        : QLabel(QStringLiteral("drag from here")), urls_(std::move(urls)) {}

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* mime = new QMimeData;
        mime->setUrls(urls_);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("%s\n", action == Qt::CopyAction ? "dropped" : "not dropped");
        std::fflush(stdout);
    }

  private:
    QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i) {
        urls.append(
            QUrl::fromLocalFile(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath()));
    }
    DragSource source(urls);
    source.setWindowTitle(QStringLiteral("rinkabo-drag"));
    source.resize(160, 80);
    source.move(700, 500);
    source.show();
    return QApplication::exec();
}
