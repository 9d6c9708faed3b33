#pragma once

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_layout.h"
#include "editor/editor_logic.h"
#include "editor/list_file.h"
#include "engine/entry_list.h"
#include "qt_list_display.h"
#include "qt_list_file.h"
#include "raw_text_edit.h"

// The list editor window: the source text, the list that shows the entries, the stepping,
// import and clear buttons, placed at the design positions. Closing it only hides it; the
// program deletes it at exit.
class EditorForm : public QWidget, public rinkabo::EditorWindow {
  public:
    EditorForm(rinkabo::EntryList& list, QtListDisplay& display, const QIcon& icon);
    ~EditorForm() override;

    void ShowAndActivate();
    void FocusText();
    // A list file dropped or named on the command line: the first of `paths` fills the text
    // box and is imported; anything to tell comes in a message box (and on stderr).
    void OpenFiles(const std::vector<std::u16string>& paths);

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
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void ApplyLayout();
    void KeepWithinLimit();
    // Drag and drop events of the window and of the text box, which takes dropped text itself
    // but leaves dropped files to the window. True when the event was a drop of files.
    bool HandleFileDrag(QEvent* event);

    QtListDisplay& display_;
    std::unique_ptr<rinkabo::EditorLogic> logic_;
    QtFileSource fileSource_;
    IconvCp932Decoder cp932_;
    std::unique_ptr<rinkabo::ListFileOpener> fileOpener_;
    rinkabo::EditorLayout layout_;
    RawTextEdit* text_;
    QListWidget* list_;
    std::array<QPushButton*, 3> step_{};
    QPushButton* import_;
    QPushButton* clear_;
    // The document's text before the last change, put back when a change would pass the limit.
    QString acceptedText_;
};
