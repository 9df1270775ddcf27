/*
 * Tests PlaySound from the file on disk to the samples that reach the backend. The fixture
 * installs a backend that records each buffer, writes WAV files into a folder of its own and
 * checks what was played or which last error was set. The final two tests use the plain headless
 * backend instead, with and without an audio device. Expected sizes count 16-bit values after
 * conversion to 44100 Hz stereo, not the frames in the file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "backend/headless/headless_backend.h"
#include "platform/error.h"
#include "platform/sound.h"
#include "sound_wav_fixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A backend with a working audio device that keeps what it was given.
class RecordingBackend : public HeadlessBackend {
 public:
  bool PlaySamples(std::vector<std::int16_t> samples) override {
    played.push_back(std::move(samples));
    return true;
  }
  std::vector<std::vector<std::int16_t>> played;
};

class SoundPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<RecordingBackend>();
    // SetBackend takes over ownership, so this raw pointer is kept for reading the recorded
    // samples and is valid only while that backend stays installed.
    backend_ = backend.get();
    SetBackend(std::move(backend));
    // The process id keeps test processes running side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("zorby-sound-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "sub");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    fs::path p = dir_ / name;
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the path is returned.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  static std::u16string Wide(const fs::path& p) {
    std::u16string out;
    // Widens byte by byte without decoding UTF-8. Going through unsigned char stops sign extension
    // where char is signed: byte 0xC3 becomes 0x00C3, not 0xFFC3.
    for (char c : p.string()) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
  }

  RecordingBackend* backend_ = nullptr;
  fs::path dir_;
};

TEST_F(SoundPlayTest, PlaysAFileThroughTheBackend) {
  fs::path file = Write("join.wav", soundtest::MakeWav({1, 16, 22050}, 100));
  for (DWORD flags :
       {SND_ASYNC | SND_FILENAME, SND_ASYNC | SND_FILENAME | SND_NODEFAULT, SND_SYNC | SND_FILENAME}) {
    EXPECT_TRUE(PlaySound(Wide(file).c_str(), nullptr, flags));
  }
  ASSERT_EQ(backend_->played.size(), 3u);
  // 100 mono frames at 22050 Hz become 200 frames at 44100 Hz, and two channels make that 400
  // values.
  EXPECT_EQ(backend_->played[0].size(), 400u);
  EXPECT_EQ(backend_->played[2], backend_->played[0]);
}

TEST_F(SoundPlayTest, BackslashesSeparateFolders) {
  Write("sub/kick.wav", soundtest::MakeWav({2, 8, 11025}, 10));
  std::u16string path = Wide(dir_) + u"\\sub\\kick.wav";
  EXPECT_TRUE(PlaySound(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
  ASSERT_EQ(backend_->played.size(), 1u);
  // 10 stereo frames at 11025 Hz are stretched fourfold to 40, which gives 80 values.
  EXPECT_EQ(backend_->played[0].size(), 80u);
}

TEST_F(SoundPlayTest, RefusesWhatCannotBePlayed) {
  std::vector<std::uint8_t> damaged = soundtest::MakeWav({1, 16, 22050}, 100);
  damaged[20] = 3;  // float samples
  Write("damaged.wav", damaged);
  Write("text.wav", {'h', 'e', 'l', 'l', 'o'});
  // Opening a FIFO for reading normally blocks until a writer appears. None ever does here, so the
  // refusal has to come without such a wait or the test would hang.
  ASSERT_EQ(::mkfifo((dir_ / "fifo.wav").c_str(), 0600), 0);
  struct Case {
    const char* name;
    DWORD code;
  };
  const Case cases[] = {
      {"missing.wav", ERROR_FILE_NOT_FOUND}, {"damaged.wav", ERROR_BAD_FORMAT},
      {"text.wav", ERROR_BAD_FORMAT},        {"fifo.wav", ERROR_BAD_FORMAT},
      {"sub", ERROR_ACCESS_DENIED},          {"nodir/x.wav", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared each time so that a code left by the previous case cannot pass for this one.
    SetLastError(0);
    EXPECT_FALSE(PlaySound(Wide(dir_ / c.name).c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT));
    EXPECT_EQ(GetLastError(), c.code);
  }
  EXPECT_FALSE(PlaySound(u"", nullptr, SND_ASYNC | SND_FILENAME));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(backend_->played.empty());
}

TEST_F(SoundPlayTest, RefusesFlagsItCannotHonour) {
  // The file itself is playable, which leaves the flags as the only reason to refuse.
  fs::path file = Write("join.wav", soundtest::MakeWav({1, 16, 22050}, 10));
  for (DWORD flags : {SND_LOOP | SND_ASYNC | SND_FILENAME, SND_MEMORY, SND_ALIAS, SND_RESOURCE}) {
    SetLastError(0);
    EXPECT_FALSE(PlaySound(Wide(file).c_str(), nullptr, flags));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  }
  EXPECT_FALSE(PlaySound(nullptr, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_TRUE(backend_->played.empty());
}

TEST_F(SoundPlayTest, KeepsDecodedFilesUntilTheyChange) {
  const auto first = soundtest::MakeWav({1, 16, 22050}, 100);
  fs::path file = Write("ping.wav", first);
  const std::u16string path = Wide(file);
  ASSERT_TRUE(PlaySound(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
  // Remembers the timestamps of the first version so that the overwritten file can be given the
  // same ones.
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);

  // Same size and time: the kept sound plays, the damaged bytes are not read.
  Write("ping.wav", std::vector<std::uint8_t>(first.size(), 0xEE));
  timespec times[2] = {before.st_atim, before.st_mtim};
  // Writing changed the modification time, so it is put back. With size and time equal, the 0xEE
  // bytes go unnoticed; reading them would fail, as they are no WAV file.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  ASSERT_TRUE(PlaySound(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME));

  // A new time: read again.
  Write("ping.wav", soundtest::MakeWav({1, 16, 22050}, 50));
  // Moves the modification time 10 seconds on, a clear difference even on file systems with coarse
  // timestamps. The size differs as well, since this version has only 50 frames.
  times[1].tv_sec += 10;
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  ASSERT_TRUE(PlaySound(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME));

  ASSERT_EQ(backend_->played.size(), 3u);
  EXPECT_EQ(backend_->played[1], backend_->played[0]);
  // 50 mono frames at 22050 Hz give 100 at 44100 Hz, or 200 stereo values. The kept sound would
  // have given 400.
  EXPECT_EQ(backend_->played[2].size(), 200u);
}

TEST(SoundNoDeviceTest, TheHeadlessScreenPlaysWithoutBlocking) {
  HeadlessBackend& headless = InstallHeadlessBackend();
  fs::path file = fs::temp_directory_path() / ("zorby-headless-" + std::to_string(::getpid()) + ".wav");
  const auto bytes = soundtest::MakeWav({1, 16, 44100}, 100);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::u16string path;
  for (char c : file.string()) path.push_back(static_cast<char16_t>(c));
  EXPECT_TRUE(PlaySound(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
  EXPECT_EQ(headless.SamplesPlayed(), 200u);  // 100 mono frames as stereo
  fs::remove(file);
}

TEST(SoundNoDeviceTest, NoAudioDeviceIsAFailureThatDoesNotBlock) {
  HeadlessBackend& headless = InstallHeadlessBackend();
  // Only the device is missing: the file is a valid WAV, so ERROR_NOT_READY cannot stem from its
  // contents.
  headless.SetAudioAvailable(false);
  fs::path file = fs::temp_directory_path() / ("zorby-nodevice-" + std::to_string(::getpid()) + ".wav");
  const auto bytes = soundtest::MakeWav({1, 16, 44100}, 100);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::u16string path;
  for (char c : file.string()) path.push_back(static_cast<char16_t>(c));
  SetLastError(0);
  // SND_SYNC asks the call to wait for the end of the sound, which makes it the flag most likely
  // to hang when nothing can play.
  EXPECT_FALSE(PlaySound(path.c_str(), nullptr, SND_SYNC | SND_FILENAME));
  EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
  EXPECT_EQ(headless.SamplesPlayed(), 0u);
  fs::remove(file);
}

}  // namespace
}  // namespace platform
