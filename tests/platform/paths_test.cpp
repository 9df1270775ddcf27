/*
 * Checks where the config and data folders are placed, first under an explicit home folder and
 * then through the XDG environment variables. SetHomeDir and setenv change state of the whole
 * process, so both tests leave the home setting empty and the second also puts the environment
 * back.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "temp_dir.h"

using namespace platform;

namespace {

// Gives 0 for a path that is absent or not a folder, so a single comparison with 0700 proves
// existence, type and permissions together.
mode_t FolderMode(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
  return st.st_mode & 07777;
}

TEST(Paths, HomeDirHoldsPrivateConfigAndDataFolders) {
  TempDir tmp;
  SetHomeDir(tmp / "home");
  EXPECT_EQ(ConfigDir(), tmp / "home/config");
  EXPECT_EQ(DataDir(), tmp / "home/data");
  EXPECT_EQ(FolderMode(tmp / "home/config"), 0700u);
  EXPECT_EQ(FolderMode(tmp / "home/data"), 0700u);
  SetHomeDir("");
}

TEST(Paths, WithoutHomeDirTheXdgFoldersAreUsed) {
  TempDir tmp;
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const char* oldData = std::getenv("XDG_DATA_HOME");
  // A later setenv may invalidate the pointers from getenv, so the text is copied first. The old
  // pointers then serve just as set-or-unset flags.
  const std::string keptConfig = oldConfig ? oldConfig : "";
  const std::string keptData = oldData ? oldData : "";
  const std::string keptHome = std::getenv("HOME") ? std::getenv("HOME") : "/root";
  setenv("XDG_CONFIG_HOME", (tmp / "cfg").c_str(), 1);
  setenv("XDG_DATA_HOME", (tmp / "share").c_str(), 1);
  SetHomeDir("");
  EXPECT_EQ(ConfigDir(), tmp / "cfg/zorby");
  EXPECT_EQ(DataDir(), tmp / "share/zorby");
  EXPECT_EQ(FolderMode(tmp / "cfg/zorby"), 0700u);
  // A relative XDG value is ignored, as the XDG rules ask.
  setenv("XDG_CONFIG_HOME", "relative/path", 1);
  setenv("HOME", tmp.path().c_str(), 1);
  EXPECT_EQ(ConfigDir(), tmp / ".config/zorby");
  oldConfig ? setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  oldData ? setenv("XDG_DATA_HOME", keptData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  setenv("HOME", keptHome.c_str(), 1);
}

}  // namespace
