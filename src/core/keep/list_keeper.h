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
    enum class ReadResult { Missing, Read, Failed };
    virtual ~KeptListFile() = default;
    virtual ReadResult Read(const std::u16string& path, std::string& bytes) = 0;
    // Writes `bytes` to a temporary file beside `path`, flushed to the disk, and renames it over
    // `path`, so that `path` holds either its old content or all of the new. Creates the folder.
    virtual bool Replace(const std::u16string& path, const std::string& bytes) = 0;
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
        std::function<std::u16string()> editorText;
        // Shows a message without holding up the caller.
        std::function<void(const std::u16string&)> tell;
        // Asks the platform to call Flush once the current work is done.
        std::function<void()> scheduleFlush;
    };

    ListKeeper(KeptListFile& file, const Settings& settings, EntryList& list, Hooks hooks);

    // Startup, once the settings are loaded and before the keys work: with KeepList on, puts the
    // kept text back into `window`, imports it and selects the kept position (clamped to the
    // list), which copies that entry. A file that cannot be read is reported and moved aside;
    // the list then starts empty.
    void Start(const std::u16string& path, EditorWindow& window);
    // From the list: each import and each step.
    void OnListChanged(ListChange change);
    void Flush();
    // Exit: keeps the editor's text as it now stands and the position. Reports nothing.
    void SaveAtExit();
    // After the settings changed: KeepList turned off deletes the file (it may hold private
    // lines), turned on writes it at once.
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
    // The text of the last import (or of the restore); the position is read when writing.
    std::u16string text_;
    // What the file holds, as this program last wrote or read it.
    std::optional<KeptList> written_;
};

}  // namespace rinkabo
