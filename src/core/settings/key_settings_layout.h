#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/editor_layout.h"

namespace rinkabo {

inline constexpr int kKeySettingsDesignWidth = 353;
inline constexpr int kKeySettingsDesignHeight = 339;

// One control of the key settings dialog. `index` numbers the controls of a kind: the row of a
// label or key box, chkSys(i) for a modifier box, 0 OK and 1 Cancel for a button.
struct KeySettingsControl {
    enum class Kind {
        Label,
        CentredLabel,
        ModifierBox,
        KeyBox,
        PasteList,
        ReturnBox,
        LoopBox,
        EscapeBox,
        Button,
        TypeTextBox,
        KeepOutOfHistoryBox,
        KeepListBox,
        ConsumeKeysBox,
        LoginStartBox
    };
    Kind kind;
    int index;
    std::u16string caption;
    ControlRect rect;  // design pixels at 96 DPI
};

// What a control shows that its width must hold: nothing (the key and modifier boxes keep their
// design width), its caption as text, a push button's caption, a check box and its caption, or
// the paste methods as list items. The platforms measure each in their own terms.
enum class CaptionShape { Nothing, Text, Button, CheckBox, PasteMethods };
CaptionShape CaptionShapeOf(KeySettingsControl::Kind kind);

// Every control in tab order (labels included, which take no focus), at `dpi`.
std::vector<KeySettingsControl> KeySettingsLayout(int dpi);

// The dialog laid out for the font in use: its controls and its client size.
struct KeySettingsPlacement {
    std::vector<KeySettingsControl> controls;
    int width;
    int height;
};

// The width in pixels a control needs to show its caption (or its items) whole in the font in
// use, as the platform measures it; 0 when it has nothing to show.
using CaptionWidth = std::function<int(const KeySettingsControl&)>;

// KeySettingsLayout(dpi) with every control widened to its caption's need and the dialog made
// wider with it (see WidenToFit). Where every caption fits, it is the design layout.
KeySettingsPlacement FittedKeySettingsLayout(int dpi, const CaptionWidth& neededWidth);

}  // namespace rinkabo
