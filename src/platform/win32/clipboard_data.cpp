/*
 * Copies bytes into moveable global memory and gives that block to the open clipboard.
 */
#include "clipboard_data.h"

#include <cstring>

HGLOBAL CopyToGlobal(const void* data, std::size_t bytes) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = memory != nullptr ? GlobalLock(memory) : nullptr;
    if (target == nullptr) {
        if (memory != nullptr) GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, data, bytes);
    GlobalUnlock(memory);
    return memory;
}

void PutClipboardData(UINT format, const void* data, std::size_t bytes) {
    HGLOBAL memory = CopyToGlobal(data, bytes);
    // Once SetClipboardData succeeds, the system owns the block, so it is freed only when the call
    // fails.
    if (memory != nullptr && SetClipboardData(format, memory) == nullptr) GlobalFree(memory);
}
