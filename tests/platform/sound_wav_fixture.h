// Builds WAV images for the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// Tests fill this by position, as in {2, 16, 44100}, so the order of the fields must stay as it
// is.
struct WavSpec {
  int channels = 1;
  int bits = 16;
  std::uint32_t rate = 44100;
  std::uint16_t formatTag = 1;
};

// Low byte first, as RIFF needs; bits above 16 are dropped, so 0x12345 is written as 45 23.
inline void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}
inline void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}
// Takes exactly four characters without the terminator, which is why "fmt " needs its trailing
// blank.
inline void PutTag(std::vector<std::uint8_t>& v, const char* tag) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Gives 16 bytes. Tests patch and cut them by offset: block align is at 12 and bits per sample at
// 14.
inline std::vector<std::uint8_t> FmtBody(const WavSpec& s) {
  std::vector<std::uint8_t> b;
  Put16(b, s.formatTag);
  Put16(b, static_cast<std::uint32_t>(s.channels));
  Put32(b, s.rate);
  // Bytes per second: stereo 16-bit at 44100 gives 44100 * 4 = 176400.
  Put32(b, s.rate * static_cast<std::uint32_t>(s.channels * s.bits / 8));
  Put16(b, static_cast<std::uint32_t>(s.channels * s.bits / 8));
  Put16(b, static_cast<std::uint32_t>(s.bits));
  return b;
}

inline void PutChunk(std::vector<std::uint8_t>& v, const char* tag, const std::vector<std::uint8_t>& body) {
  PutTag(v, tag);
  Put32(v, static_cast<std::uint32_t>(body.size()));
  v.insert(v.end(), body.begin(), body.end());
  // The pad byte is not counted in the size field: a 5-byte body has size 5 but takes 14 bytes
  // with its header.
  if (body.size() & 1) v.push_back(0);
}

// A whole file from its chunks, the RIFF size filled in.
inline std::vector<std::uint8_t> Riff(const std::vector<std::uint8_t>& chunks) {
  std::vector<std::uint8_t> v;
  PutTag(v, "RIFF");
  // The 4 is the "WAVE" tag; the "RIFF" tag and this field itself are not counted.
  Put32(v, static_cast<std::uint32_t>(4 + chunks.size()));
  PutTag(v, "WAVE");
  v.insert(v.end(), chunks.begin(), chunks.end());
  return v;
}

// frames frames of a ramp, each sample's value known from its frame number.
inline std::vector<std::uint8_t> PcmData(const WavSpec& s, std::size_t frames) {
  std::vector<std::uint8_t> d;
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < s.channels; ++c) {
      // The ramp runs from 0 to 9900 and starts again every 100 frames; the second channel is its
      // negative, so swapped channels show.
      int v = static_cast<int>(i % 100) * 100 * (c == 0 ? 1 : -1);
      if (s.bits == 8)
        d.push_back(static_cast<std::uint8_t>(128 + v / 256));
      else
        Put16(d, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
  }
  return d;
}

inline std::vector<std::uint8_t> MakeWav(const WavSpec& s, std::size_t frames) {
  std::vector<std::uint8_t> chunks;
  PutChunk(chunks, "fmt ", FmtBody(s));
  PutChunk(chunks, "data", PcmData(s, frames));
  return Riff(chunks);
}

}  // namespace soundtest
