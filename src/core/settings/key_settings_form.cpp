#include "settings/key_settings_form.h"

#include <cstdint>

#include "settings/settings_file.h"

namespace rinkabo {

namespace {

std::size_t BoxIndex(int action, int column) {
    return static_cast<std::size_t>(kModifierColumns * action + column);
}

// The integer value of a key box's text: an optional minus sign and decimal digits, as
// the dialog itself writes them. Anything else ends the number; out-of-range digits wrap
// to 32 bits as the settings file reader does.
std::int32_t KeyTextValue(const std::u16string& text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative) ++i;
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - u'0');
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

}  // namespace

KeySettingsForm FillKeySettingsForm(const Settings& settings) {
    KeySettingsForm form;
    for (int action = 0; action < kActionCount; ++action) {
        const auto a = static_cast<std::size_t>(action);
        for (int column = 0; column < kModifierColumns; ++column) {
            form.chkSys[BoxIndex(action, column)] = (settings.Mod[a] & (1 << column)) != 0 ? 1 : 0;
        }
        form.txtKey[a] = DecimalText(settings.Key[a]);
    }
    const int pasteMethods = static_cast<int>(kPasteMethods.size());
    form.lstPaste =
        settings.PasteMode >= 0 && settings.PasteMode < pasteMethods ? settings.PasteMode : -1;
    form.chkReturn = settings.PasteReturn > 0 ? 1 : 0;
    form.chkLoop = settings.ListLoop > 0 ? 1 : 0;
    form.chkEscape = settings.EscapeSequence > 0 ? 1 : 0;
    // The later options are on for any value but 0, as their users read them.
    form.chkTypeText = settings.TypeText != 0 ? 1 : 0;
    form.chkKeepOutOfHistory = settings.KeepOutOfHistory != 0 ? 1 : 0;
    form.chkKeepList = settings.KeepList != 0 ? 1 : 0;
    form.chkConsumeKeys = settings.ConsumeKeys != 0 ? 1 : 0;
    return form;
}

void StoreKeySettingsForm(const KeySettingsForm& form, Settings& settings) {
    for (int action = 0; action < kActionCount; ++action) {
        const auto a = static_cast<std::size_t>(action);
        settings.Mod[a] = 0;
        for (int column = 0; column < kModifierColumns; ++column) {
            if (form.chkSys[BoxIndex(action, column)] == 1) settings.Mod[a] += 1 << column;
        }
        settings.Key[a] = KeyTextValue(form.txtKey[a]);
    }
    settings.ListLoop = form.chkLoop;
    settings.EscapeSequence = form.chkEscape;
    settings.PasteMode = form.lstPaste >= 0 ? form.lstPaste : -1;
    settings.PasteReturn = form.chkReturn;
    settings.TypeText = form.chkTypeText;
    settings.KeepOutOfHistory = form.chkKeepOutOfHistory;
    settings.KeepList = form.chkKeepList;
    settings.ConsumeKeys = form.chkConsumeKeys;
}

std::u16string RecordedKeyText(int virtualKey) {
    return DecimalText(virtualKey);
}

}  // namespace rinkabo
