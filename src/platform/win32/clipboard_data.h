#pragma once

#include <windows.h>

#include <cstddef>

// A copy of `bytes` bytes of `data` in moveable global memory, as SetClipboardData takes it;
// null when there is no memory for it.
HGLOBAL CopyToGlobal(const void* data, std::size_t bytes);

// With the clipboard open and this program its owner: puts a copy of the data there as
// `format`. The copy is freed again when the clipboard does not take it.
void PutClipboardData(UINT format, const void* data, std::size_t bytes);
