#pragma once

#include "keep/list_keeper.h"

// The kept list's file through POSIX calls: a write goes to a new private temporary file beside
// the target, is synced to the disk and renamed over the target, and the folder is synced, so
// that a failed or cut write leaves the old file whole. Paths are UTF-8 on the file system.
class PosixKeptListFile : public rinkabo::KeptListFile {
  public:
    ReadResult Read(const std::u16string& path, std::string& bytes) override;
    bool Replace(const std::u16string& path, const std::string& bytes) override;
    bool RemoveLeftovers(const std::u16string& path) override;
    bool Remove(const std::u16string& path) override;
    bool Move(const std::u16string& from, const std::u16string& to) override;
};
