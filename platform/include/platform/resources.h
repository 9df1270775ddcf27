// Built-in bitmap resources, found by LoadBitmap by their number.
#pragma once

#include <cstddef>

namespace platform {

// Registers the bytes of a BMP file under a resource number (again: replaces).
// The bytes are copied.
void RegisterBitmapResource(int id, const unsigned char* bmpFileBytes, std::size_t size);

}  // namespace platform
