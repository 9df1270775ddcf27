// Writing 24-bit BMP files.
#include <cerrno>
#include <cstdio>
#include <memory>

#include "gdi/dib.h"
#include "platform/bmp.h"
#include "platform/error.h"

namespace platform {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first, and Put16 puts the low byte first, so 0x11223344 is written as 44 33 22 11 on
// any host.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

DWORD ErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case ENOSPC:
      return ERROR_DISK_FULL;
    default:
      return ERROR_WRITE_FAULT;
  }
}

}  // namespace

// Appends the 14-byte file header, the 40-byte info header and then the padded rows, so the order
// of the Put calls is the file layout. A 2 x 2 surface has a stride of 8, an image size of 16 and
// a file size of 70.
std::vector<std::uint8_t> EncodeBmp24(const Surface& surface) {
  const std::size_t stride = detail::DibStride(surface.width);
  const std::size_t imageSize = stride * static_cast<std::size_t>(surface.height);
  constexpr std::uint32_t kHeaders = 14 + 40;
  std::vector<std::uint8_t> out;
  out.reserve(kHeaders + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(kHeaders + imageSize));
  Put32(out, 0);
  Put32(out, kHeaders);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(surface.width));
  Put32(out, static_cast<std::uint32_t>(surface.height));  // positive: bottom-up
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(imageSize));
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = surface.height - 1; y >= 0; --y) {
    for (int x = 0; x < surface.width; ++x) {
      const std::uint32_t p = surface.at(x, y);
      out.push_back(static_cast<std::uint8_t>(p));
      out.push_back(static_cast<std::uint8_t>(p >> 8));
      out.push_back(static_cast<std::uint8_t>(p >> 16));
    }
    // Zero bytes fill the row up to the stride: 5 pixels take 15 bytes and get one more.
    out.resize(out.size() + (stride - static_cast<std::size_t>(surface.width) * 3), 0);
  }
  return out;
}

// Encodes the whole image before opening the file, which truncates any existing one. On the early
// returns the unique_ptr closes the file.
BOOL WriteBmpFile(const std::string& path, const Surface& surface) {
  const std::vector<std::uint8_t> bytes = EncodeBmp24(surface);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  // Flushing here brings out errors of data still buffered, since fwrite may succeed without
  // reaching the disk.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fflush(file.get()) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  // release() hands over the pointer so that the deleter does not close the file a second time.
  // The result counts because closing can also report a failed write.
  if (std::fclose(file.release()) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

}  // namespace platform
