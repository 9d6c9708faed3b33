#pragma once

#include <string>

#include "engine/entry_list.h"
#include "tray/tray_shell.h"

namespace rinkabo {

inline constexpr char16_t kNoListTip[] = u"リストが生成されていません";
inline constexpr std::size_t kTipMaxLength = 30;
inline constexpr int kTipRefreshMs = 50;

// "P/N - text" for the current entry (raw text), or the no-list text when the list is empty.
std::u16string ComposeTip(const EntryList& list);

// The first `limit` code units of `text`, one fewer when the last one kept would be the first
// half of a surrogate pair: a character is shown whole or not at all.
std::u16string CutText(const std::u16string& text, std::size_t limit);

// The tip text, cut so that it ends in a 0, in a zeroed field.
TipField EncodeTipField(const std::u16string& tip);

// The 50 ms refresh: composes the tip, cuts it to 30 code units and calls the shell only
// when it differs from the last one sent.
class TipRefresher {
  public:
    TipRefresher(const EntryList& list, TrayShell& shell);

    void Tick();
    const std::u16string& LastTip() const { return lastTip_; }

  private:
    const EntryList& list_;
    TrayShell& shell_;
    std::u16string lastTip_;
};

}  // namespace rinkabo
