// WAV decoding to the one format the backend plays.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/types.h"

namespace platform::detail {

constexpr int kOutputRate = 44100;
// Longer sounds are refused rather than decoded into a huge buffer.
constexpr std::uint64_t kMaxSoundSeconds = 300;

// Decodes a whole RIFF WAV image into interleaved 16-bit stereo at 44100 Hz
// (linear interpolation). Returns ERROR_SUCCESS, ERROR_BAD_FORMAT for damaged
// or unsupported data, or ERROR_NOT_SUPPORTED for sounds that are too long.
// Never reads outside bytes.
DWORD DecodeWav(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out);

}  // namespace platform::detail
