#pragma once

#include <QLockFile>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One running copy per settings file. The first copy holds a lock file and listens on a local
// socket, both named after its settings file in the user's runtime folder; a later start with
// the same file asks it to bring its editor up, and ends. Plain sockets keep Qt's network
// library (and the libraries it brings) out of a program that mostly sleeps in the tray.
class InstanceChannel {
  public:
    InstanceChannel() = default;
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;
    ~InstanceChannel();

    using SecondStart = std::function<void(const std::vector<std::u16string>& files)>;

    // True when no other copy uses `settingsPath`: this copy then answers later starts by
    // calling `onSecondStart` with the files each was given. False when another copy runs; it
    // has been asked to bring its editor up and open `files` (full paths), or did not answer
    // within a few seconds.
    bool Claim(const std::u16string& settingsPath, const std::vector<std::u16string>& files,
               SecondStart onSecondStart);

  private:
    struct Caller {
        int fd;
        std::vector<char> bytes;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    void Accept();
    void Read(Caller* caller);
    void Drop(Caller* caller);

    std::u16string settingsPath_;
    SecondStart onSecondStart_;
    std::unique_ptr<QLockFile> lock_;
    std::string socketPath_;
    int listener_ = -1;
    std::unique_ptr<QSocketNotifier> listening_;
    std::vector<std::unique_ptr<Caller>> callers_;
};
