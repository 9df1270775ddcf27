/*
 * Turns the bytes of a WAV file into interleaved stereo samples at the output rate. DecodeWav
 * checks the RIFF header, FindChunks locates format and data, ParseFormat admits only 8 or 16 bit
 * PCM with one or two channels, and Resample interpolates between frames fetched by SampleAt. The
 * byte and sample readers index without checks and rely on the sizes tested before them.
 */
#include "services/sound_wav.h"

#include <cstring>
#include <optional>

#include "platform/error.h"

namespace platform::detail {

namespace {

constexpr WORD kFormatPcm = 1;
constexpr WORD kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 384000;

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters.
std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
  int channels = 0;
  int bits = 0;
  std::uint32_t rate = 0;
};

// data is a view into the caller's bytes and must not outlive them. haveData tells an empty data
// chunk from a missing one.
struct Chunks {
  std::optional<Format> format;
  std::span<const std::uint8_t> data;
  bool haveData = false;
};

// The fmt chunk of a PCM sound, or nothing when it is of another kind.
std::optional<Format> ParseFormat(std::span<const std::uint8_t> body) {
  if (body.size() < 16) return std::nullopt;
  const std::uint8_t* p = body.data();
  WORD tag = Le16(p);
  if (tag == kFormatExtensible) {
    // The real tag is the first two bytes of the sub-format GUID.
    if (body.size() < 40 || Le16(p + 16) < 22) return std::nullopt;
    tag = Le16(p + 24);
  }
  if (tag != kFormatPcm) return std::nullopt;
  Format f;
  f.channels = Le16(p + 2);
  f.rate = Le32(p + 4);
  const int blockAlign = Le16(p + 12);
  f.bits = Le16(p + 14);
  if (f.channels < 1 || f.channels > 2) return std::nullopt;
  if (f.bits != 8 && f.bits != 16) return std::nullopt;
  if (f.rate < kMinRate || f.rate > kMaxRate) return std::nullopt;
  // Stereo at 16 bits must state 2 * 16 / 8 = 4 bytes per frame; DecodeWav later computes the
  // frame size from the same two fields.
  if (blockAlign != f.channels * f.bits / 8) return std::nullopt;
  return f;
}

// Walks the chunks of the RIFF body; false when the layout is broken.
bool FindChunks(std::span<const std::uint8_t> riff, Chunks& out) {
  std::size_t pos = 0;
  // Needs a whole 8-byte chunk header; a shorter tail is ignored. A missing pad byte may put pos
  // one past the end, which also stops here.
  while (pos + 8 <= riff.size()) {
    const std::uint8_t* head = riff.data() + pos;
    const std::uint32_t size = Le32(head + 4);
    const std::size_t bodyAt = pos + 8;
    const std::size_t room = riff.size() - bodyAt;
    if (std::memcmp(head, "data", 4) == 0) {
      // A data chunk cut short (an interrupted copy) still plays what is there.
      out.data = riff.subspan(bodyAt, size < room ? size : room);
      out.haveData = true;
      if (out.format) return true;
    } else if (std::memcmp(head, "fmt ", 4) == 0) {
      // Unlike data, a format chunk must be complete, and a second one before any data is refused.
      if (size > room || out.format) return false;
      out.format = ParseFormat(riff.subspan(bodyAt, size));
      if (!out.format) return false;
      if (out.haveData) return true;
    }
    if (size > room) break;
    // A size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    pos = bodyAt + size + (size & 1);  // chunks are padded to even sizes
  }
  return out.format && out.haveData;
}

std::int16_t SampleAt(std::span<const std::uint8_t> data, const Format& f, std::size_t frame, int channel) {
  const std::size_t bytes = static_cast<std::size_t>(f.bits / 8);
  const std::size_t at =
      (frame * static_cast<std::size_t>(f.channels) + static_cast<std::size_t>(channel)) * bytes;
  // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (f.bits == 8) return static_cast<std::int16_t>((data[at] - 128) * 256);
  return static_cast<std::int16_t>(Le16(data.data() + at));
}

void Resample(std::span<const std::uint8_t> data, const Format& f, std::size_t frames, std::size_t outFrames,
              std::vector<std::int16_t>& out) {
  out.resize(outFrames * 2);
  for (std::size_t j = 0; j < outFrames; ++j) {
    // At a rate of 22050, j = 3 gives num = 66150, so i = 1 and w = 22050: halfway between frames
    // 1 and 2. outFrames is rounded down, which keeps i below frames.
    const std::uint64_t num = static_cast<std::uint64_t>(j) * f.rate;
    const std::size_t i = static_cast<std::size_t>(num / kOutputRate);
    const std::int64_t w = static_cast<std::int64_t>(num % kOutputRate);
    // The last frame has no successor and is blended with itself.
    const std::size_t next = i + 1 < frames ? i + 1 : i;
    for (int c = 0; c < 2; ++c) {
      const int ch = f.channels == 2 ? c : 0;
      const std::int64_t a = SampleAt(data, f, i, ch);
      const std::int64_t b = SampleAt(data, f, next, ch);
      // The two weights add up to kOutputRate, so the result lies between a and b and fits 16
      // bits.
      out[j * 2 + static_cast<std::size_t>(c)] =
          static_cast<std::int16_t>((a * (kOutputRate - w) + b * w) / kOutputRate);
    }
  }
}

}  // namespace

DWORD DecodeWav(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out) {
  out.clear();
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return ERROR_BAD_FORMAT;
  Chunks chunks;
  if (!FindChunks(bytes.subspan(12), chunks)) return ERROR_BAD_FORMAT;
  const Format& f = *chunks.format;
  const std::size_t frameBytes = static_cast<std::size_t>(f.channels * f.bits / 8);
  // An incomplete last frame is dropped: 10 bytes of 4-byte frames count as 2.
  const std::size_t frames = chunks.data.size() / frameBytes;
  if (frames == 0) return ERROR_BAD_FORMAT;
  if (frames / f.rate > kMaxSoundSeconds) return ERROR_NOT_SUPPORTED;
  std::size_t outFrames = static_cast<std::size_t>(static_cast<std::uint64_t>(frames) * kOutputRate / f.rate);
  // One frame at 384000 Hz would round down to no output at all.
  if (outFrames == 0) outFrames = 1;
  Resample(chunks.data, f, frames, outFrames, out);
  return ERROR_SUCCESS;
}

}  // namespace platform::detail
