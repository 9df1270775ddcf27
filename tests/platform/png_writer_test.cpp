/*
 * Writes surfaces to PNG files and reads them back, comparing pixels on success and the last-error
 * code on failure. The fixture supplies a temporary folder and removes it after the test.
 */
#include "services/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/error.h"

namespace platform {
namespace {

class PngWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("zorby_png_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(PngWriter, RoundTripKeepsEveryPixel) {
  Surface s(7, 5);
  // Different factors per byte expose swapped axes or channels. The largest products are 6*37=222,
  // 4*51=204 and 7*13=91, so none spills into the neighbouring byte.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      s.at(x, y) = static_cast<std::uint32_t>((x * 37) << 16 | (y * 51) << 8 | (x ^ y) * 13);
  s.at(0, 0) = 0xFFFFFF;
  s.at(6, 4) = 0x000000;
  ASSERT_TRUE(WritePng(s, Path("a.png")));
  Surface back;
  ASSERT_TRUE(ReadPng(Path("a.png"), back));
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, s.pixels);
}

TEST_F(PngWriter, FailuresSetTheLastError) {
  // Starting from success shows that the code checked next was set by the failing write.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(WritePng(Surface(), Path("empty.png")));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(WritePng(Surface(2, 2), Path("no/such/dir/x.png")));
  EXPECT_EQ(GetLastError(), ERROR_CANTWRITE);

  Surface out;
  EXPECT_FALSE(ReadPng(Path("missing.png"), out));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  const std::string notPng = Path("text.png");
  FILE* f = std::fopen(notPng.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("not a png at all", f);
  std::fclose(f);
  EXPECT_FALSE(ReadPng(notPng, out));
  EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
}

}  // namespace
}  // namespace platform
