#pragma once

#include <array>
#include <string>

#include "engine/entry_list.h"

namespace rinkabo {

inline constexpr char16_t kEditorCaption[] = u"内容編集";
inline constexpr std::array<const char16_t*, 3> kStepButtonCaptions = {u"↑", u"再", u"↓"};
inline constexpr char16_t kImportCaption[] = u"<<取込";
inline constexpr char16_t kClearCaption[] = u"クリア";
inline constexpr char16_t kClearQuestion[] = u"削除してもいいですか？";

inline constexpr int kVkEscape = 27;
inline constexpr int kAnswerYes = 6;  // IDYES
inline constexpr int kUnloadByUser = 0;

// What the editor's handlers need of its window.
class EditorWindow {
  public:
    virtual ~EditorWindow() = default;
    virtual std::u16string Text() = 0;
    virtual void SetText(const std::u16string& text) = 0;
    virtual void Hide() = 0;
    // A modal Yes/No question, Yes the default; returns kAnswerYes for Yes.
    virtual int AskYesNo(const std::u16string& question) = 0;
};

// The editor window's event handlers.
class EditorLogic {
  public:
    EditorLogic(EditorWindow& window, EntryList& list) : window_(window), list_(list) {}

    void OnStepButton(int index) { list_.StepAndCopy(index); }
    void OnImport();
    // Puts `text` (CR LF line ends) into the text box and imports what the box then holds, as
    // a paste into the box followed by "<<取込" would.
    void FillAndImport(const std::u16string& text);
    void OnClear();
    void OnListClick() { list_.StepAndCopy(Current); }
    void OnKeyDown(int keyCode);
    // Returns true when the unload is refused (the user closed the window: it only hides).
    bool OnQueryUnload(int unloadMode);

  private:
    EditorWindow& window_;
    EntryList& list_;
};

}  // namespace rinkabo
