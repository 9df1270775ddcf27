/*
 * Queued buffers become voices with a read position, which every mix advances until the buffer is
 * used up. One mutex guards the list.
 */
#include "backend/sdl/audio_mixer.h"

#include <algorithm>
#include <limits>

namespace platform {

void AudioMixer::Add(std::vector<std::int16_t> samples) {
  if (samples.empty()) return;
  std::lock_guard lock(mutex_);
  voices_.push_back(Voice{std::move(samples), 0});
}

void AudioMixer::Mix(std::int16_t* out, std::size_t count) {
  std::lock_guard lock(mutex_);
  // The sums are 32 bits wide so that loud voices don't wrap: 30000 + 10000 stays 40000 here and
  // is clamped to 32767 below.
  sum_.assign(count, 0);
  for (Voice& voice : voices_) {
    const std::size_t n = std::min(count, voice.samples.size() - voice.position);
    for (std::size_t i = 0; i < n; ++i) sum_[i] += voice.samples[voice.position + i];
    voice.position += n;
  }
  // Dropping ended voices under the same lock keeps position below size, so the subtraction above
  // can't wrap.
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.samples.size(); });
  constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
  constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], lo, hi));
}

std::size_t AudioMixer::ActiveCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

}  // namespace platform
