// Writes pictures as uncompressed 24-bit BMP files (bottom-up rows padded to 4 bytes).
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace artwork {

std::vector<unsigned char> EncodeBmp(const Image& image);
// Throws std::runtime_error when the file cannot be written.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace artwork
