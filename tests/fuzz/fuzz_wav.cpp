// Sound files: any bytes are decoded or refused, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "services/sound_wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> exact(data, data + size);  // exact size so overreads show
  std::vector<std::int16_t> samples;
  (void)platform::detail::DecodeWav(std::span<const std::uint8_t>(exact.data(), exact.size()), samples);
  return 0;
}
