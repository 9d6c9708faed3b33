/*
 * Counts nested Begin and End calls. Only the outermost Begin records the owner's state and
 * disables it, and the last End enables it again when it was enabled before the hold or during it.
 */
#include "editor/modal_hold.h"

namespace rinkabo {

void ModalHold::Begin() {
    if (depth_++ > 0) return;
    enableAtEnd_ = owner_.Enabled();
    owner_.SetEnabled(false);
}

void ModalHold::End() {
    if (depth_ == 0 || --depth_ > 0) return;
    if (enableAtEnd_) owner_.SetEnabled(true);
}

void ModalHold::OnEnabled() {
    if (depth_ == 0) return;
    enableAtEnd_ = true;
    owner_.SetEnabled(false);
}

}  // namespace rinkabo
