/*
 * Builds and runs the modal key settings dialog. Every control is created first from
 * KeySettingsLayout, measured in the font in use, and then placed where FittedKeySettingsLayout
 * puts it, so the dialog's size follows its captions. The `created` map, keyed by kind and index,
 * ties each laid-out item back to its widget. The settings are turned into a KeySettingsForm and
 * shown in the controls. The first command button reads the form back, stores it, saves it and
 * applies the login start; the second rejects and stores nothing.
 */
#include "key_settings_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "keyboard/keysym_map.h"
#include "qt_text.h"
#include "settings/key_settings_form.h"
#include "settings/key_settings_layout.h"

namespace {

using rinkabo::KeySettingsControl;
using rinkabo::KeySettingsForm;

// A read-only box that shows the virtual-key code of the last key pressed in it. Every key is
// recorded, Enter, Esc and Alt included; Tab and Shift+Tab still move the focus.
class KeyBox : public QLineEdit {
  public:
    explicit KeyBox(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The native virtual key is an X keysym; it is mapped to a virtual-key code and then to
        // its generic form. For example, left and right forms of a modifier may share one code,
        // and 0 means the key has no code.
        const std::uint8_t code = rinkabo::GenericVirtualKey(
            rinkabo::VirtualKeyForKeysym(static_cast<rinkabo::Keysym>(event->nativeVirtualKey())));
        // A key without a code leaves the earlier text, so an unmapped key never clears a recorded
        // one.
        if (code != 0) setText(Q(rinkabo::RecordedKeyText(code)));
        // Taken here, so that neither Enter nor Esc reaches the dialog.
        event->accept();
    }
};

// No default and no cancel button: Enter and Esc do nothing outside the key boxes.
class KeySettingsWindow : public QDialog {
  public:
    // With CustomizeWindowHint and only WindowTitleHint, the window asks for a title bar and none
    // of the default title-bar buttons.
    KeySettingsWindow()
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

  protected:
    // QDialog's own handler rejects on Esc and presses the default button on Enter; these keys are
    // taken before it sees them, and all other keys go on to it.
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                event->accept();
                return;
            default:
                QDialog::keyPressEvent(event);
        }
    }
};

// Widgets that CreateControl fills in, all owned by the dialog as their parent. FillControls and
// ReadControls dereference every pointer, so the layout has to produce each kind and each index of
// the arrays. command[0] is the button that stores, and command[1] is the one that rejects.
struct Controls {
    std::array<QCheckBox*, rinkabo::kModifierBoxes> chkSys{};
    std::array<KeyBox*, rinkabo::kActionCount> txtKey{};
    QListWidget* lstPaste = nullptr;
    QCheckBox* chkReturn = nullptr;
    QCheckBox* chkLoop = nullptr;
    QCheckBox* chkEscape = nullptr;
    QCheckBox* chkTypeText = nullptr;
    QCheckBox* chkKeepOutOfHistory = nullptr;
    QCheckBox* chkKeepList = nullptr;
    QCheckBox* chkConsumeKeys = nullptr;
    QCheckBox* chkLoginStart = nullptr;
    std::array<QPushButton*, 2> command{};
};

// Makes the widget for one layout item and records it in `controls`. For modifier boxes, key boxes
// and buttons, item.index is used as the array slot, so it must be below that array's size. Labels
// are returned only, not kept. The result goes into the `created` map, where a null would be
// dereferenced later.
QWidget* CreateControl(const KeySettingsControl& item, QDialog& dialog, Controls& controls) {
    using Kind = KeySettingsControl::Kind;
    const auto index = static_cast<std::size_t>(item.index);
    switch (item.kind) {
        case Kind::Label:
        case Kind::CentredLabel: {
            auto* label = new QLabel(Q(item.caption), &dialog);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(
                (item.kind == Kind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft) |
                Qt::AlignTop);
            return label;
        }
        case Kind::ModifierBox:
            return controls.chkSys[index] = new QCheckBox(&dialog);
        case Kind::KeyBox:
            return controls.txtKey[index] = new KeyBox(&dialog);
        case Kind::PasteList: {
            controls.lstPaste = new QListWidget(&dialog);
            // Rows follow the order of kPasteMethods, so a row number is the method's index, as
            // form.lstPaste holds it.
            for (const char16_t* method : rinkabo::kPasteMethods)
                controls.lstPaste->addItem(Q(method));
            return controls.lstPaste;
        }
        case Kind::ReturnBox:
            return controls.chkReturn = new QCheckBox(Q(item.caption), &dialog);
        case Kind::LoopBox:
            return controls.chkLoop = new QCheckBox(Q(item.caption), &dialog);
        case Kind::EscapeBox:
            return controls.chkEscape = new QCheckBox(Q(item.caption), &dialog);
        case Kind::TypeTextBox:
            return controls.chkTypeText = new QCheckBox(Q(item.caption), &dialog);
        case Kind::KeepOutOfHistoryBox:
            return controls.chkKeepOutOfHistory = new QCheckBox(Q(item.caption), &dialog);
        case Kind::KeepListBox:
            return controls.chkKeepList = new QCheckBox(Q(item.caption), &dialog);
        case Kind::ConsumeKeysBox:
            return controls.chkConsumeKeys = new QCheckBox(Q(item.caption), &dialog);
        case Kind::LoginStartBox:
            return controls.chkLoginStart = new QCheckBox(Q(item.caption), &dialog);
        case Kind::Button: {
            auto* button = new QPushButton(Q(item.caption), &dialog);
            // With autoDefault off, a focused button does not become the default, so Enter never
            // presses one.
            button->setAutoDefault(false);
            button->setDefault(false);
            return controls.command[index] = button;
        }
    }
    return nullptr;
}

// Copies the form into the widgets. The widget arrays are walked by the form's sizes, so the two
// sizes are expected to match.
void FillControls(const Controls& c, const KeySettingsForm& form) {
    for (std::size_t box = 0; box < form.chkSys.size(); ++box)
        c.chkSys[box]->setChecked(form.chkSys[box] != 0);
    for (std::size_t row = 0; row < form.txtKey.size(); ++row)
        c.txtKey[row]->setText(Q(form.txtKey[row]));
    // A negative lstPaste leaves no row current.
    if (form.lstPaste >= 0) c.lstPaste->setCurrentRow(form.lstPaste);
    c.chkReturn->setChecked(form.chkReturn != 0);
    c.chkLoop->setChecked(form.chkLoop != 0);
    c.chkEscape->setChecked(form.chkEscape != 0);
    c.chkTypeText->setChecked(form.chkTypeText != 0);
    c.chkKeepOutOfHistory->setChecked(form.chkKeepOutOfHistory != 0);
    c.chkKeepList->setChecked(form.chkKeepList != 0);
    c.chkConsumeKeys->setChecked(form.chkConsumeKeys != 0);
    c.chkLoginStart->setChecked(form.chkLoginStart != 0);
}

// The reverse of FillControls: each check box becomes 1 or 0, and each key box's text is taken as
// it stands.
KeySettingsForm ReadControls(const Controls& c) {
    KeySettingsForm form;
    for (std::size_t box = 0; box < form.chkSys.size(); ++box)
        form.chkSys[box] = c.chkSys[box]->isChecked();
    for (std::size_t row = 0; row < form.txtKey.size(); ++row)
        form.txtKey[row] = U16(c.txtKey[row]->text());
    // The selected item, not the current one: focus alone selects nothing.
    const QList<QListWidgetItem*> selected = c.lstPaste->selectedItems();
    // When no item is selected this gives -1, the same value FillControls treats as no row.
    form.lstPaste = selected.isEmpty() ? -1 : c.lstPaste->row(selected.front());
    form.chkReturn = c.chkReturn->isChecked();
    form.chkLoop = c.chkLoop->isChecked();
    form.chkEscape = c.chkEscape->isChecked();
    form.chkTypeText = c.chkTypeText->isChecked();
    form.chkKeepOutOfHistory = c.chkKeepOutOfHistory->isChecked();
    form.chkKeepList = c.chkKeepList->isChecked();
    form.chkConsumeKeys = c.chkConsumeKeys->isChecked();
    form.chkLoginStart = c.chkLoginStart->isChecked();
    return form;
}

// The width a control needs to show its caption, or the paste list its items, whole in the
// font in use: the text and what the style draws beside it.
int NeededWidth(const KeySettingsControl& item, QWidget& control) {
    using Shape = rinkabo::CaptionShape;
    // Polishing applies the style and the final font before anything is measured. Without it, the
    // metrics could be those of a font the control does not end up with.
    control.ensurePolished();
    switch (rinkabo::CaptionShapeOf(item.kind)) {
        case Shape::Text:
            return control.fontMetrics().horizontalAdvance(Q(item.caption));
        case Shape::PasteMethods: {
            auto& list = static_cast<QListWidget&>(control);
            // sizeHintForColumn gives the widest item, and a frame is drawn on each side.
            return list.sizeHintForColumn(0) + 2 * list.frameWidth();
        }
        case Shape::Button: {
            const int margin =
                control.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &control);
            const int frame =
                control.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &control);
            // For example, a 60 px caption with a margin of 6 and a frame of 2 needs 60 + 2 × (6 +
            // 2) = 76 px.
            return control.fontMetrics().horizontalAdvance(Q(item.caption)) + 2 * (margin + frame);
        }
        case Shape::Nothing:
            return 0;
        case Shape::CheckBox:  // indicator, spacing and caption, as the style draws them
            return control.sizeHint().width();
    }
    // Reached only for a value outside the enumeration.
    return 0;
}

// The desktop's note below the controls, as wide as they are and tall enough for the longest
// form of the note (a line per action), so that a later report fits without a new layout.
void AddDesktopKeysNote(QDialog& dialog, const rinkabo::KeySettingsPlacement& placement,
                        const QString& note) {
    // The smallest left edge of any control, starting from the full width, is used as the margin
    // on both sides. For example, with a width of 400 and the leftmost control at 12, the note is
    // 376 px wide at x = 12.
    int margin = placement.width;
    for (const KeySettingsControl& item : placement.controls) {
        margin = std::min(margin, item.rect.left);
    }
    auto* label = new QLabel(note, &dialog);
    label->setObjectName(QLatin1String(kDesktopKeysNoteName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int width = placement.width - 2 * margin;
    // For example, with a line spacing of 16 px and 5 actions, this is 16 × 8 = 128 px.
    const int longest = label->fontMetrics().lineSpacing() * (rinkabo::kActionCount + 3);
    // heightForWidth gives the height of the wrapped text at this width; the taller of that and
    // the longest form of the note wins.
    const int height = std::max(label->heightForWidth(width), longest);
    label->setGeometry(margin, placement.height, width, height);
    // This replaces the size set earlier, adding the note and a bottom margin equal to the side
    // margin.
    dialog.setFixedSize(placement.width, placement.height + height + margin);
}

}  // namespace

void ShowKeySettingsDialog(rinkabo::Settings& settings, const std::function<void()>& saveSettings,
                           const std::function<void(QWidget*)>& onOpen,
                           rinkabo::LoginStart& loginStart,
                           const std::optional<QString>& desktopKeysNote) {
    KeySettingsWindow dialog;
    dialog.setWindowTitle(Q(rinkabo::kKeySettingsCaption));
    dialog.setWindowModality(Qt::ApplicationModal);
    // The screen's logical DPI, rounded, drives the layout; 96 is used when the dialog has no
    // screen.
    const int dpi =
        dialog.screen() != nullptr ? qRound(dialog.screen()->logicalDotsPerInchY()) : 96;

    // Created first, so that their captions can be measured in the font in use; then laid out
    // wide enough for them.
    Controls controls;
    // Kind plus index names a control in both layouts. created.at throws if the fitted layout
    // names a control the first layout did not make.
    std::map<std::pair<KeySettingsControl::Kind, int>, QWidget*> created;
    for (const KeySettingsControl& item : rinkabo::KeySettingsLayout(dpi)) {
        created[{item.kind, item.index}] = CreateControl(item, dialog, controls);
    }
    const rinkabo::KeySettingsPlacement placement =
        rinkabo::FittedKeySettingsLayout(dpi, [&created](const KeySettingsControl& item) {
            return NeededWidth(item, *created.at({item.kind, item.index}));
        });
    // A fixed size also keeps the user from resizing the dialog.
    dialog.setFixedSize(placement.width, placement.height);

    QWidget* previous = nullptr;
    for (const KeySettingsControl& item : placement.controls) {
        QWidget* control = created.at({item.kind, item.index});
        control->setGeometry(item.rect.left, item.rect.top, item.rect.width, item.rect.height);
        // The tab order follows the placement order; widgets that take no focus, such as labels,
        // are left out of the chain.
        if (control->focusPolicy() == Qt::NoFocus) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, control);
        previous = control;
    }
    KeySettingsForm shown = rinkabo::FillKeySettingsForm(settings);
    // The login box shows the state from loginStart, not from the settings.
    shown.chkLoginStart = loginStart.IsOn() ? 1 : 0;
    FillControls(controls, shown);
    if (desktopKeysNote) AddDesktopKeysNote(dialog, placement, *desktopKeysNote);

    // The lambda holds the locals by reference; it runs only inside dialog.exec() below, while
    // they exist.
    QObject::connect(controls.command[0], &QPushButton::clicked, &dialog, [&] {
        // The record is whole before anything can return to the event loop, so no key event
        // sees half a change.
        const KeySettingsForm form = ReadControls(controls);
        rinkabo::StoreKeySettingsForm(form, settings);
        saveSettings();
        // When Apply fails, the settings are already stored and saved. The failure is written to
        // stderr and shown in a warning, and the dialog still closes as accepted.
        if (!loginStart.Apply(form.chkLoginStart != 0)) {
            const QString message = Q(rinkabo::LoginStartNotChangedMessage(loginStart.Where()));
            std::fprintf(stderr, "rinkabo: %s\n", message.toUtf8().constData());
            QMessageBox(QMessageBox::Warning, QStringLiteral("Rinkabo"), message, QMessageBox::Ok,
                        &dialog)
                .exec();
        }
        dialog.accept();
    });
    QObject::connect(controls.command[1], &QPushButton::clicked, &dialog, &QDialog::reject);

    controls.chkSys[0]->setFocus(Qt::OtherFocusReason);
    // onOpen gets the dialog before exec and nullptr after it, so the caller's pointer is cleared
    // before the dialog is destroyed.
    if (onOpen) onOpen(&dialog);
    dialog.exec();
    if (onOpen) onOpen(nullptr);
}
