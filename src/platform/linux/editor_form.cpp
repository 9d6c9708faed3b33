#include "editor_form.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "document_text.h"
#include "keyboard/keysym_map.h"
#include "layout/dpi_scale.h"
#include "qt_text.h"

namespace {

void Place(QWidget* control, const rinkabo::ControlRect& r) {
    // A control refuses a negative size; the layout has already kept the old one.
    control->setGeometry(r.left, r.top, r.width, r.height);
}

// The virtual-key code of a key event: X reports the keysym as the native key.
int VirtualKeyOf(const QKeyEvent* event) {
    return rinkabo::GenericVirtualKey(
        rinkabo::VirtualKeyForKeysym(static_cast<rinkabo::Keysym>(event->nativeVirtualKey())));
}

}  // namespace

EditorForm::EditorForm(rinkabo::EntryList& list, QtListDisplay& display, const QIcon& icon)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint),
      display_(display),
      logic_(std::make_unique<rinkabo::EditorLogic>(*this, list)),
      text_(new RawTextEdit(this)),
      list_(new QListWidget(this)),
      import_(new QPushButton(Q(rinkabo::kImportCaption), this)),
      clear_(new QPushButton(Q(rinkabo::kClearCaption), this)) {
    setWindowTitle(Q(rinkabo::kEditorCaption));
    setWindowIcon(icon);
    fileOpener_ = std::make_unique<rinkabo::ListFileOpener>(
        fileSource_, cp932_, *logic_, [this](const rinkabo::ListFileOpener::Notice& notice) {
            std::fprintf(stderr, "rinkabo: %s\n", Q(notice.text).toUtf8().constData());
            QMessageBox box(notice.warning ? QMessageBox::Warning : QMessageBox::Information,
                            QStringLiteral("Rinkabo"), Q(notice.text), QMessageBox::Ok, this);
            box.exec();
        });
    setAcceptDrops(true);

    // Positions are design pixels at 96 DPI, scaled like the fonts.
    const int dpi = screen() != nullptr ? qRound(screen()->logicalDotsPerInchY()) : 96;
    layout_ = rinkabo::ScaledEditorLayout(dpi);
    resize(rinkabo::ScaleToDpi(rinkabo::kEditorDesignWidth, dpi),
           rinkabo::ScaleToDpi(rinkabo::kEditorDesignHeight, dpi));

    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setTabChangesFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (std::size_t i = 0; i < step_.size(); ++i) {
        step_[i] = new QPushButton(Q(rinkabo::kStepButtonCaptions[i]), this);
        QObject::connect(step_[i], &QPushButton::clicked, this,
                         [this, i] { logic_->OnStepButton(static_cast<int>(i)); });
    }
    QObject::connect(import_, &QPushButton::clicked, this, [this] { logic_->OnImport(); });
    QObject::connect(clear_, &QPushButton::clicked, this, [this] { logic_->OnClear(); });
    QObject::connect(text_, &QPlainTextEdit::textChanged, this, [this] { KeepWithinLimit(); });

    // Tab order: text, list, the step buttons, import, clear.
    std::array<QWidget*, 7> order = {text_, list_, step_[0], step_[1], step_[2], import_, clear_};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // Key preview: Esc reaches the window from every control.
    for (QWidget* control : order) control->installEventFilter(this);
    text_->viewport()->installEventFilter(this);

    display_.Attach(list_);
    display_.SetClickHandler([this] { logic_->OnListClick(); });
    ApplyLayout();
}

EditorForm::~EditorForm() {
    display_.SetClickHandler(nullptr);
    display_.Attach(nullptr);
}

void EditorForm::ShowAndActivate() {
    show();
    raise();
    activateWindow();
}

void EditorForm::FocusText() {
    text_->setFocus(Qt::OtherFocusReason);
}

void EditorForm::OpenFiles(const std::vector<std::u16string>& paths) {
    fileOpener_->Open(paths);
}

std::u16string EditorForm::Text() {
    // The import splits at CR LF, as the text box of Windows hands it over.
    return FromDocumentText(text_->DocumentText());
}

void EditorForm::SetText(const std::u16string& text) {
    text_->setPlainText(ToDocumentText(text));
}

void EditorForm::Hide() {
    hide();
}

int EditorForm::AskYesNo(const std::u16string& question) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Rinkabo"), Q(question),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? rinkabo::kAnswerYes : 7;  // IDNO
}

bool EditorForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_->viewport() && HandleFileDrag(event)) return true;
    if (event->type() == QEvent::KeyPress) {
        // Seen before the control, which still gets the key.
        logic_->OnKeyDown(VirtualKeyOf(static_cast<QKeyEvent*>(event)));
    }
    return QWidget::eventFilter(watched, event);
}

void EditorForm::keyPressEvent(QKeyEvent* event) {
    // Keys no control took (the window itself has the focus).
    if (focusWidget() == nullptr) logic_->OnKeyDown(VirtualKeyOf(event));
    QWidget::keyPressEvent(event);
}

void EditorForm::closeEvent(QCloseEvent* event) {
    // The user's close only hides the window.
    if (logic_->OnQueryUnload(rinkabo::kUnloadByUser)) event->ignore();
}

void EditorForm::resizeEvent(QResizeEvent* event) {
    rinkabo::ResizeEditor(layout_, width(), height(), isMinimized());
    ApplyLayout();
    QWidget::resizeEvent(event);
}

void EditorForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!HandleFileDrag(event)) QWidget::dragEnterEvent(event);
}

void EditorForm::dragMoveEvent(QDragMoveEvent* event) {
    if (!HandleFileDrag(event)) QWidget::dragMoveEvent(event);
}

void EditorForm::dropEvent(QDropEvent* event) {
    if (!HandleFileDrag(event)) QWidget::dropEvent(event);
}

bool EditorForm::HandleFileDrag(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* drag = static_cast<QDropEvent*>(event);
    const std::vector<std::u16string> files = DroppedFiles(drag->mimeData());
    if (files.empty()) return false;
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop) {
        // After the drop has been answered: the source is not kept waiting on a message box.
        QTimer::singleShot(0, this, [this, files] { OpenFiles(files); });
    }
    return true;
}

void EditorForm::ApplyLayout() {
    Place(text_, layout_.text);
    Place(list_, layout_.list);
    for (std::size_t i = 0; i < step_.size(); ++i) Place(step_[i], layout_.step[i]);
    Place(import_, layout_.import);
    Place(clear_, layout_.clear);
}

void EditorForm::KeepWithinLimit() {
    const QString text = text_->DocumentText();
    // Counted as the Windows text box counts: a line break is two characters.
    if (WindowsLength(text) <= rinkabo::kEditorTextLimit) {
        acceptedText_ = text;
        return;
    }
    // A change past the limit is refused as a whole; the document's own text goes back in as it
    // was, since it holds no character that the document would turn into a line break.
    const int position =
        std::min<int>(static_cast<int>(acceptedText_.size()), text_->textCursor().position());
    const QSignalBlocker blocker(text_);
    text_->setPlainText(acceptedText_);
    QTextCursor cursor = text_->textCursor();
    cursor.setPosition(position);
    text_->setTextCursor(cursor);
}
