#pragma once

#include "keep/list_keeper.h"

// The kept list's file through the Win32 file calls: a write goes to a new temporary file beside
// the target, private to the current user, is flushed to the disk and renamed over the target,
// so that a failed or cut write leaves the old file whole and the list is private as well.
class Win32KeptListFile : public rinkabo::KeptListFile {
  public:
    ReadResult Read(const std::u16string& path, std::string& bytes) override;
    bool Replace(const std::u16string& path, const std::string& bytes) override;
    bool RemoveLeftovers(const std::u16string& path) override;
    bool Remove(const std::u16string& path) override;
    bool Move(const std::u16string& from, const std::u16string& to) override;
};
