#pragma once

#include <QListWidget>

#include <functional>

#include "engine/list_display.h"

// The editor's list as the entry list's display. Qt reports every change of the current row,
// the program's own included, so one handler raises the click handler, and only for a real
// change; clearing and filling raise nothing.
class QtListDisplay : public rinkabo::ListDisplay {
  public:
    void Attach(QListWidget* list);
    void SetClickHandler(std::function<void()> onClick) { onClick_ = std::move(onClick); }
    // Runs after anything the list shows has changed: its items or its current row.
    void SetChangeHandler(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    std::int16_t ItemCount() const override;
    std::int16_t SelectedIndex() const override;
    void SetSelectedIndex(std::int16_t index) override;
    void Clear() override;
    void Append(const std::u16string& text) override;

  private:
    void OnCurrentRowChanged(int row);

    QListWidget* list_ = nullptr;
    std::function<void()> onClick_;
    std::function<void()> onChange_;
    std::int16_t lastSelected_ = -1;
    bool filling_ = false;
};
