// Bitmaps from BMP files and from the built-in resources.
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "gdi/dib.h"
#include "gdi/registry.h"
#include "platform/bmp.h"
#include "platform/files.h"
#include "platform/resources.h"

namespace platform {

namespace {

// Makes bitmaps from BMP bytes held in a file or in a table of resources keyed by id. Both loaders
// decode the bytes into a surface, wrap it in a bitmap and let detail::Adopt turn that into a
// handle. A resource has to be registered before LoadBitmap can find it.
std::map<int, std::vector<std::uint8_t>>& BitmapResources() {
  static std::map<int, std::vector<std::uint8_t>> resources;
  return resources;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
  // Cleared so that an older error is not taken for the reason this open failed.
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    SetLastError(errno == EACCES    ? ERROR_ACCESS_DENIED
                 : errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                    : ERROR_FILE_NOT_FOUND);
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // Reaching the end of the file does not set bad(), so an empty file succeeds here with no bytes.
  if (file.bad()) {
    SetLastError(ERROR_READ_FAULT);
    return false;
  }
  return true;
}

}  // namespace

// Copies the bytes, so the caller's buffer is not needed afterwards. A repeated id replaces the
// earlier entry, and a null pointer registers an empty one.
void RegisterBitmapResource(int id, const unsigned char* bmpFileBytes, std::size_t size) {
  if (!bmpFileBytes) size = 0;
  BitmapResources()[id] = std::vector<std::uint8_t>(bmpFileBytes, bmpFileBytes + size);
}

HBITMAP LoadBitmap(HINSTANCE, int resourceId) {
  const auto& resources = BitmapResources();
  auto it = resources.find(resourceId);
  if (it == resources.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  std::optional<Surface> pixels = DecodeBmp(it->second.data(), it->second.size());
  if (!pixels) return nullptr;
  auto bmp = std::make_unique<Bitmap>();
  bmp->surface = std::move(*pixels);
  return detail::Adopt(std::move(bmp));
}

HBITMAP LoadDIBitmapFile(LPCWSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(NativePath(std::u16string_view(path)), bytes)) return nullptr;
  std::optional<Surface> pixels = DecodeBmp(bytes.data(), bytes.size());
  if (!pixels) return nullptr;
  return detail::Adopt(detail::MakeDib(std::move(*pixels)));
}

}  // namespace platform
