#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_layout.h"
#include "editor/editor_logic.h"
#include "editor/list_file.h"
#include "editor/modal_hold.h"
#include "engine/entry_list.h"
#include "win32_list_display.h"
#include "win32_list_file.h"
#include "window_binding.h"

// The list editor window: the source text, the list that shows the entries, the stepping,
// import and clear buttons. Closing it only hides it; the program destroys it at exit.
class EditorForm : public rinkabo::EditorWindow, private rinkabo::ModalOwner {
  public:
    static constexpr wchar_t kClassName[] = L"RinkaboEditor";
    static constexpr wchar_t kMessageCaption[] = L"Rinkabo";

    // Control ids.
    static constexpr int kText = 1001;
    static constexpr int kList = 1002;
    static constexpr int kStepFirst = 1010;  // 1010, 1011, 1012: back, again, forward
    static constexpr int kImport = 1020;
    static constexpr int kClear = 1030;

    ~EditorForm() override;

    // Creates the window hidden, with `display` attached to its list box.
    bool Create(HINSTANCE instance, HICON icon, rinkabo::EntryList& list,
                Win32ListDisplay& display);
    // Unloads the window; this is never refused.
    void Destroy();

    HWND Handle() const { return window_; }
    bool Visible() const;
    void Show();
    void FocusText();
    // A list file dropped or named on the command line: the first of `paths` fills the text
    // box and is imported; anything to tell comes in a message box.
    void OpenFiles(const std::vector<std::u16string>& paths);
    // Around a modal window that is not the editor's own (the key settings dialog): the
    // editor stays disabled until it and the editor's own question have both closed.
    void BeginModal() { modalHold_.Begin(); }
    void EndModal() { modalHold_.End(); }

    // Runs before a message of the user-interface thread is dispatched: the window's key
    // preview (Esc hides it from any control), Tab and Shift+Tab between the controls and
    // Ctrl+Tab, which types a tab into the text box. True when the message has been handled.
    bool PreTranslate(MSG& message);

    // rinkabo::EditorWindow
    std::u16string Text() override;
    void SetText(const std::u16string& text) override;
    void Hide() override;
    int AskYesNo(const std::u16string& question) override;

  private:
    template <class Owner>
    friend LRESULT CALLBACK BoundWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void OnCommand(int id, int notification);
    // The font and the layout at `dpi`, the buttons widened to their captions in that font.
    void LayOut(int dpi);
    void OnDpiChanged(int dpi, const RECT& suggested);
    void ApplyLayout();
    // Like a dialog, the window keeps the control that had the focus when it was deactivated
    // and gives the focus back to it when it is activated again.
    void RememberFocus();
    void RestoreFocus();
    void MoveFocus(WPARAM wParam, LPARAM lParam);
    // rinkabo::ModalOwner
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;

    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    HWND text_ = nullptr;
    HWND list_ = nullptr;
    std::array<HWND, 3> step_{};
    HWND import_ = nullptr;
    HWND clear_ = nullptr;
    HWND lastFocus_ = nullptr;
    HFONT font_ = nullptr;
    int dpi_ = rinkabo::kDesignDpi;
    int widened_ = 0;  // how much wider than the design the buttons' captions made the layout
    Win32ListDisplay* display_ = nullptr;
    std::unique_ptr<rinkabo::EditorLogic> logic_;
    Win32FileSource fileSource_;
    Win32Cp932Decoder cp932_;
    std::unique_ptr<rinkabo::ListFileOpener> fileOpener_;
    rinkabo::EditorLayout layout_;
    rinkabo::ModalHold modalHold_{*this};
};
