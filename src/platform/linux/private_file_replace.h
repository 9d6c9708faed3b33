#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Names the temporary file beside the target, from this process's id and a random number.
using TemporaryNameMaker = std::function<std::string(std::uint32_t processId, std::uint64_t nonce)>;

// Puts `bytes` in the file at `target` (UTF-8) for the user alone (mode 0600), so that a failed
// or cut write leaves the old file whole: missing folders are made (0700), the bytes go to a new
// temporary file (never an existing file, nor one a symbolic link leads to), are synced, renamed
// over the target, and the folder is synced. False when any step fails; no temporary is left.
bool ReplacePrivateFile(const std::string& target, const std::string& bytes,
                        const TemporaryNameMaker& temporaryName);
