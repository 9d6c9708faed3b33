#pragma once

#include <sys/types.h>
#include <sys/un.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The socket side of the single-copy channel, without Qt: what the running copy's listener and
// every later start (the program's own start and the command-line client) share. Both sides
// deal only with a process of the same user.

// The stream socket address of `path`; false when the path does not fit.
bool SocketAddress(const std::string& path, sockaddr_un& address);

bool SendAll(int fd, const std::uint8_t* data, std::size_t size);

// The user of the process at the other end of a connected local socket, as the kernel saw it
// when the connection was made; nothing when it cannot be read.
std::optional<uid_t> PeerUser(int fd);
bool PeerIsThisUser(int fd);

enum class Presence { Absent, Ours, Foreign };

// Whether a file of the channel is there, and whether it is this user's file of the expected
// type (a link or a file of another type counts as foreign).
Presence Inspect(const std::string& path, mode_t type);

// The channel's socket for the settings file `settingsPath` in the private folder `folder`;
// its lock file is this path with ".lock" added.
std::string ChannelSocketPath(const std::string& folder, const std::u16string& settingsPath);

enum class HandOver { Delivered, NoAnswer, ForeignSocketFile, ForeignListener, NotRunning };

// Sends `request` to the copy listening at `socketPath` and waits for its answer, looking for
// it for up to `timeoutMs` while that copy may still be starting. `stillStarting`, when given,
// is asked each time nothing listens: false ends the search with NotRunning.
HandOver AskRunningCopy(const std::string& socketPath, const std::vector<std::uint8_t>& request,
                        int timeoutMs, const std::function<bool()>& stillStarting = nullptr);
