/*
 * Keeps the tray icon's tip in step with the entry list: ComposeTip builds the text, CutText
 * shortens it without splitting a surrogate pair, and TipRefresher sends it to the shell only when
 * it changes.
 */
#include "tray/status_tip.h"

#include <algorithm>

#include "settings/settings_file.h"
#include "text/utf.h"

namespace rinkabo {

std::u16string ComposeTip(const EntryList& list) {
    const std::int16_t count = list.Count();
    if (count <= 0) return kNoListTip;
    const std::int16_t cursor = list.Cursor();
    // The zero-based cursor is shown one-based: cursor 0 of 12 gives "1/12 - " and that entry's
    // text.
    return DecimalText(cursor + 1) + u"/" + DecimalText(count) + u" - " + list.Text(cursor);
}

std::u16string CutText(const std::u16string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t length = limit;
    // With limit 30 and a high surrogate at index 29, 29 units are kept.
    if (length > 0 && IsHighSurrogate(text[length - 1])) --length;
    return text.substr(0, length);
}

TipField EncodeTipField(const std::u16string& tip) {
    TipField field{};
    // One unit fewer than the field holds, so the zeroed field keeps a 0 at its end.
    const std::u16string text = CutText(tip, field.size() - 1);
    std::copy(text.begin(), text.end(), field.begin());
    return field;
}

TipRefresher::TipRefresher(const EntryList& list, TrayShell& shell) : list_(list), shell_(shell) {}

void TipRefresher::Tick() {
    const std::u16string tip = CutText(ComposeTip(list_), kTipMaxLength);
    if (tip == lastTip_) return;
    shell_.Modify(EncodeTipField(tip));
    lastTip_ = tip;
}

}  // namespace rinkabo
