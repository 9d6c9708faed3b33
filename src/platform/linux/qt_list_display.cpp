/*
 * Fits a QListWidget to the ListDisplay interface; every current-row change from Qt passes through
 * OnCurrentRowChanged, and filling_ is raised around clear and addItem so rows Qt moves meanwhile
 * never count as clicks.
 */
#include "qt_list_display.h"

#include "qt_text.h"

void QtListDisplay::Attach(QListWidget* list) {
    list_ = list;
    if (list_ != nullptr) {
        // With list_ as the context, the connection ends when the widget is destroyed.
        QObject::connect(list_, &QListWidget::currentRowChanged, list_,
                         [this](int row) { OnCurrentRowChanged(row); });
    }
}

void QtListDisplay::OnCurrentRowChanged(int row) {
    if (onChange_) onChange_();
    if (filling_ || row < 0) return;
    const auto selected = static_cast<std::int16_t>(row);
    // E.g. row 2 reported again after row 2 runs only the change handler.
    if (selected == lastSelected_) return;
    lastSelected_ = selected;
    if (onClick_) onClick_();
}

std::int16_t QtListDisplay::ItemCount() const {
    return list_ != nullptr ? static_cast<std::int16_t>(list_->count()) : std::int16_t{0};
}

std::int16_t QtListDisplay::SelectedIndex() const {
    return list_ != nullptr ? static_cast<std::int16_t>(list_->currentRow()) : std::int16_t{-1};
}

void QtListDisplay::SetSelectedIndex(std::int16_t index) {
    if (list_ == nullptr || index == SelectedIndex()) return;
    // Raises the click handler through currentRowChanged, before returning.
    list_->setCurrentRow(index);
}

void QtListDisplay::Clear() {
    if (list_ == nullptr) return;
    filling_ = true;
    list_->clear();
    filling_ = false;
    // Reset so that selecting any row after a clear counts as a change.
    lastSelected_ = -1;
    if (onChange_) onChange_();
}

void QtListDisplay::Append(const std::u16string& text) {
    if (list_ == nullptr) return;
    filling_ = true;
    list_->addItem(Q(text));
    filling_ = false;
    if (onChange_) onChange_();
}
