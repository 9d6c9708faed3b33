#pragma once

#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/action_code.h"

// One running copy per settings file. The first copy holds a lock file and listens on a local
// socket, both named after its settings file in a private folder of the user (see
// private_runtime_folder.h); a later start with the same file asks it to bring its editor up,
// and ends. Both sides deal only with a process of the same user: the running copy drops other
// users' connections, and a later start hands nothing to a socket, lock file or listener of
// another user but refuses to start. Plain sockets keep Qt's network library (and the libraries
// it brings) out of a program that mostly sleeps in the tray.
class InstanceChannel {
  public:
    InstanceChannel() = default;
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;
    ~InstanceChannel();

    using SecondStart = std::function<void(const std::vector<std::u16string>& files)>;
    // A later start handed an action over (`rinkabo --action next`).
    using ActionRequest = std::function<void(rinkabo::ActionCode action)>;

    enum class Outcome {
        Runs,        // no other copy uses the settings file: this one runs and answers later starts
        HandedOver,  // the running copy took the request to bring its editor up and open the files
        Refused,     // this copy must not run: Refusal() says why
    };

    // Runs: later starts are answered by calling `onSecondStart` with the files each was given.
    // HandedOver: the copy that runs with `settingsPath` brings its editor up and opens `files`
    // (full paths). Refused: the channel's folder or files are another user's or not private,
    // another user's program listens in their place, or the running copy did not answer within
    // a few seconds.
    Outcome Claim(const std::u16string& settingsPath, const std::vector<std::u16string>& files,
                  SecondStart onSecondStart);

    // Where the actions that later starts hand over go; set before Claim.
    void SetActionHandler(ActionRequest onAction) { onAction_ = std::move(onAction); }

    // For the user, in Japanese: why the last Claim was refused.
    const QString& Refusal() const { return refusal_; }

  private:
    struct Caller {
        int fd;
        std::vector<char> bytes;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    Outcome Refuse(QString why);
    Outcome HandOverToRunningCopy(const std::vector<std::u16string>& files);
    void Listen();
    void Accept();
    void Read(Caller* caller);
    void Drop(Caller* caller);

    std::u16string settingsPath_;
    SecondStart onSecondStart_;
    ActionRequest onAction_;
    QString refusal_;
    int lockFd_ = -1;
    std::string socketPath_;
    int listener_ = -1;
    std::unique_ptr<QSocketNotifier> listening_;
    std::vector<std::unique_ptr<Caller>> callers_;
};
