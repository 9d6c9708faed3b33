#pragma once

#include <string>

#include "engine/retrying_clipboard.h"
#include "keyboard/key_poller.h"

namespace rinkabo {

// A clipboard device that holds the key poller during each call. A clipboard call may answer
// other programs' messages while it waits for them (emptying the clipboard of another owner
// does), and a poll delivered then would step inside the step that is writing: held, it only
// notes the keys, and the next poll acts on them.
class PollerHoldingDevice : public ClipboardDevice {
  public:
    PollerHoldingDevice(ClipboardDevice& device, KeyPoller& poller)
        : device_(device), poller_(poller) {}

    bool TryClear() override {
        const Holding holding(poller_);
        return device_.TryClear();
    }
    bool TryWrite(const std::u16string& text) override {
        const Holding holding(poller_);
        return device_.TryWrite(text);
    }

  private:
    class Holding {
      public:
        explicit Holding(KeyPoller& poller) : poller_(poller) { poller_.Hold(); }
        ~Holding() { poller_.Release(); }
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

      private:
        KeyPoller& poller_;
    };

    ClipboardDevice& device_;
    KeyPoller& poller_;
};

}  // namespace rinkabo
