/*
 * Keeps the pool as a vector of keys sorted by keycode, each with the symbol it carries (0 when
 * empty) and its last use. Choose rebuilds the vector after a keymap change, KeyFor proposes a
 * key, and Lend records the choice. GiveBackDue tells when to empty the keys and GiveBackAll
 * empties them. KeyFor is const and only proposes, so the caller must pass its answer to Lend for
 * the last use and the change time to move. `changed_` and `lastChange_`, set by Lend and read by
 * KeyFor, space the keymap changes.
 */
#include "keyboard/spare_key_pool.h"

#include <algorithm>

namespace rinkabo {

void SpareKeyPool::Choose(const std::vector<std::uint8_t>& emptyKeys,
                          const std::function<Keysym(std::uint8_t keycode)>& carries) {
    // Only lent keys whose keycode still carries the same symbol survive, with their symbol and
    // last use. Empty keys of the old pool come back only through `emptyKeys`.
    std::vector<Key> chosen;
    for (const Key& key : keys_) {
        if (key.sym != 0 && carries(key.keycode) == key.sym) chosen.push_back(key);
    }
    for (std::uint8_t keycode : emptyKeys) {
        // A keycode kept as lent above is not added again from `emptyKeys`, so the lent entry
        // keeps its symbol.
        if (!std::any_of(chosen.begin(), chosen.end(),
                         [keycode](const Key& key) { return key.keycode == keycode; })) {
            chosen.push_back({keycode});
        }
    }
    // Sorting by keycode makes LentKeys and GiveBackAll list keycodes in ascending order, and
    // makes the lowest keycode win ties in KeyFor.
    std::sort(chosen.begin(), chosen.end(),
              [](const Key& a, const Key& b) { return a.keycode < b.keycode; });
    keys_ = std::move(chosen);
}

bool SpareKeyPool::Contains(int keycode) const {
    return std::any_of(keys_.begin(), keys_.end(),
                       [keycode](const Key& key) { return key.keycode == keycode; });
}

bool SpareKeyPool::CoversRange(int first, int count) const {
    if (count <= 0) return false;
    for (int keycode = first; keycode < first + count; ++keycode) {
        if (!Contains(keycode)) return false;
    }
    return true;
}

std::uint8_t SpareKeyPool::KeyFor(Keysym sym, Clock::time_point now,
                                  Clock::time_point handledBefore) const {
    const Key* oldest = nullptr;
    for (const Key& key : keys_) {
        // An exact match is returned even within the change interval, since it needs no keymap
        // change.
        if (key.sym == sym) return key.keycode;
        // The comparison is strict, so among equal last uses (all never-used keys share the zero
        // time point) the first key, the lowest keycode, is chosen.
        if (oldest == nullptr || key.lastUse < oldest->lastUse) oldest = &key;
    }
    if (oldest == nullptr) return 0;
    // `changed_` stays false until Lend first changes a symbol, so the zero `lastChange_` never
    // blocks. For example, after a change at t, a request at t+4 ms gets 0 and one at t+10 ms may
    // get a key.
    if (changed_ && now < lastChange_ + kChangeInterval) return 0;
    // An empty key may be given at once. A lent one may be given only if its last use is before
    // `handledBefore`.
    if (oldest->sym != 0 && oldest->lastUse >= handledBefore) return 0;
    return oldest->keycode;
}

bool SpareKeyPool::Lend(std::uint8_t keycode, Keysym sym, Clock::time_point now) {
    for (Key& key : keys_) {
        if (key.keycode != keycode) continue;
        // Lending a key its current symbol only refreshes its last use and returns false. The
        // change time moves only when the keymap must change.
        const bool change = key.sym != sym;
        if (change) {
            key.sym = sym;
            lastChange_ = now;
            changed_ = true;
        }
        key.lastUse = now;
        return change;
    }
    // A keycode not in the pool records nothing.
    return false;
}

std::vector<std::uint8_t> SpareKeyPool::LentKeys() const {
    std::vector<std::uint8_t> lent;
    for (const Key& key : keys_) {
        if (key.sym != 0) lent.push_back(key.keycode);
    }
    return lent;
}

SpareKeyPool::Clock::time_point SpareKeyPool::GiveBackDue() const {
    bool any = false;
    Clock::time_point lastUse{};
    for (const Key& key : keys_) {
        if (key.sym == 0) continue;
        // The latest use of any lent key counts. For example, uses at 1 s and 3 s make the keys
        // due at 8 s.
        lastUse = any ? std::max(lastUse, key.lastUse) : key.lastUse;
        any = true;
    }
    return any ? lastUse + kKeepAfterUse : Clock::time_point{};
}

std::vector<std::uint8_t> SpareKeyPool::GiveBackAll() {
    std::vector<std::uint8_t> lent = LentKeys();
    // Last uses and the change time stay as they were, so the spacing of keymap changes still
    // holds after the emptying.
    for (Key& key : keys_) key.sym = 0;
    return lent;
}

}  // namespace rinkabo
