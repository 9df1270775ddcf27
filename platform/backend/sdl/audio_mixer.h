// Mixes overlapping sounds: each queued buffer plays from its start, all
// active ones summed and clamped to 16 bits. Safe to feed from the UI thread
// while the audio thread mixes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class AudioMixer {
 public:
  void Add(std::vector<std::int16_t> samples);
  // Fills out with the next count samples (silence where nothing plays) and
  // drops the buffers that have ended.
  void Mix(std::int16_t* out, std::size_t count);
  std::size_t ActiveCount() const;

 private:
  struct Voice {
    std::vector<std::int16_t> samples;
    std::size_t position = 0;
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<std::int32_t> sum_;
};

}  // namespace platform
