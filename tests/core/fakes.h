#pragma once

// Test doubles for the core's platform seams. Each records what was done to it.

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/list_file.h"
#include "editor/modal_hold.h"
#include "engine/clipboard.h"
#include "engine/entry_list.h"
#include "engine/list_display.h"
#include "engine/paste_hand_over.h"
#include "engine/retrying_clipboard.h"
#include "keep/list_keeper.h"
#include "keyboard/key_io.h"
#include "keyboard/key_poller.h"
#include "keyboard/key_watcher.h"
#include "keyboard/paste_keys.h"
#include "text/text_file.h"
#include "text/utf.h"
#include "tray/tray_shell.h"

namespace rinkabo {

// A kept list in a failed check: its position and its text in UTF-8.
inline void PrintTo(const KeptList& list, std::ostream* out) {
    *out << "{position " << list.position << ", \"" << ToUtf8(list.text) << "\"}";
}

}  // namespace rinkabo

namespace rinkabo::testing {

// A list box that raises its click handler, like the real one, only on a change. `calls`
// records the changes in order: "begin", "clear", "append", "end", "select".
class FakeListDisplay : public ListDisplay {
  public:
    std::vector<std::u16string> items;
    std::int16_t selected = -1;
    std::function<void()> onClick;
    int clicks = 0;
    std::vector<std::string> calls;

    std::int16_t ItemCount() const override { return static_cast<std::int16_t>(items.size()); }
    std::int16_t SelectedIndex() const override { return selected; }
    void SetSelectedIndex(std::int16_t index) override {
        if (index == selected) return;
        calls.push_back("select");
        selected = index;
        ++clicks;
        if (onClick) onClick();
    }
    void Clear() override {
        calls.push_back("clear");
        items.clear();
        selected = -1;
    }
    void Append(const std::u16string& text) override {
        calls.push_back("append");
        items.push_back(text);
    }
    void BeginUpdate() override { calls.push_back("begin"); }
    void EndUpdate() override { calls.push_back("end"); }
};

// A window's enabled state; like the system, it reports a change to enabled to `onEnabled`.
class FakeModalOwner : public ModalOwner {
  public:
    bool enabled = true;
    std::function<void()> onEnabled;

    bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override {
        const bool changed = value != enabled;
        enabled = value;
        if (changed && value && onEnabled) onEnabled();
    }
};

// Records clears as "<clear>" and writes as the text written.
class RecordingClipboard : public Clipboard {
  public:
    static constexpr char16_t kCleared[] = u"<clear>";
    std::vector<std::u16string> log;
    std::u16string content = u"(untouched)";

    void Clear() override {
        log.push_back(kCleared);
        content.clear();
    }
    void SetText(const std::u16string& text) override {
        log.push_back(text);
        content = text;
    }
};

// The system clipboard, which another program can hold open; records what was done to it.
// `onEmptied` runs whenever a clear or a write empties it, as the system tells the former owner.
class HoldableClipboardDevice : public ClipboardDevice {
  public:
    bool held = false;
    std::u16string content = u"(untouched)";
    std::vector<std::u16string> writes;
    int attempts = 0;
    std::function<void()> onEmptied;

    bool TryClear() override {
        ++attempts;
        if (held) return false;
        Emptied();
        content.clear();
        return true;
    }
    bool TryWrite(const std::u16string& text) override {
        ++attempts;
        if (held) return false;
        Emptied();
        content = text;
        writes.push_back(text);
        return true;
    }

  private:
    void Emptied() {
        if (onEmptied) onEmptied();
    }
};

// An entry list wired as in the program: a list click copies the current entry.
struct ListFixture {
    Settings settings;
    FakeListDisplay display;
    RecordingClipboard clipboard;
    EntryList list{display, clipboard, settings};

    ListFixture() {
        display.onClick = [this] { list.StepAndCopy(Current); };
    }
    // Fills the list directly, with the cursor at `cursor` (no copy).
    void Fill(const std::vector<std::u16string>& entries, std::int16_t cursor) {
        list.Replace(entries.size(), entries);
        display.selected = cursor;
    }
};

class RecordingInjector : public KeyInjector {
  public:
    std::vector<KeyEvent> events;
    std::vector<int> pauses;
    // How many events had been sent at each Flush.
    std::vector<std::size_t> flushes;
    // Asked before each event of a typing; none: always ready.
    std::function<bool(const KeyEvent&)> canSend;
    // Whether a character can be typed as itself; none: every one.
    std::function<bool(char32_t)> canType;
    bool CanSendNow(const KeyEvent& event) override { return !canSend || canSend(event); }
    bool CanType(char32_t character) override { return !canType || canType(character); }
    void Send(const KeyEvent& event) override { events.push_back(event); }
    void Flush() override { flushes.push_back(events.size()); }
    void Pause(int milliseconds) override { pauses.push_back(milliseconds); }
    // Every event sent so far was flushed after it.
    bool AllFlushed() const {
        return events.empty() || (!flushes.empty() && flushes.back() == events.size());
    }
};

// The keyboard as a snapshot that the test sets; records every key read.
class WorldSampler : public KeySampler {
  public:
    KeySnapshot world;
    std::vector<int> reads;
    std::int16_t KeyState(std::uint8_t code) override {
        reads.push_back(code);
        return static_cast<std::int16_t>(world.state[code]);
    }
};

// "press 17", "release 86", "type U+65E5": a key event in the words of a test's log.
inline std::string Describe(const KeyEvent& event) {
    if (event.character != 0) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string digits;
        for (char32_t c = event.character; c != 0 || digits.size() < 4; c >>= 4) {
            digits.insert(digits.begin(), kHex[c & 0xF]);
        }
        return "type U+" + digits;
    }
    return std::string(event.release ? "release " : "press ") + std::to_string(event.key);
}

// The characters of the character events in `events`, in order, as UTF-32.
inline std::u32string TypedCharacters(const std::vector<KeyEvent>& events) {
    std::u32string typed;
    for (const KeyEvent& event : events) {
        if (event.character != 0) typed += event.character;
    }
    return typed;
}

// The keyboard as a target window sees it, modifiers by side: a generic modifier code acts on
// the left key, as both platforms send it. The user's hands are Hold and LetGo; `typed` lists
// each key press (not of a modifier) and character that arrives, with the modifiers down then:
// "ctrl+86", "13", "shift+U+0061".
class SidedKeyboard : public KeyInjector {
  public:
    std::vector<std::uint8_t> down;  // in the order pressed
    std::vector<std::string> typed;
    std::vector<KeyEvent> events;

    void Hold(std::uint8_t key) { Press(key); }
    void LetGo(std::uint8_t key) { Release(key); }
    bool IsDown(std::uint8_t key) const {
        return std::find(down.begin(), down.end(), key) != down.end();
    }

    void Send(const KeyEvent& event) override {
        events.push_back(event);
        if (event.character != 0) {
            typed.push_back(Chord() + Describe(event).substr(5));
        } else if (event.release) {
            Release(AsPressed(event.key));
        } else {
            const std::uint8_t key = AsPressed(event.key);
            if (!IsModifier(key)) typed.push_back(Chord() + std::to_string(key));
            Press(key);
        }
    }
    void Pause(int) override {}

  private:
    static std::uint8_t AsPressed(std::uint8_t key) {
        if (key >= 16 && key <= 18)
            return static_cast<std::uint8_t>(key == 16 ? 160 : key == 17 ? 162 : 164);
        return key;
    }
    static bool IsModifier(std::uint8_t key) { return key >= 160 && key <= 165; }
    void Press(std::uint8_t key) {
        if (!IsDown(key)) down.push_back(key);
    }
    void Release(std::uint8_t key) {
        down.erase(std::remove(down.begin(), down.end(), key), down.end());
    }
    std::string Chord() const {
        std::string chord;
        if (IsDown(162) || IsDown(163)) chord += "ctrl+";
        if (IsDown(160) || IsDown(161)) chord += "shift+";
        if (IsDown(164) || IsDown(165)) chord += "alt+";
        return chord;
    }
};

// A platform's one-shot timer as the typing arms it: `armed` holds the delay of the pending
// call (none after a stop), `arms` every arming in order.
struct OneShotTimer {
    std::vector<int> arms;
    int armed = -1;
    void Arm(int milliseconds) {
        arms.push_back(milliseconds);
        armed = milliseconds;
    }
};

// The poller over a keyboard the test sets, logging what it does: the keys it types, then
// "step N" for each step.
struct LoggingPoller {
    Settings settings;
    WorldSampler sampler;
    RecordingInjector injector;
    std::vector<std::string> log;
    KeyPoller poller{settings, sampler, injector, [this](ActionCode a) {
                         for (const KeyEvent& e : injector.events) log.push_back(Describe(e));
                         injector.events.clear();
                         log.push_back("step " + std::to_string(a));
                     }};
};

// The event-driven watcher, logging as LoggingPoller does: the paste's keys it would type, then
// "step N" for each step.
struct LoggingWatcher {
    Settings settings;
    std::vector<std::string> log;
    KeyWatcher watcher{settings,
                       [this](ActionCode a) { log.push_back("step " + std::to_string(a)); },
                       [this](const KeySnapshot& keys) {
                           for (const KeyEvent& e :
                                PasteKeySequence(keys, settings.PasteMode, settings.PasteReturn)) {
                               log.push_back(Describe(e));
                           }
                           log.push_back("step 2");
                       }};
};

// Snapshot with the given keys down (the value GetAsyncKeyState gives for a held key).
inline KeySnapshot Down(const std::vector<int>& keys) {
    KeySnapshot snapshot;
    for (int key : keys) snapshot.state[static_cast<std::size_t>(key)] = -32768;
    return snapshot;
}

class RecordingShell : public TrayShell {
  public:
    std::vector<std::string> calls;
    std::vector<TipField> tips;
    void Add(const TipField& tip) override { Record("add", tip); }
    void Modify(const TipField& tip) override { Record("modify", tip); }
    void Delete() override { calls.push_back("delete"); }

  private:
    void Record(const char* call, const TipField& tip) {
        calls.push_back(call);
        tips.push_back(tip);
    }
};

// The system around a paste's hand-over, with a clock that moves only while the program waits.
// `at` schedules what other programs do (a reader's request, another program's copy) at a
// time on that clock; a wait that reaches such a time stops there and runs it. `calls` records
// "offer" and "wait <ms>".
class ScriptedOfferPort : public ClipboardOfferPort {
  public:
    bool offerable = true;
    ProcessId focused = 20;
    ProcessId own = 10;
    std::int64_t now = 0;
    std::multimap<std::int64_t, std::function<void()>> at;
    std::vector<std::string> calls;

    bool TryOffer() override {
        calls.push_back("offer");
        return offerable;
    }
    ProcessId FocusedProcess() override { return focused; }
    ProcessId OwnProcess() override { return own; }
    std::int64_t NowMs() override { return now; }
    void WaitForSentMessages(int milliseconds) override {
        calls.push_back("wait " + std::to_string(milliseconds));
        Advance(milliseconds, true);
    }
    // Moves the clock on by `milliseconds`, running what falls due; with `early`, stops after
    // the first.
    void Advance(int milliseconds, bool early = false) {
        const std::int64_t end = now + milliseconds;
        while (!at.empty() && at.begin()->first <= end) {
            auto next = at.extract(at.begin());
            now = std::max(now, next.key());
            next.mapped()();
            if (early) return;
        }
        now = end;
    }
};

// Key events recorded; a pause moves `port`'s clock, as a real pause lets time pass while
// the program answers sent messages.
class ClockedInjector : public RecordingInjector {
  public:
    explicit ClockedInjector(ScriptedOfferPort& port) : port_(port) {}
    void Pause(int milliseconds) override {
        RecordingInjector::Pause(milliseconds);
        port_.Advance(milliseconds);
    }

  private:
    ScriptedOfferPort& port_;
};

// Files by full path; a read returns at most the bytes asked for, like the platform's. `reads`
// records each read as its path and the bytes asked for.
class FakeFileSource : public FileSource {
  public:
    std::map<std::u16string, FileRead> files;
    std::vector<std::pair<std::u16string, std::size_t>> reads;

    void Put(const std::u16string& path, const std::string& bytes) {
        files[path] = FileRead{FileReadStatus::Read, bytes, bytes.size()};
    }
    FileRead ReadStart(const std::u16string& path, std::size_t maxBytes) override {
        reads.emplace_back(path, maxBytes);
        const auto found = files.find(path);
        if (found == files.end()) return FileRead{FileReadStatus::Missing, {}, 0};
        FileRead read = found->second;
        if (read.bytes.size() > maxBytes) read.bytes.resize(maxBytes);
        return read;
    }
};

// CP932 for the characters the tests use: ASCII, half-width katakana and a few double-byte
// characters; any other double-byte character has no counterpart. `calls` records the bytes
// of each conversion.
class TableCp932Decoder : public Cp932Decoder {
  public:
    std::vector<std::string> calls;

    bool Decode(std::string_view bytes, std::u16string& text) override {
        static const std::map<std::string, char16_t> table = {
            {"\x83\x4A", u'カ'}, {"\x83\x69", u'ナ'}, {"\x8A\xBF", u'漢'},
            {"\x8E\x9A", u'字'}, {"\x81\x60", u'～'}, {"\x87\x40", u'①'},
        };
        calls.emplace_back(bytes);
        text.clear();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte < 0x80) {
                text += static_cast<char16_t>(byte);
            } else if (byte >= 0xA1 && byte <= 0xDF) {
                text += static_cast<char16_t>(0xFF61 + (byte - 0xA1));
            } else {
                const auto found = table.find(std::string(bytes.substr(i, 2)));
                if (found == table.end()) return false;
                text += found->second;
                ++i;
            }
        }
        return true;
    }
};

// Files by path, as the kept list reaches them. Writes fail while `failWrites`; a path in
// `unreadable` exists but cannot be read. `replaces` counts the writes that went through.
class FakeKeptListFile : public KeptListFile {
  public:
    std::map<std::u16string, std::string> files;
    std::vector<std::u16string> unreadable;
    bool failWrites = false;
    bool failRemoves = false;
    int replaces = 0;
    int reads = 0;

    ReadResult Read(const std::u16string& path, std::string& bytes) override {
        ++reads;
        if (std::find(unreadable.begin(), unreadable.end(), path) != unreadable.end()) {
            return ReadResult::Failed;
        }
        const auto it = files.find(path);
        if (it == files.end()) return ReadResult::Missing;
        bytes = it->second;
        return ReadResult::Read;
    }
    bool Replace(const std::u16string& path, const std::string& bytes) override {
        if (failWrites) return false;
        ++replaces;
        files[path] = bytes;
        return true;
    }
    bool Remove(const std::u16string& path) override {
        if (failRemoves && files.count(path) != 0) return false;
        files.erase(path);
        return true;
    }
    // The files of `path`'s folder (not of folders below it) whose names are temporary ones.
    bool RemoveLeftovers(const std::u16string& path) override {
        const std::u16string folder = path.substr(0, path.find_last_of(u'/') + 1);
        bool allGone = true;
        for (auto it = files.begin(); it != files.end();) {
            const std::u16string& name = it->first;
            const bool inFolder = name.compare(0, folder.size(), folder) == 0 &&
                                  name.find(u'/', folder.size()) == std::u16string::npos;
            if (!inFolder || !IsKeptListTemporaryName(name.substr(folder.size()))) {
                ++it;
            } else if (failRemoves) {
                allGone = false;
                ++it;
            } else {
                it = files.erase(it);
            }
        }
        return allGone;
    }
    bool Move(const std::u16string& from, const std::u16string& to) override {
        const auto it = files.find(from);
        if (it == files.end()) return false;
        files[to] = it->second;
        files.erase(from);
        return true;
    }
};

}  // namespace rinkabo::testing
