#include "pipe_sender.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace {

// A write into a pipe whose reader has gone raises SIGPIPE, which would end the program: it is
// held back for the write and taken away again if the write raised it.
ssize_t WriteWithoutSigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeOnly, previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const ssize_t result = write(fd, data, size);
    const int writeError = errno;
    if (result < 0 && writeError == EPIPE && !alreadyPending) {
        const timespec now = {0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = writeError;
    return result;
}

}  // namespace

PipeSender::~PipeSender() {
    for (Transfer& transfer : transfers_) {
        transfer.notifier.reset();
        close(transfer.fd);
    }
}

void PipeSender::Send(int fd, std::shared_ptr<const std::string> data,
                      std::function<void()> onDone) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    transfers_.push_back(Transfer{fd, std::move(data), 0, std::move(onDone), nullptr});
    Continue(std::prev(transfers_.end()));
}

PipeSender::Progress PipeSender::WriteSome(Transfer& transfer) {
    const std::string& data = *transfer.data;
    while (transfer.written < data.size()) {
        const ssize_t n = WriteWithoutSigpipe(transfer.fd, data.data() + transfer.written,
                                              data.size() - transfer.written);
        if (n > 0) {
            transfer.written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return Progress::Waiting;
        } else {
            return Progress::Failed;
        }
    }
    return Progress::Finished;
}

void PipeSender::Continue(std::list<Transfer>::iterator transfer) {
    const Progress progress = WriteSome(*transfer);
    if (progress == Progress::Waiting) {
        if (!transfer->notifier) {
            transfer->notifier =
                std::make_unique<QSocketNotifier>(transfer->fd, QSocketNotifier::Write);
            QObject::connect(transfer->notifier.get(), &QSocketNotifier::activated,
                             [this, transfer] { Continue(transfer); });
        }
        return;
    }
    std::function<void()> onDone = std::move(transfer->onDone);
    if (transfer->notifier) {
        // This may run from the notifier's own signal: it goes once the signal has returned.
        transfer->notifier->setEnabled(false);
        transfer->notifier.release()->deleteLater();
    }
    close(transfer->fd);
    transfers_.erase(transfer);
    if (progress == Progress::Finished && onDone) onDone();
}
