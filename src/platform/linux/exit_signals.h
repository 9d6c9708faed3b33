#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <vector>

// SIGTERM, SIGHUP and SIGINT end the program the way its menu's exit does (the list saved,
// held keys released, lent keys given back, the clipboard handed on): the handler only writes
// to a pipe, and `exit` runs from the event loop when the pipe is read. A signal the program was
// started with ignored is left ignored.
class ExitSignals {
  public:
    explicit ExitSignals(std::function<void()> exit);
    ~ExitSignals();
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // False when the pipe or the handlers could not be set up (the signals then end the
    // program at once, as before).
    bool Installed() const { return notifier_ != nullptr; }

  private:
    std::function<void()> exit_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<int> caught_;
};
