#pragma once

#include <string>

namespace rinkabo {

// What the user is told, once each, about the keys and the clipboard that go through the
// desktop's remote-control portal.

// A paste or typing came before the user approved the desktop's question: nothing was sent.
std::u16string RemoteControlNotYetMessage();

// The user said no (or the desktop refused): what to do instead. `clipboardToo`: the clipboard
// went through the same portal, so it is gone as well.
std::u16string RemoteControlRefusedMessage(bool clipboardToo);

// The portal could not be used at all; `detail` says why, in the desktop's words.
std::u16string RemoteControlFailedMessage(const std::u16string& detail);

// A typing met characters the portal cannot type, and pasted them instead.
std::u16string PastedInsteadOfTypedMessage();

}  // namespace rinkabo
