#pragma once

#include <functional>
#include <optional>
#include <string>

#include "editor/editor_logic.h"
#include "engine/entry_list.h"
#include "keep/kept_list.h"
#include "settings/settings.h"

namespace rinkabo {

// The kept list's file as the platform reaches it.
class KeptListFile {
  public:
    // Failed: the file is there but could not be read (no permission, held open by another
    // program, an error of the device), which says nothing about its content.
    enum class ReadResult { Missing, Read, Failed };
    virtual ~KeptListFile() = default;
    virtual ReadResult Read(const std::u16string& path, std::string& bytes) = 0;
    // Writes `bytes` to a new temporary file beside `path` (KeptListTemporaryPath, created
    // exclusively and private to the user), flushed to the disk, and renames it over `path`, so
    // that `path` holds either its old content or all of the new. Creates the folder.
    virtual bool Replace(const std::u16string& path, const std::string& bytes) = 0;
    // Deletes the temporary files beside `path` (IsKeptListTemporaryName) that an interrupted
    // write left. True when none is left.
    virtual bool RemoveLeftovers(const std::u16string& path) = 0;
    // True when `path` is gone, or was never there.
    virtual bool Remove(const std::u16string& path) = 0;
    // Renames `from` to `to`, replacing `to`.
    virtual bool Move(const std::u16string& from, const std::u16string& to) = 0;
};

// Keeps the editor's text and the list's position in a file beside the settings while KeepList
// is on, so that the list survives an exit, a crash or a power cut: written at each import and,
// when the position changed, after each step (once per burst: the platform runs Flush when the
// work at hand is done), and at exit; read back at the next start.
class ListKeeper {
  public:
    struct Hooks {
        // Read at each import, which takes the editor's text as it then stands.
        std::function<std::u16string()> editorText;
        // Shows a message without holding up the caller.
        std::function<void(const std::u16string&)> tell;
        // Asks the platform to call Flush once the current work is done.
        std::function<void()> scheduleFlush;
    };

    ListKeeper(KeptListFile& file, const Settings& settings, EntryList& list, Hooks hooks);

    // Startup, once the settings are loaded and before the keys work (and only in the copy that
    // owns the settings file): deletes what an interrupted write left; with KeepList on, puts
    // the kept text back into `window`, imports it and selects the kept position (clamped to the
    // list), which copies that entry. A damaged file is reported and moved aside; one that
    // cannot be read is reported and left alone until the list changes. The list then starts
    // empty.
    void Start(const std::u16string& path, EditorWindow& window);
    // From the list: each import and each step.
    void OnListChanged(ListChange change);
    void Flush();
    // Exit and session end: keeps the list, the text it was last imported from and the
    // position; text typed since and not imported is not the list. Reports nothing.
    void SaveAtExit();
    // After the settings changed: KeepList turned off deletes the file and any temporary one
    // (they may hold private lines), turned on writes the list at once.
    void SettingsChanged();

    const std::u16string& Path() const { return path_; }

  private:
    bool On() const { return settings_.KeepList != 0; }
    void Write(bool tellFailure);

    KeptListFile& file_;
    const Settings& settings_;
    EntryList& list_;
    Hooks hooks_;
    std::u16string path_;
    bool wasOn_ = false;
    bool flushScheduled_ = false;
    bool failureTold_ = false;
    // Set when the file could not be read: it is not overwritten before the list changes.
    bool leaveFileAlone_ = false;
    // The text of the last import (or of the restore), followed also while KeepList is off so
    // that turning it on keeps the list; the position is read when writing.
    std::u16string text_;
    // What the file holds, as this program last wrote or read it.
    std::optional<KeptList> written_;
};

}  // namespace rinkabo
