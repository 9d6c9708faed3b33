#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include <QSocketNotifier>

// Writes data into pipes that readers hold open, without ever waiting for a reader: what does
// not fit into a pipe now goes once the pipe has room again, from the Qt event loop.
class PipeSender {
  public:
    PipeSender() = default;
    ~PipeSender();
    PipeSender(const PipeSender&) = delete;
    PipeSender& operator=(const PipeSender&) = delete;

    // Takes `fd`; writes all of `data` into it and closes it; `onDone` runs once the reader has
    // been handed everything. A reader that goes away early just ends the transfer.
    void Send(int fd, std::shared_ptr<const std::string> data, std::function<void()> onDone);

  private:
    struct Transfer {
        int fd;
        std::shared_ptr<const std::string> data;
        std::size_t written = 0;
        std::function<void()> onDone;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    enum class Progress { Finished, Failed, Waiting };
    static Progress WriteSome(Transfer& transfer);
    void Continue(std::list<Transfer>::iterator transfer);

    std::list<Transfer> transfers_;
};
