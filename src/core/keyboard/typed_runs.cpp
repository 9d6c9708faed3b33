/*
 * Walks the events once and starts a new run whenever the kind flips, so runs alternate. No events
 * give no runs.
 */
#include "keyboard/typed_runs.h"

#include "text/utf.h"

namespace rinkabo {

std::vector<TypedRun> SplitTypedRuns(const std::vector<KeyEvent>& keys,
                                     const std::function<bool(char32_t)>& canType) {
    std::vector<TypedRun> runs;
    for (const KeyEvent& event : keys) {
        // An event with character 0 is a key and stays typed; `canType` is never called for it.
        const bool pasted = event.character != 0 && !canType(event.character);
        if (runs.empty() || runs.back().pasted != pasted) {
            runs.push_back(TypedRun{pasted, {}, {}});
        }
        if (pasted) {
            AppendUtf16(runs.back().text, event.character);
        } else {
            runs.back().keys.push_back(event);
        }
    }
    return runs;
}

}  // namespace rinkabo
