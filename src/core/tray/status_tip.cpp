#include "tray/status_tip.h"

#include <algorithm>

#include "settings/settings_file.h"

namespace rinkabo {

std::u16string ComposeTip(const EntryList& list) {
    const std::int16_t count = list.Count();
    if (count <= 0) return kNoListTip;
    const std::int16_t cursor = list.Cursor();
    return DecimalText(cursor + 1) + u"/" + DecimalText(count) + u" - " + list.Text(cursor);
}

TipField EncodeTipField(const std::u16string& tip, const AnsiEncoder& encoder) {
    TipField field{};
    std::u16string text = tip;
    std::string bytes = encoder.Encode(text + u'\0');
    while (bytes.size() > field.size() && !text.empty()) {
        text.pop_back();
        bytes = encoder.Encode(text + u'\0');
    }
    const std::size_t n = std::min(bytes.size(), field.size() - 1);
    std::copy_n(bytes.begin(), n, field.begin());
    return field;
}

TipRefresher::TipRefresher(const EntryList& list, TrayShell& shell, const AnsiEncoder& encoder)
    : list_(list), shell_(shell), encoder_(encoder) {}

void TipRefresher::Tick() {
    std::u16string tip = ComposeTip(list_);
    if (tip.size() > kTipMaxLength) tip.resize(kTipMaxLength);
    if (tip == lastTip_) return;
    shell_.Modify(EncodeTipField(tip, encoder_));
    lastTip_ = tip;
}

}  // namespace rinkabo
