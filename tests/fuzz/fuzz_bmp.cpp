// Bitmap files (the background picture is the user's): decoded or refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> exact(data, data + size);
  auto surface = platform::DecodeBmp(exact.data(), exact.size());
  if (surface && surface->pixels.size() != static_cast<std::size_t>(surface->width) * surface->height)
    std::abort();
  return 0;
}
