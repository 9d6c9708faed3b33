// The combination's modifier held on either side while the program pastes or types: the target
// gets exactly the text (Ctrl+V, not Ctrl+Shift+V; Enter, not Ctrl+Enter; letters, not
// shortcuts), and once the user lets go no key is down.
#include <string>
#include <vector>

#include "check.h"
#include "clipboard.h"
#include "input.h"
#include "key_log_target.h"
#include "scenario.h"
#include "scenario_support.h"
#include "wait.h"

namespace e2e {
namespace {

struct Side {
    BYTE key;
    unsigned mask;  // the combination's modifier
    const char* name;
};

const std::vector<Side> kSidesOf[] = {
    {{VK_LCONTROL, kCtrl, "left Ctrl"}, {VK_RCONTROL, kCtrl, "right Ctrl"}},
    {{VK_LSHIFT, kShift, "left Shift"}, {VK_RSHIFT, kShift, "right Shift"}},
    {{VK_LMENU, kAlt, "left Alt"}, {VK_RMENU, kAlt, "right Alt"}},
};

const std::vector<std::wstring> kEntries = {L"abc 123", L"xyz 456"};

// The user's own key of the combination reaches the target too; it is not the program's.
std::vector<std::string> ProgramPresses(const KeyLogTarget& target) {
    std::vector<std::string> presses;
    for (const std::string& press : target.Presses()) {
        const size_t plus = press.find_last_of('+');
        const std::string key = plus == std::string::npos ? press : press.substr(plus + 1);
        if (key != std::to_string(VK_F9)) presses.push_back(press);
    }
    return presses;
}

std::string Joined(const std::vector<std::string>& presses) {
    std::string joined;
    for (const std::string& press : presses) joined += press + " ";
    return joined;
}

// Holds `side` alone, taps F9 under it and lets go, as a user presses the combination.
void PressWithSide(BYTE side) {
    KeyDown(side);
    Sleep(60);
    KeyDown(VK_F9);
    Sleep(100);
    KeyUp(VK_F9);
    Sleep(100);
    KeyUp(side);
}

// Every key up (the system's state, not what the target saw), within a generous wait.
void RequireNoKeyDown(const std::string& what) {
    int down = 0;
    const bool allUp = WaitUntil(
        [&] {
            for (int key = VK_BACK; key < 256; ++key) {
                if (GetAsyncKeyState(key) < 0) {
                    down = key;
                    return false;
                }
            }
            return true;
        },
        1500);
    Require(allUp, "key " + std::to_string(down) + " is still down " + what);
}

enum class Method { CtrlV, ShiftInsert, Typing };

Settings SettingsFor(Method method, unsigned mask) {
    Settings settings;
    settings.paste = {static_cast<int>(mask), VK_F9};
    settings.paste_mode = method == Method::ShiftInsert ? 1 : 0;
    settings.paste_return = 1;
    settings.type_text = method == Method::Typing ? 1 : 0;
    return settings;
}

// The presses one entry makes in the target: the shortcut with its modifier alone, or each
// typed character with none, then a plain Enter; with Alt given back, the key that keeps the
// user's release of Alt from opening the target's menu.
std::vector<std::string> ExpectedPresses(Method method, const std::wstring& entry, unsigned mask) {
    std::vector<std::string> presses;
    if (method == Method::CtrlV) presses.push_back("ctrl+86");
    if (method == Method::ShiftInsert) presses.push_back("shift+45");
    if (method == Method::Typing) presses.assign(entry.size(), std::to_string(VK_PACKET));
    presses.push_back("13");
    if (mask == kAlt) presses.push_back("alt+232");
    return presses;
}

void EachSideExactly(const ScenarioContext& context, Method method) {
    for (const std::vector<Side>& sides : kSidesOf) {
        RinkaboApp app(context.rinkabo_exe, context.name);
        app.WriteSettings(SettingsFor(method, sides[0].mask));
        app.Start();
        app.Import(Lines(kEntries));
        WaitForClipboard(kEntries[0], "after the import");
        KeyLogTarget target(app.folder() + L"\\keys.log");
        target.Focus();
        SettleAfterFocusChange();

        std::wstring text;
        std::vector<std::string> presses;
        for (size_t i = 0; i < sides.size(); ++i) {
            const std::string what = std::string("with ") + sides[i].name + " held";
            PressWithSide(sides[i].key);
            text += kEntries[i] + L"\r\n";
            target.WaitForText(text, "the target's text " + what);
            for (const std::string& press : ExpectedPresses(method, kEntries[i], sides[i].mask)) {
                presses.push_back(press);
            }
            const std::vector<std::string> got = ProgramPresses(target);
            Require(got == presses, "the target got the presses " + Joined(got) + "instead of " +
                                        Joined(presses) + what);
            RequireNoKeyDown("after the user let go of " + std::string(sides[i].name));
        }
    }
}

}  // namespace

void HeldModifierSidesWithCtrlV(const ScenarioContext& context) {
    EachSideExactly(context, Method::CtrlV);
}

void HeldModifierSidesWithShiftInsert(const ScenarioContext& context) {
    EachSideExactly(context, Method::ShiftInsert);
}

void HeldModifierSidesWithTyping(const ScenarioContext& context) {
    EachSideExactly(context, Method::Typing);
}

// The combination pressed again while a long entry is typed, to queue the next one: its Ctrl
// reaches none of the typed keys, and both entries arrive whole, in order.
void HeldModifierSecondPressDuringALongTyping(const ScenarioContext& context) {
    std::wstring longEntry;
    std::wstring longTyped;
    for (int i = 0; i < 40; ++i) {
        longEntry += L"いろは0000 abc\\n";
        longTyped += L"いろは0000 abc\r\n";
    }
    const std::wstring next = L"次の行 end";
    Settings settings = SettingsFor(Method::Typing, kCtrl);
    settings.paste_return = 0;
    settings.escape_sequence = 1;
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.WriteSettings(settings);
    app.Start();
    app.Import(Lines({longEntry, next}));
    WaitForClipboard(longTyped, "after the import", 3000);
    KeyLogTarget target(app.folder() + L"\\keys.log");
    target.Focus();
    SettleAfterFocusChange();

    PressCombination(kCtrl, VK_F9);
    Require(WaitUntil([&] { return target.Text().size() >= 20; }, 10000),
            "the target did not start receiving the typed entry");
    Require(target.Text().size() < longTyped.size(),
            "the long entry was typed whole before the second press");
    PressCombination(kCtrl, VK_F9);
    target.WaitForText(longTyped + next, "the target's text after the two presses", 120000);
    const std::vector<std::string> presses = ProgramPresses(target);
    size_t modified = 0;
    size_t first = 0;
    for (size_t i = 0; i < presses.size(); ++i) {
        if (presses[i].find('+') == std::string::npos) continue;
        if (modified++ == 0) first = i;
    }
    Require(modified == 0, std::to_string(modified) + " of " + std::to_string(presses.size()) +
                               " typed keys arrived with a modifier, the first (" +
                               (modified > 0 ? presses[first] : "") + ") at " +
                               std::to_string(first));
    RequireNoKeyDown("after the two presses");
}

}  // namespace e2e
