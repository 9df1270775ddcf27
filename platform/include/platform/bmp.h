// BMP files: reading any common uncompressed kind, writing 24-bit ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace platform {

// Decodes a BMP file held in memory: 1, 4, 8 (palette), 24 and 32 bits per
// pixel, bottom-up or top-down. Damaged or unsupported data gives nothing
// with ERROR_BAD_FORMAT; nothing outside [data, data + size) is read.
std::optional<Surface> DecodeBmp(const std::uint8_t* data, std::size_t size);

// A 24-bit bottom-up BMP file of the surface.
std::vector<std::uint8_t> EncodeBmp24(const Surface& surface);
// Writes EncodeBmp24's bytes to a file (UTF-8 path); FALSE with the last error set on failure.
BOOL WriteBmpFile(const std::string& path, const Surface& surface);

}  // namespace platform
