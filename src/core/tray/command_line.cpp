/*
 * Turns the arguments after the program name into one CommandLine: a plain start when no argument
 * is an option, else exactly one of --help, --version, or an action given as "--action NAME" or
 * "--action=NAME". An option must stand alone, so file names mixed with an option make a Mistake.
 * Action names are looked up with ActionNamed, the same table that action requests to the running
 * copy are written and read with.
 */
#include "tray/command_line.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "tray/single_instance.h"

namespace rinkabo {

const char kCommandLineUsage[] =
    "使い方: rinkabo [ファイル...]\n"
    "        rinkabo --action back|again|next|paste\n"
    "        rinkabo --help | --version\n"
    "\n"
    "--action は同じ設定ファイルで動いている Rinkabo に操作を渡して、すぐに終わります:\n"
    "  back   前の行をコピー\n"
    "  again  現在行をコピー\n"
    "  next   次の行をコピー\n"
    "  paste  貼り付け処理（貼り付けて次の行へ）\n"
    "デスクトップのキーボード設定で、キーにこのコマンドを割り当てられます。\n"
    "終了コード: 0 渡した、1 動いている Rinkabo がない、2 使い方の誤り。\n";

namespace {

bool IsOption(std::string_view argument) {
    // Longer than two so that a bare "--" counts as a file name, not an option.
    return argument.size() > 2 && argument.substr(0, 2) == "--";
}

CommandLine Mistake(std::string fault) {
    CommandLine line;
    line.kind = CommandLine::Kind::Mistake;
    line.fault = std::move(fault);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
    // Past this point an option exists, so arguments is not empty and front() has an element.
    if (std::none_of(arguments.begin(), arguments.end(), IsOption)) return {};
    const std::string_view first = arguments.front();
    CommandLine line;
    if (arguments.size() == 1 && first == "--help") {
        line.kind = CommandLine::Kind::Help;
        return line;
    }
    if (arguments.size() == 1 && first == "--version") {
        line.kind = CommandLine::Kind::Version;
        return line;
    }
    constexpr std::string_view kAction = "--action";
    constexpr std::string_view kActionIs = "--action=";
    std::optional<std::string_view> name;
    if (arguments.size() == 2 && first == kAction) {
        name = arguments[1];
    } else if (arguments.size() == 1 && first.substr(0, kActionIs.size()) == kActionIs) {
        name = first.substr(kActionIs.size());
    }
    // Also reached for --help or --version beside other arguments, and for an option that is not
    // first: "a.txt --help" gives the unknown-option message.
    if (!name) {
        return Mistake(first == kAction || first.substr(0, kActionIs.size()) == kActionIs
                           ? "--action には操作の名前をひとつだけ指定してください。"
                           : "知らないオプションか、ほかの引数と一緒には使えないオプションです。");
    }
    const std::optional<ActionCode> action = ActionNamed(*name);
    if (!action) return Mistake("知らない操作です（back, again, next, paste のどれか）。");
    line.kind = CommandLine::Kind::Action;
    line.action = *action;
    return line;
}

}  // namespace rinkabo
