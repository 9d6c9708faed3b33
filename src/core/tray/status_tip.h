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

// The tip text plus a terminating 0 in the ANSI code page, copied into a zeroed field. Should
// the encoding not fit (a code page wider than two bytes a character), the tip is shortened
// by whole code units until it does, so the field always ends in a 0.
TipField EncodeTipField(const std::u16string& tip, const AnsiEncoder& encoder);

// The 50 ms refresh: composes the tip, cuts it to 30 code units and calls the shell only
// when it differs from the last one sent.
class TipRefresher {
  public:
    TipRefresher(const EntryList& list, TrayShell& shell, const AnsiEncoder& encoder);

    void Tick();
    const std::u16string& LastTip() const { return lastTip_; }

  private:
    const EntryList& list_;
    TrayShell& shell_;
    const AnsiEncoder& encoder_;
    std::u16string lastTip_;
};

}  // namespace rinkabo
