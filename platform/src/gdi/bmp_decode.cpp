// Reading BMP files from memory, every offset checked against the buffer.
#include <array>
#include <bit>
#include <climits>

#include "gdi/dib.h"
#include "platform/bmp.h"
#include "platform/error.h"

namespace platform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitfields = 3;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Compares by subtraction because offset + count could wrap around. With size 100, offset 90 and
  // count 20, the test is 20 <= 10 and fails.
  bool Has(std::size_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }
  // Little-endian, like U32 below. Neither checks the range, so callers must have established it
  // with Has first.
  std::uint16_t U16(std::size_t o) const {
    return static_cast<std::uint16_t>(data_[o] | (data_[o + 1] << 8));
  }
  std::uint32_t U32(std::size_t o) const {
    return static_cast<std::uint32_t>(data_[o]) | (static_cast<std::uint32_t>(data_[o + 1]) << 8) |
           (static_cast<std::uint32_t>(data_[o + 2]) << 16) |
           (static_cast<std::uint32_t>(data_[o + 3]) << 24);
  }
  std::int32_t I32(std::size_t o) const { return static_cast<std::int32_t>(U32(o)); }
  const std::uint8_t* At(std::size_t o) const { return data_ + o; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Narrow channels are stretched so that their largest value becomes 255: in 5 bits, 31 gives 255
  // and 16 gives 131. Channels of 8 bits or more keep their top 8 bits. An absent channel returns
  // early, which also avoids dividing by zero.
  std::uint32_t Get(std::uint32_t px) const {
    if (bits == 0) return 0;
    const std::uint32_t v = (px & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    return v * 255 / ((1u << bits) - 1);
  }
};

// Splits a mask into shift and width. 0x00FF0000 gives shift 16 and 8 bits; 0x0A shifts down to
// binary 101, which has a gap, and is refused. A zero mask is accepted as an absent channel and
// returns before the shift, since shifting a 32-bit value by 32 is undefined.
bool MakeChannel(std::uint32_t mask, Channel& out) {
  out = Channel{mask, 0, 0};
  if (mask == 0) return true;
  out.shift = std::countr_zero(mask);
  const std::uint32_t bits = mask >> out.shift;
  if ((bits & (bits + 1)) != 0) return false;  // not one contiguous run
  out.bits = std::popcount(bits);
  return true;
}

struct Header {
  long long width = 0, height = 0;
  bool topDown = false;
  int bpp = 0;
  std::uint32_t compression = kRgb;
  std::size_t paletteOffset = 0, paletteEntrySize = 4, paletteCount = 0;
  std::size_t pixelOffset = 0;
  std::array<Channel, 3> rgb;  // 32-bit pixels
};

// Fills h and proves that the header, masks and palette lie inside the buffer. The pixel rows are
// not checked here; DecodeBmp does that once it knows the stride. On false, h may be partly
// filled.
bool ReadHeader(const Bytes& in, Header& h) {
  // The four extra bytes cover the info header's size field, read just below.
  if (!in.Has(0, kFileHeaderSize + 4) || in.At(0)[0] != 'B' || in.At(0)[1] != 'M') return false;
  h.pixelOffset = in.U32(10);
  const std::size_t infoSize = in.U32(kFileHeaderSize);
  if (!in.Has(kFileHeaderSize, infoSize)) return false;
  const std::size_t o = kFileHeaderSize;
  std::uint32_t colorsUsed = 0;
  std::size_t masksOffset = o + kInfoHeaderSize;
  if (infoSize == kCoreHeaderSize) {
    h.width = in.U16(o + 4);
    h.height = in.U16(o + 6);
    if (in.U16(o + 8) != 1) return false;
    h.bpp = in.U16(o + 10);
    h.paletteEntrySize = 3;
  } else if (infoSize >= kInfoHeaderSize) {
    h.width = in.I32(o + 4);
    const std::int32_t height = in.I32(o + 8);
    if (height == INT_MIN) return false;
    // A negative height means the file stores its top row first; the size itself is kept positive.
    h.topDown = height < 0;
    h.height = h.topDown ? -static_cast<long long>(height) : height;
    if (in.U16(o + 12) != 1) return false;
    h.bpp = in.U16(o + 14);
    h.compression = in.U32(o + 16);
    colorsUsed = in.U32(o + 32);
  } else {
    return false;
  }
  // AcceptableBitmapSize lets zero through, so zero is refused separately. Its limits also keep
  // the later stride and image size products small.
  if (h.width <= 0 || h.height <= 0 || !detail::AcceptableBitmapSize(h.width, h.height)) return false;
  const bool paletted = h.bpp == 1 || h.bpp == 4 || h.bpp == 8;
  if (!paletted && h.bpp != 24 && h.bpp != 32) return false;
  if (h.compression == kBitfields) {
    if (h.bpp != 32) return false;
    // The masks start 40 bytes into the info header's area, whether they follow a short header or
    // belong to a longer one, so one offset serves both.
    if (!in.Has(masksOffset, 12)) return false;
    for (int c = 0; c < 3; ++c) {
      if (!MakeChannel(in.U32(masksOffset + 4 * static_cast<std::size_t>(c)),
                       h.rgb[static_cast<std::size_t>(c)])) {
        return false;
      }
    }
    if (infoSize == kInfoHeaderSize) masksOffset += 12;  // the masks follow the short header
  } else if (h.compression == kRgb) {
    // Fixed masks let DecodeRow treat plain 32-bit pixels like bit-field ones; the top byte is
    // dropped.
    MakeChannel(0x00FF0000, h.rgb[0]);
    MakeChannel(0x0000FF00, h.rgb[1]);
    MakeChannel(0x000000FF, h.rgb[2]);
  } else {
    return false;  // run-length and embedded formats are not read
  }
  if (paletted) {
    const std::size_t maxColors = std::size_t{1} << h.bpp;
    if (colorsUsed > maxColors) return false;
    // Zero colours used means a full table: 16 entries at 4 bits, which at 4 bytes each need 64
    // bytes in the buffer.
    h.paletteCount = colorsUsed ? colorsUsed : maxColors;
    h.paletteOffset = infoSize == kCoreHeaderSize
                          ? o + kCoreHeaderSize
                          : (h.compression == kBitfields ? masksOffset : o + infoSize);
    if (!in.Has(h.paletteOffset, h.paletteCount * h.paletteEntrySize)) return false;
  }
  return true;
}

// The leftmost pixel sits in the highest bits of its byte. At 1 bit, x = 10 is byte 1 shifted by
// 5; at 4 bits, x = 3 is the low half of byte 1.
std::uint32_t PaletteIndex(const std::uint8_t* row, long long x, int bpp) {
  switch (bpp) {
    case 1:
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    default:
      return row[x];
  }
}

// Writes h.width pixels as 0x00RRGGBB from file bytes stored blue first. It makes no bounds checks
// of its own, so row must point at a full stride inside the buffer and out must have room for the
// width.
void DecodeRow(const Bytes& in, const Header& h, const std::uint8_t* row, std::uint32_t* out) {
  for (long long x = 0; x < h.width; ++x) {
    std::uint32_t px = 0;
    if (h.bpp == 24) {
      const std::uint8_t* p = row + x * 3;
      px = (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    } else if (h.bpp == 32) {
      const std::uint8_t* p = row + x * 4;
      const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                              (static_cast<std::uint32_t>(p[2]) << 16) |
                              (static_cast<std::uint32_t>(p[3]) << 24);
      px = (h.rgb[0].Get(v) << 16) | (h.rgb[1].Get(v) << 8) | h.rgb[2].Get(v);
    } else {
      const std::uint32_t index = PaletteIndex(row, x, h.bpp);
      // An index past the palette is damage inside the picture, not outside the buffer: black.
      if (index < h.paletteCount) {
        // ReadHeader has checked the whole palette, so an index below paletteCount is enough.
        // Entries are 3 or 4 bytes apart, and only the first three are used.
        const std::uint8_t* e = in.At(h.paletteOffset + index * h.paletteEntrySize);
        px = (static_cast<std::uint32_t>(e[2]) << 16) | (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
      }
    }
    out[x] = px;
  }
}

}  // namespace

std::optional<Surface> DecodeBmp(const std::uint8_t* data, std::size_t size) {
  Header h;
  if (!data || !ReadHeader(Bytes(data, size), h)) {
    SetLastError(ERROR_BAD_FORMAT);
    return std::nullopt;
  }
  const Bytes in(data, size);
  // Rows are padded to 32 bits: 5 pixels at 24 bits are 120 bits, rounded up to 128, or 16 bytes.
  const std::size_t stride = static_cast<std::size_t>((h.width * h.bpp + 31) / 32) * 4;
  // Covers every row at once and before the surface is created, so a truncated file fails as a
  // whole instead of giving a partial picture.
  if (!in.Has(h.pixelOffset, stride * static_cast<std::size_t>(h.height))) {
    SetLastError(ERROR_BAD_FORMAT);
    return std::nullopt;
  }
  Surface s(static_cast<int>(h.width), static_cast<int>(h.height));
  for (long long y = 0; y < h.height; ++y) {
    // Surfaces are top-down. In a bottom-up file of height 3, surface row 0 comes from file row 2.
    const long long fileRow = h.topDown ? y : h.height - 1 - y;
    const std::uint8_t* row = in.At(h.pixelOffset + stride * static_cast<std::size_t>(fileRow));
    DecodeRow(in, h, row, &s.pixels[static_cast<std::size_t>(y) * s.width]);
  }
  return s;
}

}  // namespace platform
