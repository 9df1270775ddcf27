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
#include "platform/resources.h"

namespace platform {

namespace {

std::map<int, std::vector<std::uint8_t>>& BitmapResources() {
  static std::map<int, std::vector<std::uint8_t>> resources;
  return resources;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// A file name as the C library takes it; a lone surrogate becomes U+FFFD.
std::string PathToUtf8(LPCWSTR path) {
  std::string out;
  for (const char16_t* p = path; *p; ++p) {
    char32_t c = *p;
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    SetLastError(errno == EACCES    ? ERROR_ACCESS_DENIED
                 : errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                    : ERROR_FILE_NOT_FOUND);
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    SetLastError(ERROR_READ_FAULT);
    return false;
  }
  return true;
}

}  // namespace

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
  if (!ReadWholeFile(PathToUtf8(path), bytes)) return nullptr;
  std::optional<Surface> pixels = DecodeBmp(bytes.data(), bytes.size());
  if (!pixels) return nullptr;
  return detail::Adopt(detail::MakeDib(std::move(*pixels)));
}

}  // namespace platform
