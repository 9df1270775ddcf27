/*
 * Turns a picture into the bytes of a BMP file and stores byte buffers on disk. EncodeBmp builds
 * the whole file in memory, headers first and then pixels, through helpers that append
 * little-endian numbers. WriteFile knows nothing of the format and takes whatever bytes it is
 * given.
 */
#include "bmp_writer.h"

#include <fstream>
#include <stdexcept>

namespace artwork {

namespace {

void Put16(std::vector<unsigned char>& out, unsigned v) {
  // Low byte first, as BMP requires whatever the byte order of the host.
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<unsigned char>& out, unsigned long v) {
  Put16(out, v & 0xFFFF);
  Put16(out, (v >> 16) & 0xFFFF);
}

constexpr unsigned kFileHeaderSize = 14;
constexpr unsigned kInfoHeaderSize = 40;
constexpr unsigned kPixelsPerMetre = 2835;  // 72 dpi

}  // namespace

std::vector<unsigned char> EncodeBmp(const Image& image) {
  // Rounds up to a multiple of four: 21 pixels need 63 bytes, and (63 + 3) & ~3 gives 64.
  const unsigned rowBytes = (unsigned(image.width()) * 3 + 3) & ~3u;
  const unsigned dataSize = rowBytes * unsigned(image.height());
  const unsigned offset = kFileHeaderSize + kInfoHeaderSize;
  std::vector<unsigned char> out;
  out.reserve(offset + dataSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + dataSize);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, kInfoHeaderSize);
  Put32(out, unsigned(image.width()));
  Put32(out, unsigned(image.height()));  // positive: bottom-up
  Put16(out, 1);                         // planes
  Put16(out, 24);                        // bits per pixel
  Put32(out, 0);                         // no compression
  Put32(out, dataSize);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);
  Put32(out, 0);
  // The last row goes first to match the positive height; within a pixel the order is blue, green,
  // red.
  for (int y = image.height() - 1; y >= 0; --y) {
    unsigned written = 0;
    for (int x = 0; x < image.width(); ++x) {
      const Rgb& c = image.at(x, y);
      out.push_back(ToByte(c.b));
      out.push_back(ToByte(c.g));
      out.push_back(ToByte(c.r));
      written += 3;
    }
    for (; written < rowBytes; ++written) out.push_back(0);
  }
  return out;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot create " + path);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Flushing here brings out errors of buffered writes, which the destructor would swallow.
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace artwork
