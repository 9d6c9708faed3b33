/*
 * Routes the editor window's events to the entry list: an import parses the box's current text
 * into the list, clearing asks first, and Escape or a user's close only hides the window.
 */
#include "editor/editor_logic.h"

#include "engine/list_import.h"

namespace rinkabo {

void EditorLogic::OnImport() {
    ImportList(window_.Text(), list_);
}

void EditorLogic::FillAndImport(const std::u16string& text) {
    window_.SetText(text);
    ImportList(window_.Text(), list_);
}

void EditorLogic::OnClear() {
    if (window_.AskYesNo(kClearQuestion) == kAnswerYes) window_.SetText(u"");
}

void EditorLogic::OnKeyDown(int keyCode) {
    if (keyCode == kVkEscape) window_.Hide();
}

bool EditorLogic::OnQueryUnload(int unloadMode) {
    if (unloadMode != kUnloadByUser) return false;
    window_.Hide();
    return true;
}

}  // namespace rinkabo
