/*
 * Converts between one 32-bit word per pixel and the packed three-byte pixels of libpng's
 * simplified API. Writing checks the dimensions against the pixel count first, since libpng reads
 * the buffer by those dimensions alone. Reading builds its surface aside and moves it out at the
 * end, so a failed read leaves the caller's surface as it was.
 */
#include "services/png_writer.h"

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/error.h"

namespace platform {

namespace {

// The simplified libpng API keeps its state in png_image; this frees it on
// every path.
struct ImageGuard {
  png_image image{};
  // libpng refuses an image whose version is not set before the first call.
  ImageGuard() { image.version = PNG_IMAGE_VERSION; }
  ~ImageGuard() { png_image_free(&image); }
  // A copy would share libpng's internal pointer, and both destructors would free it.
  ImageGuard(const ImageGuard&) = delete;
  ImageGuard& operator=(const ImageGuard&) = delete;
};

// Pixel 0x00123456 becomes the bytes 12 34 56; the top byte is dropped.
std::vector<png_byte> ToRgbBytes(const Surface& surface) {
  std::vector<png_byte> bytes;
  bytes.reserve(surface.pixels.size() * 3);
  for (std::uint32_t p : surface.pixels) {
    bytes.push_back(static_cast<png_byte>((p >> 16) & 0xFF));
    bytes.push_back(static_cast<png_byte>((p >> 8) & 0xFF));
    bytes.push_back(static_cast<png_byte>(p & 0xFF));
  }
  return bytes;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path) {
  // The signs are tested before the casts, and the width is widened before multiplying so that the
  // product is not worked out in int.
  if (surface.width <= 0 || surface.height <= 0 ||
      surface.pixels.size() != static_cast<std::size_t>(surface.width) * surface.height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const std::vector<png_byte> bytes = ToRgbBytes(surface);
  ImageGuard guard;
  guard.image.width = static_cast<png_uint_32>(surface.width);
  guard.image.height = static_cast<png_uint_32>(surface.height);
  guard.image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&guard.image, path.c_str(), 0, bytes.data(), surface.width * 3, nullptr)) {
    SetLastError(ERROR_CANTWRITE);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Surface& out) {
  std::error_code ec;
  // The error_code form does not throw; a path that cannot be examined is also reported as not
  // found.
  if (!std::filesystem::exists(path, ec)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  ImageGuard guard;
  if (!png_image_begin_read_from_file(&guard.image, path.c_str())) {
    SetLastError(ERROR_BAD_FORMAT);
    return false;
  }
  // Must stand between the begin and finish calls: begin fills in the file's own format, and this
  // asks for conversion to RGB. The buffer size below is computed from it.
  guard.image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(guard.image));
  // A row stride of 0 means rows without padding, which the i * 3 indexing below relies on.
  if (!png_image_finish_read(&guard.image, nullptr, bytes.data(), 0, nullptr)) {
    SetLastError(ERROR_BAD_FORMAT);
    return false;
  }
  Surface result(static_cast<int>(guard.image.width), static_cast<int>(guard.image.height));
  for (std::size_t i = 0; i < result.pixels.size(); ++i) {
    result.pixels[i] = (static_cast<std::uint32_t>(bytes[i * 3]) << 16) |
                       (static_cast<std::uint32_t>(bytes[i * 3 + 1]) << 8) | bytes[i * 3 + 2];
  }
  out = std::move(result);
  return true;
}

}  // namespace platform
