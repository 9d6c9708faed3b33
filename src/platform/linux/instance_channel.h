#pragma once

#include <QLocalServer>
#include <QLockFile>

#include <functional>
#include <memory>
#include <string>

// One running copy per settings file. The first copy holds a lock file and listens on a local
// socket, both named after its settings file in the user's runtime folder; a later start with
// the same file asks it to bring its editor up, and ends.
class InstanceChannel {
  public:
    // True when no other copy uses `settingsPath`: this copy then answers later starts by
    // calling `onSecondStart`. False when another copy runs; it has been asked to bring its
    // editor up (or did not answer within a few seconds).
    bool Claim(const std::u16string& settingsPath, std::function<void()> onSecondStart);

  private:
    void Answer(class QLocalSocket* socket);

    std::u16string settingsPath_;
    std::function<void()> onSecondStart_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
