/*
 * Composes the Japanese start-up notice for a Wayland session from WaylandSessionFacts. It has
 * three status lines, for clipboard, keys and key combinations, each taking the first branch whose
 * fact holds, then one command line per action. ActionCommand quotes the program path only when it
 * holds a character outside a small shell-safe set.
 */
#include "session/wayland_notice.h"

#include <array>

#include "settings/key_settings_form.h"

namespace rinkabo {

namespace {

// Indexed in step with kActionRowLabels below, so each argument must sit at the same position as
// its label.
constexpr std::array<std::string_view, kActionCount> kActionArguments = {"back", "again", "next",
                                                                         "paste"};

// Characters a POSIX shell and a desktop entry's Exec take as they are.
bool NeedsNoQuotes(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'/' || c == u'.' || c == u'_' || c == u'-' || c == u'+';
}

std::u16string Quoted(const std::u16string& path) {
    // An empty path counts as needing quotes, so it comes out as '' rather than vanishing from the
    // command.
    bool plain = !path.empty();
    for (const char16_t c : path) plain = plain && NeedsNoQuotes(c);
    if (plain) return path;
    // Single quotes keep everything as it is but a single quote, which ends them for a moment.
    std::u16string quoted = u"'";
    for (const char16_t c : path) {
        if (c == u'\'') {
            // Closes the quote, adds an escaped quote, then reopens: a'b becomes 'a'\''b'.
            quoted += u"'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + u"'";
}

std::u16string Widen(std::string_view ascii) {
    // Each byte becomes one UTF-16 unit, which is right only for ASCII input such as the action
    // names.
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::u16string ActionCommand(const std::u16string& program, std::string_view action) {
    return Quoted(program) + u" --action " + Widen(action);
}

std::u16string WaylandSessionNotice(const WaylandSessionFacts& facts) {
    std::u16string text = u"Wayland のセッションです。\n";

    if (facts.backgroundClipboard) {
        text += u"・クリップボード: 使えます。どのウィンドウにも貼り付けられます。\n";
    } else if (facts.clipboardThroughRemoteControl) {
        text +=
            u"・クリップボード: デスクトップのリモート操作を通して入れます"
            u"（下のキーと同じ許可で使えます）。\n";
    } else if (facts.x11Display) {
        text +=
            u"・クリップボード: X11 (XWayland) を通して入れます。"
            u"デスクトップが Wayland のウィンドウへ渡します。\n";
    } else {
        text +=
            u"・クリップボード: このデスクトップでは、ほかのウィンドウを使っている間は"
            u"入れられません。\n";
    }

    if (facts.keysToAnyWindow) {
        text += u"・貼り付けのキーと文字の入力: 使えます。\n";
    } else if (facts.keysThroughRemoteControl) {
        text +=
            u"・貼り付けのキーと文字の入力: デスクトップのリモート操作を通して送ります。"
            u"リモート操作を許可するか、デスクトップが一度だけ尋ねるので、許可してください"
            u"（次からは尋ねられません）。キーボードの配列で入力できない文字は"
            u"クリップボードから貼り付けます。\n";
    } else {
        text += u"・貼り付けのキーと文字の入力: このデスクトップでは送れません。";
        // The manual Ctrl+V advice appears only when the clipboard works without the portal.
        if (facts.backgroundClipboard || facts.x11Display) {
            text += u"行はクリップボードに入るので、Ctrl+V を自分で押して貼り付けてください。";
        }
        text += u"\n";
    }

    if (facts.desktopShortcuts) {
        text +=
            u"・キーの組み合わせ: デスクトップのショートカットを通して、どのウィンドウからでも"
            u"働きます。キーはデスクトップが決めます（最初に確認されることがあります）。"
            u"変えるにはデスクトップのショートカット設定を使ってください。\n";
    } else if (facts.x11Display) {
        text += u"・キーの組み合わせ: X11 (XWayland) のウィンドウを使っているときだけ働きます。\n";
    } else {
        text += u"・キーの組み合わせ: このデスクトップでは働きません。\n";
    }

    // The command list is added in every case; only its lead-in changes, from an alternative to
    // the way to reach any window.
    if (facts.desktopShortcuts) {
        text +=
            u"\nほかの方法として、デスクトップのキーボード設定（カスタムショートカット）で"
            u"次のコマンドをキーに割り当てることもできます:\n";
    } else {
        text +=
            u"\nどのウィンドウからでも使うには、デスクトップのキーボード設定"
            u"（カスタムショートカット）で、次のコマンドをキーに割り当ててください:\n";
    }
    for (std::size_t action = 0; action < kActionArguments.size(); ++action) {
        text += u"  ";
        text += kActionRowLabels[action];
        text += u": " + ActionCommand(facts.program, kActionArguments[action]) + u"\n";
    }
    return text;
}

}  // namespace rinkabo
