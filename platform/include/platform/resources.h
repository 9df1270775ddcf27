// Built-in resources found by number: bitmaps (LoadBitmap), strings
// (LoadString); menus (menu.h) and dialog templates (dialog.h) have theirs.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

namespace platform {

// Registers the bytes of a BMP file under a resource number (again: replaces).
// The bytes are copied.
void RegisterBitmapResource(int id, const unsigned char* bmpFileBytes, std::size_t size);

// Registers a string resource (again: replaces).
void RegisterStringResource(int id, std::u16string text);
// Copies at most size - 1 characters and a terminator; returns the number
// copied, 0 with ERROR_RESOURCE_NAME_NOT_FOUND when the string is missing
// (ERROR_INSUFFICIENT_BUFFER for a null buffer or a size below 1).
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

}  // namespace platform
