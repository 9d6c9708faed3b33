// A Qt text box that the end-to-end tests paste into. Its text goes to the file named by the
// first argument on every change. With a second argument N it takes a paste key N ms late: a
// slow target that reads the clipboard long after the keys. With a third argument L it is busy
// for L ms at its first key press: a lagging target that handles every key after it late,
// reading the keymap only then. With RINKABO_TARGET_KEY_LOG set it appends "press K" or
// "release K" (K the X keycode) to that file for every key event it gets.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QThread>

#include <cstdlib>

namespace {

class SlowTarget : public QPlainTextEdit {
  public:
    SlowTarget(int delayMs, int lagMs) : delayMs_(delayMs), lagMs_(lagMs) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        LogKey("press", *event);
        if (lagMs_ > 0) {
            QThread::msleep(static_cast<unsigned long>(lagMs_));
            lagMs_ = 0;
        }
        if (delayMs_ > 0 && event->matches(QKeySequence::Paste)) {
            QThread::msleep(static_cast<unsigned long>(delayMs_));
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        LogKey("release", *event);
        QPlainTextEdit::keyReleaseEvent(event);
    }

  private:
    static void LogKey(const char* what, const QKeyEvent& event) {
        const QString path = qEnvironmentVariable("RINKABO_TARGET_KEY_LOG");
        if (path.isEmpty()) return;
        QFile log(path);
        if (!log.open(QIODevice::Append)) return;
        log.write(QByteArray(what) + ' ' + QByteArray::number(event.nativeScanCode()) + '\n');
    }

    int delayMs_;
    int lagMs_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString output = QString::fromLocal8Bit(argv[1]);
    SlowTarget box(argc > 2 ? std::atoi(argv[2]) : 0, argc > 3 ? std::atoi(argv[3]) : 0);
    box.setWindowTitle(QStringLiteral("rinkabo-target"));
    box.resize(400, 200);
    box.move(50, 50);
    QObject::connect(&box, &QPlainTextEdit::textChanged, [&box, &output] {
        QFile file(output + QStringLiteral(".tmp"));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(box.toPlainText().toUtf8());
            file.close();
            QFile::remove(output);
            file.rename(output);
        }
    });
    box.show();
    return QApplication::exec();
}
