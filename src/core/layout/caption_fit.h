#pragma once

#include <vector>

#include "editor/editor_layout.h"

namespace rinkabo {

// Makes room for captions that do not fit their controls in the font in use. `needed[i]` is
// the width control i needs for its caption (0 when it has none). A control narrower than its
// need is widened to it, and the controls beside it in its row (those that start at or right
// of its right edge and share some of its height) move right by as much, so that nothing comes
// to overlap; growths left of each other add up. Other rows stay where they are. Returns how
// much the whole layout grew in width (0 when every caption fits, and then nothing moved).
// `overlap`: how far a control may reach over the next one and still count as left of it (a
// row of buttons that share their border).
int WidenToFit(std::vector<ControlRect>& rects, const std::vector<int>& needed, int overlap = 0);

}  // namespace rinkabo
