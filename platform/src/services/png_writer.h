// Screenshots: a surface to and from a PNG file (8-bit RGB).
#pragma once

#include <string>

#include "platform/surface.h"

namespace platform {

// Writes the surface as an 8-bit RGB PNG. On failure returns false with
// SetLastError (ERROR_INVALID_PARAMETER for an empty surface, ERROR_CANTWRITE
// when the file cannot be written).
bool WritePng(const Surface& surface, const std::string& path);
// Reads any PNG into 0x00RRGGBB pixels (alpha dropped). On failure returns
// false with SetLastError (ERROR_FILE_NOT_FOUND or ERROR_BAD_FORMAT).
bool ReadPng(const std::string& path, Surface& out);

}  // namespace platform
