#include "keep/list_keeper.h"

#include <gtest/gtest.h>

#include "editor/editor_logic.h"
#include "fakes.h"

namespace rinkabo {
namespace {

using testing::FakeKeptListFile;
using testing::ListFixture;

const std::u16string kPath = u"/cfg/rinkabo/rinkabo.list";
const std::u16string kAside = kPath + u".damaged";

class TextWindow : public EditorWindow {
  public:
    std::u16string text;
    std::u16string Text() override { return text; }
    void SetText(const std::u16string& t) override { text = t; }
    void Hide() override {}
    int AskYesNo(const std::u16string&) override { return kAnswerYes; }
};

// The program's wiring: the editor's import, the list's changes to the keeper, and a flush
// that the test runs when the "event loop" would.
struct KeeperFixture : ListFixture {
    FakeKeptListFile file;
    TextWindow window;
    EditorLogic editor{window, list};
    std::vector<std::u16string> told;
    int scheduled = 0;
    ListKeeper keeper{file, settings, list,
                      ListKeeper::Hooks{[this] { return window.text; },
                                        [this](const std::u16string& m) { told.push_back(m); },
                                        [this] { ++scheduled; }}};

    explicit KeeperFixture(std::int32_t keepList = 1) {
        settings.KeepList = keepList;
        list.SetChangeHandler([this](ListChange change) { keeper.OnListChanged(change); });
    }
    void Start() { keeper.Start(kPath, window); }
    void Import(const std::u16string& text) {
        window.text = text;
        editor.OnImport();
    }
    // The event loop runs the flush that was asked for, if any.
    void RunFlush() {
        if (scheduled == 0) return;
        scheduled = 0;
        keeper.Flush();
    }
    std::optional<KeptList> Kept() const {
        const auto it = file.files.find(kPath);
        if (it == file.files.end()) return std::nullopt;
        return ParseKeptList(it->second);
    }
};

TEST(ListKeeper, ImportAndStepsAreKeptOncePerBurstAndOnlyWhenThePositionMoved) {
    KeeperFixture f;
    f.Start();
    f.Import(u"a\r\nb\r\nc");
    EXPECT_EQ(f.scheduled, 1) << "the import's copies come as one flush";
    f.RunFlush();
    EXPECT_EQ(f.Kept(), (KeptList{u"a\r\nb\r\nc", 0}));
    EXPECT_EQ(f.file.replaces, 1);

    f.list.StepAndCopy(Forward);
    f.list.StepAndCopy(Forward);
    EXPECT_EQ(f.scheduled, 1);
    f.RunFlush();
    EXPECT_EQ(f.Kept(), (KeptList{u"a\r\nb\r\nc", 2}));
    EXPECT_EQ(f.file.replaces, 2);

    // Copying again, or stepping against the end without ListLoop, moves nothing.
    f.list.StepAndCopy(Current);
    f.RunFlush();
    f.list.StepAndCopy(Forward);
    f.RunFlush();
    EXPECT_EQ(f.file.replaces, 2);
    EXPECT_TRUE(f.told.empty());
}

// The list is the one last imported: its text and position are kept at exit, whatever the text
// box holds by then (emptied by クリア, or typed into without an import).
TEST(ListKeeper, TheExitKeepsTheLastImportedListNotTheTextBox) {
    const char16_t* const kFour = u"one\r\ntwo\r\nthree\r\nfour";
    const struct {
        bool flushBeforeExit;  // a quick exit comes before the event loop's flush
        bool clear;
        const char16_t* typed;
    } cases[] = {
        {true, true, nullptr},
        {false, true, nullptr},
        {true, false, u"one\r\ntwo\r\nnot imported"},
        {false, true, u"typed after the clear"},
    };
    for (const auto& c : cases) {
        KeeperFixture f;
        f.Start();
        f.Import(kFour);
        f.RunFlush();
        f.list.StepAndCopy(Forward);
        f.list.StepAndCopy(Forward);
        if (c.flushBeforeExit) f.RunFlush();
        if (c.clear) f.editor.OnClear();
        if (c.typed != nullptr) f.window.text = c.typed;
        f.keeper.SaveAtExit();
        const std::string what = std::string("flush ") + (c.flushBeforeExit ? "yes" : "no") +
                                 ", clear " + (c.clear ? "yes" : "no") + ", typed " +
                                 (c.typed != nullptr ? "yes" : "no");
        EXPECT_EQ(f.Kept(), (KeptList{kFour, 2})) << what;
        EXPECT_EQ(f.display.items.size(), 4u) << what;
        const int writes = f.file.replaces;
        f.keeper.SaveAtExit();
        EXPECT_EQ(f.file.replaces, writes) << "an unchanged list is not written again; " << what;
    }
}

TEST(ListKeeper, AStartBringsBackTextListPositionAndClipboardWithoutWritingBack) {
    const struct {
        std::int32_t keptPosition;
        std::int16_t cursor;
        int writes;  // a clamped position is corrected in the file
    } cases[] = {{2, 2, 0}, {0, 0, 0}, {-1, 0, 1}, {9, 2, 1}};
    for (const auto& c : cases) {
        KeeperFixture f;
        f.file.files[kPath] = SerializeKeptList({u"a\r\n\r\nb\r\nc\\n", c.keptPosition});
        f.settings.EscapeSequence = 1;
        f.Start();
        f.RunFlush();
        const std::string what = "kept position " + std::to_string(c.keptPosition);
        EXPECT_EQ(f.window.text, u"a\r\n\r\nb\r\nc\\n") << what;
        EXPECT_EQ(f.display.items, (std::vector<std::u16string>{u"a", u"b", u"c\\n"})) << what;
        EXPECT_EQ(f.display.selected, c.cursor) << what;
        const std::u16string expanded[] = {u"a", u"b", u"c\r\n"};
        EXPECT_EQ(f.clipboard.content, expanded[c.cursor]) << what;
        // The first entry goes to the clipboard only when it is the one kept.
        if (c.cursor != 0) {
            EXPECT_EQ(std::count(f.clipboard.log.begin(), f.clipboard.log.end(), u"a"), 0) << what;
        }
        EXPECT_EQ(f.file.replaces, c.writes) << what;
        EXPECT_EQ(f.Kept()->position, c.cursor) << what;
        EXPECT_TRUE(f.told.empty()) << what;
    }
}

TEST(ListKeeper, NoFileStartsEmptyAndSaysNothing) {
    KeeperFixture f;
    f.Start();
    EXPECT_TRUE(f.display.items.empty());
    EXPECT_EQ(f.clipboard.content, u"(untouched)");
    EXPECT_TRUE(f.told.empty());
    EXPECT_EQ(f.file.replaces, 0);
}

// A damaged file is moved aside for the user to look at; a file that cannot be read at all
// (permission denied, held by another program) may be whole: it stays where it is, untouched
// until the user imports a list.
TEST(ListKeeper, DamagedFilesAreMovedAsideAndUnreadableOnesLeftAlone) {
    std::string truncated = SerializeKeptList({u"secret\r\nline", 1});
    truncated.resize(truncated.size() / 2);
    const std::string whole = SerializeKeptList({u"another user's\r\nlines", 1});
    for (const bool readable : {true, false}) {
        KeeperFixture f;
        if (readable) {
            f.file.files[kPath] = truncated;
        } else {
            f.file.files[kPath] = whole;
            f.file.unreadable.push_back(kPath);
        }
        f.Start();
        f.RunFlush();
        const std::string what = readable ? "damaged" : "unreadable";
        EXPECT_EQ(f.told,
                  (std::vector<std::u16string>{readable ? KeptListDamagedMessage(kPath, kAside)
                                                        : KeptListUnreadableMessage(kPath)}))
            << what;
        EXPECT_TRUE(f.display.items.empty()) << what;
        EXPECT_TRUE(f.window.text.empty()) << what;
        EXPECT_EQ(f.clipboard.content, u"(untouched)") << what;
        if (readable) {
            EXPECT_EQ(f.file.files.count(kPath), 0u) << what;
            EXPECT_EQ(f.file.files[kAside], truncated) << "kept for the user to look at";
        } else {
            EXPECT_EQ(f.file.files.count(kAside), 0u) << what;
            // An exit with nothing imported does not empty it.
            f.keeper.SaveAtExit();
            EXPECT_EQ(f.file.files[kPath], whole) << what;
            EXPECT_EQ(f.file.replaces, 0) << what;
        }
        // The next import keeps the list as usual.
        f.file.unreadable.clear();
        f.Import(u"x");
        f.RunFlush();
        EXPECT_EQ(f.Kept(), (KeptList{u"x", 0})) << what;
    }
}

// What an interrupted write leaves beside the file is deleted at start, whether KeepList is on
// or off, and when KeepList is turned off; nothing else in the folder is touched.
TEST(ListKeeper, LeftoverTemporaryFilesAreDeletedAtStartAndWhenTurnedOff) {
    const std::u16string folder = u"/cfg/rinkabo/";
    const std::u16string leftovers[] = {
        KeptListTemporaryPath(kPath, 4242, 0x0123456789abcdefull),
        folder + u"rinkabo.list.tmp",
    };
    const std::u16string others[] = {folder + u"rinkabo.ini", folder + u"rinkabo.ini.tmp",
                                     folder + u"notes.tmp", u"/cfg/rinkabo.list.tmp",
                                     folder + u"sub/rinkabo.list.tmp"};
    const std::string kept = SerializeKeptList({u"a\r\nb", 1});
    for (const std::int32_t keepList : {1, 0}) {
        KeeperFixture f(keepList);
        f.file.files[kPath] = kept;
        for (const auto& path : leftovers) f.file.files[path] = "half a list";
        for (const auto& path : others) f.file.files[path] = "someone else's";
        f.Start();
        const std::string what = "KeepList " + std::to_string(keepList);
        for (const auto& path : leftovers) EXPECT_EQ(f.file.files.count(path), 0u) << what;
        for (const auto& path : others) EXPECT_EQ(f.file.files.count(path), 1u) << what;
        EXPECT_EQ(f.file.files[kPath], kept) << what;
        EXPECT_EQ(f.display.items.size(), keepList != 0 ? 2u : 0u) << what;
    }

    KeeperFixture f;
    f.Start();
    f.file.files[leftovers[0]] = "left by a write cut short";
    f.settings.KeepList = 0;
    f.keeper.SettingsChanged();
    EXPECT_EQ(f.file.files.count(leftovers[0]), 0u);
    EXPECT_TRUE(f.told.empty());
}

TEST(ListKeeper, AFailedSaveIsToldOnceUntilASaveSucceedsAgain) {
    KeeperFixture f;
    f.Start();
    f.file.failWrites = true;
    f.Import(u"a\r\nb\r\nc");
    f.RunFlush();
    for (const ActionCode step : {Forward, Forward, Backward}) {
        f.list.StepAndCopy(step);
        f.RunFlush();
    }
    EXPECT_EQ(f.told, (std::vector<std::u16string>{KeptListNotSavedMessage(kPath)}));
    EXPECT_FALSE(f.Kept());

    // Nothing is lost while the writes fail: the next one that succeeds keeps the whole list.
    f.file.failWrites = false;
    f.list.StepAndCopy(Forward);
    f.RunFlush();
    EXPECT_EQ(f.Kept(), (KeptList{u"a\r\nb\r\nc", 2}));

    f.file.failWrites = true;
    f.list.StepAndCopy(Backward);
    f.RunFlush();
    EXPECT_EQ(f.told.size(), 2u);
    // At exit the program is going away: nothing is shown.
    f.window.text = u"changed";
    f.keeper.SaveAtExit();
    EXPECT_EQ(f.told.size(), 2u);
}

TEST(ListKeeper, WithKeepListOffNothingIsReadOrWritten) {
    KeeperFixture f(0);
    const std::string old = SerializeKeptList({u"old", 0});
    f.file.files[kPath] = old;
    f.Start();
    EXPECT_EQ(f.file.reads, 0);
    EXPECT_TRUE(f.display.items.empty());
    f.Import(u"a\r\nb");
    f.list.StepAndCopy(Forward);
    EXPECT_EQ(f.scheduled, 0);
    f.keeper.Flush();
    f.keeper.SaveAtExit();
    EXPECT_EQ(f.file.replaces, 0);
    EXPECT_EQ(f.file.files[kPath], old);
}

TEST(ListKeeper, TurningKeepListOffDeletesTheFilesAndTurningItOnKeepsTheListAtOnce) {
    KeeperFixture f;
    f.Start();
    f.Import(u"a\r\nb");
    f.RunFlush();
    f.file.files[kAside] = "an old damaged one";

    f.settings.KeepList = 0;
    f.keeper.SettingsChanged();
    EXPECT_TRUE(f.file.files.empty());
    // While it is off, the list goes on changing; the text box then holds other text.
    f.Import(u"c\r\nd\r\ne");
    f.list.StepAndCopy(Forward);
    f.RunFlush();
    EXPECT_TRUE(f.file.files.empty());
    f.editor.OnClear();
    f.window.text = u"typed, not imported";

    f.settings.KeepList = -1;  // on, as any value but 0
    f.keeper.SettingsChanged();
    EXPECT_EQ(f.Kept(), (KeptList{u"c\r\nd\r\ne", 1}));
    const int writes = f.file.replaces;
    f.keeper.SettingsChanged();  // an OK that left KeepList as it was
    EXPECT_EQ(f.file.replaces, writes);
    EXPECT_TRUE(f.told.empty());
}

TEST(ListKeeper, AFileThatCannotBeDeletedIsReported) {
    // The list itself, or only a temporary file that an interrupted write left.
    for (const bool onlyALeftover : {false, true}) {
        KeeperFixture f;
        f.Start();
        if (onlyALeftover) {
            f.file.files[KeptListTemporaryPath(kPath, 7, 7)] = "half a list";
        } else {
            f.Import(u"a");
            f.RunFlush();
        }
        f.file.failRemoves = true;
        f.settings.KeepList = 0;
        f.keeper.SettingsChanged();
        EXPECT_EQ(f.told, (std::vector<std::u16string>{KeptListNotRemovedMessage(kPath)}))
            << (onlyALeftover ? "a leftover" : "the list");
    }
}

}  // namespace
}  // namespace rinkabo
