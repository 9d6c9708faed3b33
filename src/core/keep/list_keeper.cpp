#include "keep/list_keeper.h"

#include "engine/list_import.h"

namespace rinkabo {

ListKeeper::ListKeeper(KeptListFile& file, const Settings& settings, EntryList& list, Hooks hooks)
    : file_(file), settings_(settings), list_(list), hooks_(std::move(hooks)) {}

void ListKeeper::Start(const std::u16string& path, EditorWindow& window) {
    path_ = path;
    wasOn_ = On();
    if (path_.empty()) return;
    // No other process writes through these: one copy runs per settings file.
    file_.RemoveLeftovers(path_);
    if (!wasOn_) return;
    std::string bytes;
    const KeptListFile::ReadResult read = file_.Read(path_, bytes);
    if (read == KeptListFile::ReadResult::Missing) return;
    if (read == KeptListFile::ReadResult::Failed) {
        // Perhaps whole, only out of reach for now: neither moved aside nor emptied at exit.
        leaveFileAlone_ = true;
        hooks_.tell(KeptListUnreadableMessage(path_));
        return;
    }
    const std::optional<KeptList> kept = ParseKeptList(bytes);
    if (!kept) {
        // Moved aside: the next import would overwrite it, and every start would say it again.
        const std::u16string aside = path_ + kDamagedSuffix;
        const bool moved = file_.Move(path_, aside);
        hooks_.tell(KeptListDamagedMessage(path_, moved ? aside : std::u16string()));
        return;
    }
    // Known to be in the file already, so that the restore below writes nothing back unless
    // the position had to be clamped.
    written_ = *kept;
    text_ = kept->text;
    window.SetText(kept->text);
    ImportListAt(kept->text, list_, kept->position);
}

void ListKeeper::OnListChanged(ListChange change) {
    // The text is taken now: it is the one the list was imported from.
    if (change == ListChange::Replaced) text_ = hooks_.editorText();
    if (!On()) return;
    leaveFileAlone_ = false;
    if (flushScheduled_) return;
    flushScheduled_ = true;
    hooks_.scheduleFlush();
}

void ListKeeper::Flush() {
    flushScheduled_ = false;
    if (On()) Write(true);
}

void ListKeeper::SaveAtExit() {
    if (On()) Write(false);
}

void ListKeeper::SettingsChanged() {
    const bool on = On();
    if (on == wasOn_) return;
    wasOn_ = on;
    if (on) {
        Write(true);
        return;
    }
    written_.reset();
    failureTold_ = false;
    leaveFileAlone_ = false;
    const bool removed = file_.Remove(path_);
    const bool leftoversRemoved = file_.RemoveLeftovers(path_);
    if (!file_.Remove(path_ + kDamagedSuffix) || !removed || !leftoversRemoved) {
        hooks_.tell(KeptListNotRemovedMessage(path_));
    }
}

void ListKeeper::Write(bool tellFailure) {
    if (path_.empty() || leaveFileAlone_) return;
    KeptList content{text_, list_.Cursor()};
    if (written_ && *written_ == content) return;
    if (file_.Replace(path_, SerializeKeptList(content))) {
        written_ = std::move(content);
        failureTold_ = false;
        return;
    }
    // Once until a write succeeds again, not at every step.
    if (tellFailure && !failureTold_) hooks_.tell(KeptListNotSavedMessage(path_));
    failureTold_ = failureTold_ || tellFailure;
}

}  // namespace rinkabo
