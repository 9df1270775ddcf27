/*
 * Checks how AudioMixer adds up overlapping 16-bit sounds. Each test queues sounds with Add and
 * pulls samples through the Mix helper; ActiveCount shows when a sound has run out and been
 * dropped.
 */
#include "backend/sdl/audio_mixer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

std::vector<std::int16_t> Mix(AudioMixer& mixer, std::size_t count) {
  std::vector<std::int16_t> out(count, 12345);  // garbage that must be overwritten
  mixer.Mix(out.data(), out.size());
  return out;
}

TEST(AudioMixer, SilenceWhenNothingPlays) {
  AudioMixer mixer;
  EXPECT_EQ(Mix(mixer, 4), (std::vector<std::int16_t>{0, 0, 0, 0}));
}

TEST(AudioMixer, OverlappingSoundsAreSummedAndEndedOnesDropped) {
  AudioMixer mixer;
  mixer.Add({100, 200, 300, 400, 500, 600});
  EXPECT_EQ(Mix(mixer, 2), (std::vector<std::int16_t>{100, 200}));
  mixer.Add({-50, -50});  // starts where the first one is now
  EXPECT_EQ(mixer.ActiveCount(), 2u);
  // The first sound goes on at its third sample: 300 - 50, 400 - 50, then 500 alone, as the second
  // has just two samples.
  EXPECT_EQ(Mix(mixer, 3), (std::vector<std::int16_t>{250, 350, 500}));
  EXPECT_EQ(mixer.ActiveCount(), 1u);
  EXPECT_EQ(Mix(mixer, 3), (std::vector<std::int16_t>{600, 0, 0}));
  EXPECT_EQ(mixer.ActiveCount(), 0u);
}

TEST(AudioMixer, SumsAreClampedTo16Bits) {
  AudioMixer mixer;
  mixer.Add({30000, -30000, 20000});
  mixer.Add({30000, -30000, -5000});
  // The sums 60000 and -60000 stop at the 16-bit limits; 20000 - 5000 fits and stays.
  EXPECT_EQ(Mix(mixer, 3), (std::vector<std::int16_t>{32767, -32768, 15000}));
}

TEST(AudioMixer, EmptyBufferIsIgnored) {
  AudioMixer mixer;
  mixer.Add({});
  EXPECT_EQ(mixer.ActiveCount(), 0u);
}

}  // namespace
}  // namespace platform
