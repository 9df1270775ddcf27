/*
 * Checks that DecodeWav turns a WAV image in memory into interleaved 16-bit stereo at 44100 Hz and
 * reports the outcome as a Win32 error code. The input is built in memory with the soundtest
 * helpers, either whole by MakeWav or chunk by chunk and then wrapped by Riff, so a test can
 * reorder, shorten or damage one part and keep the rest valid. The known ramp in the samples lets
 * results be compared by frame number. Damaged input must give an error and an empty output, and
 * random damage must neither read outside the bytes nor inflate the result.
 */
#include "services/sound_wav.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/error.h"
#include "sound_wav_fixture.h"

namespace platform::detail {
namespace {

using soundtest::WavSpec;

// Both counts are in frames, not samples; expectedFrames is the length after conversion to 44100
// Hz.
struct CountCase {
  WavSpec spec;
  std::size_t frames;
  std::size_t expectedFrames;
};

TEST(SoundWavTest, DecodesToStereo44100WithTheExpectedLength) {
  // Expected length is frames * 44100 / rate: 480 frames at 48000 give 441, and 1000 at 22050 give
  // 2000.
  const CountCase cases[] = {
      {{1, 16, 44100}, 1000, 1000}, {{2, 16, 44100}, 500, 500}, {{1, 8, 22050}, 1000, 2000},
      {{2, 8, 11025}, 100, 400},    {{1, 16, 48000}, 480, 441}, {{2, 16, 8000}, 80, 441},
      {{1, 16, 96000}, 960, 441},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spec.channels << "ch " << c.spec.bits << "bit " << c.spec.rate);
    std::vector<std::int16_t> out;
    ASSERT_EQ(DecodeWav(soundtest::MakeWav(c.spec, c.frames), out), ERROR_SUCCESS);
    // The output holds two samples per frame, for mono input too.
    EXPECT_EQ(out.size(), c.expectedFrames * 2);
  }
}

TEST(SoundWavTest, KeepsSampleValuesAndChannels) {
  std::vector<std::int16_t> out;
  ASSERT_EQ(DecodeWav(soundtest::MakeWav({2, 16, 44100}, 50), out), ERROR_SUCCESS);
  // Index 2 * 7 is the left sample of frame 7 and the next one its right. At 44100 Hz nothing is
  // resampled, so the ramp value 7 * 100 comes back exactly.
  EXPECT_EQ(out[2 * 7], 700);
  EXPECT_EQ(out[2 * 7 + 1], -700);

  // The vector still holds the stereo result. DecodeWav has to replace it: if it appended, index
  // 19 would still be -900 from the first decode.
  ASSERT_EQ(DecodeWav(soundtest::MakeWav({1, 16, 44100}, 50), out), ERROR_SUCCESS);
  EXPECT_EQ(out[2 * 9], 900);
  EXPECT_EQ(out[2 * 9 + 1], 900);  // mono on both sides

  // 8-bit samples are unsigned around 128.
  ASSERT_EQ(DecodeWav(soundtest::MakeWav({1, 8, 44100}, 50), out), ERROR_SUCCESS);
  // Frame 30 has ramp value 3000, stored as 128 + 11 = 139. Decoding gives (139 - 128) * 256 =
  // 2816, the value without its low byte.
  EXPECT_EQ(out[2 * 30], (3000 / 256) * 256);
  EXPECT_EQ(out[0], 0);
}

TEST(SoundWavTest, InterpolatesLinearlyBetweenInputSamples) {
  std::vector<std::uint8_t> data;
  for (int v : {0, 1000, -1000})
    soundtest::Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  std::vector<std::uint8_t> chunks;
  soundtest::PutChunk(chunks, "fmt ", soundtest::FmtBody({1, 16, 22050}));
  soundtest::PutChunk(chunks, "data", data);
  std::vector<std::int16_t> out;
  ASSERT_EQ(DecodeWav(soundtest::Riff(chunks), out), ERROR_SUCCESS);
  ASSERT_EQ(out.size(), 12u);
  // The rate doubles, so output frame j lies at input position j / 2. Frame 1 is halfway between 0
  // and 1000, frame 3 halfway between 1000 and -1000. Frame 5 lies past the last input sample and
  // repeats it.
  const std::int16_t left[] = {0, 500, 1000, 0, -1000, -1000};
  for (std::size_t j = 0; j < 6; ++j) EXPECT_EQ(out[2 * j], left[j]) << j;
}

TEST(SoundWavTest, AcceptsTheLayoutsWritersProduce) {
  WavSpec spec{1, 16, 22050};
  std::vector<std::uint8_t> extra(5, 'x');  // odd size: padded
  std::vector<std::uint8_t> data = soundtest::PcmData(spec, 100);

  // Unknown chunks stand before and between the needed ones. Both have an odd size, so a reader
  // that forgot the pad byte would look for the next header one byte too early.
  std::vector<std::uint8_t> listFirst;
  soundtest::PutChunk(listFirst, "LIST", extra);
  soundtest::PutChunk(listFirst, "fmt ", soundtest::FmtBody(spec));
  soundtest::PutChunk(listFirst, "fact", extra);
  soundtest::PutChunk(listFirst, "data", data);

  // The samples come before the format that explains them, so they can't be converted while the
  // chunks are still being walked.
  std::vector<std::uint8_t> dataFirst;
  soundtest::PutChunk(dataFirst, "data", data);
  soundtest::PutChunk(dataFirst, "fmt ", soundtest::FmtBody(spec));

  std::vector<std::uint8_t> extensible;
  // The real format sits in the extension here. The 16 basic bytes and the 10 added below make 26;
  // the resize fills the rest of the 40-byte body with zeros.
  std::vector<std::uint8_t> fmt = soundtest::FmtBody({1, 16, 22050, 0xFFFE});
  soundtest::Put16(fmt, 22);
  soundtest::Put16(fmt, 16);
  soundtest::Put32(fmt, 0x4);
  soundtest::Put16(fmt, 1);  // sub-format: PCM
  fmt.resize(40, 0);
  soundtest::PutChunk(extensible, "fmt ", fmt);
  soundtest::PutChunk(extensible, "data", data);

  // Cut off in the middle of the data: what is there plays.
  std::vector<std::uint8_t> cut = soundtest::MakeWav(spec, 100);
  // The file has 44 header bytes and 200 of data. Cutting 101 leaves 99 data bytes, which is 49
  // frames and one odd byte, while the size fields still promise 200.
  cut.resize(cut.size() - 101);

  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"extra chunks", soundtest::Riff(listFirst)},
      {"data before fmt", soundtest::Riff(dataFirst)},
      {"extensible", soundtest::Riff(extensible)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    std::vector<std::int16_t> out;
    ASSERT_EQ(DecodeWav(bytes, out), ERROR_SUCCESS);
    // 100 frames at 22050 Hz become 200 stereo frames, hence 400 samples.
    EXPECT_EQ(out.size(), 400u);
  }
  std::vector<std::int16_t> out;
  ASSERT_EQ(DecodeWav(cut, out), ERROR_SUCCESS);
  EXPECT_EQ(out.size(), 49u * 2 * 2);  // 49 whole frames left of 100, doubled
}

// Wraps a format body in an otherwise complete file. The 64 data bytes keep a refusal from being
// caused by missing samples instead of the format.
std::vector<std::uint8_t> WithFmt(const std::vector<std::uint8_t>& fmt, bool withData = true) {
  std::vector<std::uint8_t> chunks;
  soundtest::PutChunk(chunks, "fmt ", fmt);
  if (withData) soundtest::PutChunk(chunks, "data", std::vector<std::uint8_t>(64, 0x80));
  return soundtest::Riff(chunks);
}

TEST(SoundWavTest, RefusesDamagedAndUnsupportedFiles) {
  const std::vector<std::uint8_t> good = soundtest::MakeWav({1, 16, 22050}, 100);
  // Overwrites bytes of a copy without changing its length, so the offset plus the new bytes must
  // fit in the file. Used below at 0 for the "RIFF" tag, 8 for "WAVE" and 16 for the size of the
  // fmt chunk.
  auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    auto v = good;
    std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<long>(at));
    return v;
  };
  std::vector<std::uint8_t> noData;
  soundtest::PutChunk(noData, "fmt ", soundtest::FmtBody({1, 16, 22050}));
  std::vector<std::uint8_t> noFmt;
  soundtest::PutChunk(noFmt, "data", std::vector<std::uint8_t>(64, 0));
  std::vector<std::uint8_t> emptyData;
  soundtest::PutChunk(emptyData, "fmt ", soundtest::FmtBody({1, 16, 22050}));
  soundtest::PutChunk(emptyData, "data", {0x01});  // less than one frame
  // Either format would do alone; the refusal comes from having two.
  std::vector<std::uint8_t> twoFmt;
  soundtest::PutChunk(twoFmt, "fmt ", soundtest::FmtBody({1, 16, 22050}));
  soundtest::PutChunk(twoFmt, "fmt ", soundtest::FmtBody({2, 16, 22050}));
  soundtest::PutChunk(twoFmt, "data", std::vector<std::uint8_t>(64, 0));
  auto badAlign = soundtest::FmtBody({1, 16, 22050});
  // Low byte of the block align, which is 2 for mono 16-bit.
  badAlign[12] = 3;
  std::vector<std::uint8_t> shortFmt = soundtest::FmtBody({1, 16, 22050});
  // Drops the bits-per-sample field. PutChunk writes 14 as the size, so the chunk itself is well
  // formed and only too short.
  shortFmt.resize(14);

  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"empty", {}},
      {"only RIFF", {'R', 'I', 'F', 'F'}},
      {"big-endian RIFX", patched(0, {'R', 'I', 'F', 'X'})},
      {"not WAVE", patched(8, {'A', 'V', 'I', ' '})},
      {"no data chunk", soundtest::Riff(noData)},
      {"no fmt chunk", soundtest::Riff(noFmt)},
      {"less than a frame", soundtest::Riff(emptyData)},
      {"two fmt chunks", soundtest::Riff(twoFmt)},
      {"fmt too short", WithFmt(shortFmt)},
      {"fmt longer than the file", patched(16, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"float samples", WithFmt(soundtest::FmtBody({1, 32, 22050, 3}))},
      {"ADPCM", WithFmt(soundtest::FmtBody({1, 4, 22050, 2}))},
      {"24-bit", WithFmt(soundtest::FmtBody({1, 24, 22050}))},
      {"three channels", WithFmt(soundtest::FmtBody({3, 16, 22050}))},
      {"no channels", WithFmt(soundtest::FmtBody({0, 16, 22050}))},
      {"rate 0", WithFmt(soundtest::FmtBody({1, 16, 0}))},
      {"rate 4 GHz", WithFmt(soundtest::FmtBody({1, 16, 0xFFFFFFFF}))},
      {"block align wrong", WithFmt(badAlign)},
      {"extensible too short", WithFmt(soundtest::FmtBody({1, 16, 22050, 0xFFFE}))},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // Filled beforehand, so that an early return that leaves the old samples in place is caught.
    std::vector<std::int16_t> out{1, 2, 3};
    EXPECT_EQ(DecodeWav(bytes, out), ERROR_BAD_FORMAT);
    EXPECT_TRUE(out.empty());
  }
}

TEST(SoundWavTest, EveryCutAndFlipStaysInsideTheBytes) {
  const std::vector<std::uint8_t> good = soundtest::MakeWav({2, 16, 11025}, 40);
  // Runs from the empty prefix up to and including the whole file of 44 + 160 = 204 bytes.
  for (std::size_t n = 0; n <= good.size(); ++n) {
    // Copied so that the sanitizer sees the exact bounds.
    std::vector<std::uint8_t> prefix(good.begin(), good.begin() + static_cast<long>(n));
    std::vector<std::int16_t> out;
    DWORD r = DecodeWav(prefix, out);
    EXPECT_TRUE(r == ERROR_SUCCESS || r == ERROR_BAD_FORMAT) << n;
  }
  // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    auto bytes = good;
    // The first 48 bytes are the 44 header bytes and one stereo frame; damage there reaches tags,
    // sizes and format fields.
    for (int k = 0; k < 3; ++k) bytes[rng() % 48] = static_cast<std::uint8_t>(rng());
    std::vector<std::int16_t> out;
    DWORD r = DecodeWav(bytes, out);
    EXPECT_TRUE(r == ERROR_SUCCESS || r == ERROR_BAD_FORMAT || r == ERROR_NOT_SUPPORTED);
    // A damaged rate can stretch the sound. The bound is 40 frames played at 1000 Hz: 40 * 44100 /
    // 1000 = 1764 frames, or 3528 samples.
    EXPECT_LE(out.size(), 2u * 40 * 44100 / 1000);
  }
}

TEST(SoundWavTest, RefusesSoundsTooLongToKeep) {
  WavSpec spec{1, 8, 8000};
  std::vector<std::uint8_t> chunks;
  soundtest::PutChunk(chunks, "fmt ", soundtest::FmtBody(spec));
  // Mono 8-bit at 8000 Hz takes 8000 bytes a second, so this lasts two seconds more than the
  // limit. The file is well formed, hence ERROR_NOT_SUPPORTED and not ERROR_BAD_FORMAT.
  soundtest::PutChunk(chunks, "data", std::vector<std::uint8_t>(8000 * (kMaxSoundSeconds + 2), 128));
  std::vector<std::int16_t> out;
  EXPECT_EQ(DecodeWav(soundtest::Riff(chunks), out), ERROR_NOT_SUPPORTED);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace platform::detail
