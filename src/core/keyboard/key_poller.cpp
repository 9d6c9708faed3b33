#include "keyboard/key_poller.h"

#include <utility>

#include "keyboard/paste_keys.h"
#include "keyboard/trigger_detection.h"

namespace rinkabo {

KeyPoller::KeyPoller(const Settings& settings, KeySampler& sampler, KeyInjector& injector,
                     StepFunction stepAndCopy)
    : settings_(settings),
      sampler_(sampler),
      injector_(injector),
      stepAndCopy_(std::move(stepAndCopy)) {}

void KeyPoller::PollKeys() {
    sampler_.Sample(current_);
    const std::array<bool, kActionCount> fired = DetectTriggers(current_, previous_, settings_);

    for (ActionCode action : {Backward, Current, Forward}) {
        if (fired[static_cast<std::size_t>(action)]) stepAndCopy_(action);
    }
    if (fired[Paste]) {
        SendPasteKeys(current_, settings_, injector_);
        stepAndCopy_(Forward);
    }
    previous_ = current_;
}

}  // namespace rinkabo
