// Writes RGBA pictures as PNG files through libpng.
#pragma once

#include <string>

#include "icon.h"

namespace artwork {

// Throws std::runtime_error when the file cannot be written.
void WritePng(const std::string& path, const RgbaImage& image);

}  // namespace artwork
