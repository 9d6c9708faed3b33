#pragma once

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>

#include "editor/editor_layout.h"
#include "editor/editor_logic.h"
#include "engine/entry_list.h"
#include "qt_list_display.h"

// The list editor window: the source text, the list that shows the entries, the stepping,
// import and clear buttons, placed at the design positions. Closing it only hides it; the
// program deletes it at exit.
class EditorForm : public QWidget, public rinkabo::EditorWindow {
  public:
    EditorForm(rinkabo::EntryList& list, QtListDisplay& display, const QIcon& icon);
    ~EditorForm() override;

    void ShowAndActivate();
    void FocusText();

    // rinkabo::EditorWindow
    std::u16string Text() override;
    void SetText(const std::u16string& text) override;
    void Hide() override;
    int AskYesNo(const std::u16string& question) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ApplyLayout();
    void KeepWithinLimit();

    QtListDisplay& display_;
    std::unique_ptr<rinkabo::EditorLogic> logic_;
    rinkabo::EditorLayout layout_;
    QPlainTextEdit* text_;
    QListWidget* list_;
    std::array<QPushButton*, 3> step_{};
    QPushButton* import_;
    QPushButton* clear_;
    // The text before the last change, put back when a change would pass the limit.
    QString acceptedText_;
};
