#pragma once

#include <functional>

#include "engine/action_code.h"
#include "keyboard/key_io.h"
#include "keyboard/key_snapshot.h"
#include "settings/settings.h"

namespace rinkabo {

// One poll's work, without the timer that drives it: sample, detect, act, remember.
// The platform calls PollKeys every 10 ms, serialised with the user-interface thread.
class KeyPoller {
  public:
    using StepFunction = std::function<void(ActionCode)>;

    KeyPoller(const Settings& settings, KeySampler& sampler, KeyInjector& injector,
              StepFunction stepAndCopy);

    void PollKeys();

    const KeySnapshot& PreviousSnapshot() const { return previous_; }

  private:
    const Settings& settings_;
    KeySampler& sampler_;
    KeyInjector& injector_;
    StepFunction stepAndCopy_;
    KeySnapshot previous_{};
    KeySnapshot current_{};
};

}  // namespace rinkabo
