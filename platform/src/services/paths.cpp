/*
 * Works out where settings and data live, making the folders on the way. A home given to
 * SetHomeDir wins over the environment, and each such call raises the generation number that other
 * code can compare. A path is returned even when its folder could not be made; the failure shows
 * only in the last error.
 */
#include "platform/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "services/errno_map.h"
#include "services/paths_internal.h"

namespace platform {

namespace {

std::string g_home;
std::uint64_t g_generation = 0;

constexpr mode_t kPrivateFolder = 0700;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgBase(const char* variable, const char* fallbackUnderHome) {
  // With HOME at /home/u and XDG_CONFIG_HOME unset or relative, the result is /home/u/.config, and
  // ConfigDir adds /zorby.
  std::string base = Env(variable);
  if (!base.empty() && base.front() == '/') return base;
  std::string home = Env("HOME");
  if (home.empty()) home = "/tmp";
  return home + fallbackUnderHome;
}

// mkdir -p; every folder it makes is private to the user.
bool MakeFolders(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const auto slash = path.find_last_of('/');
  // Parents come first, as mkdir makes one level only. A slash at position 0 or no slash at all
  // ends the recursion.
  if (slash != std::string::npos && slash != 0 && !MakeFolders(path.substr(0, slash))) return false;
  // EEXIST counts as success because another process can make the folder between the stat and the
  // mkdir.
  return mkdir(path.c_str(), kPrivateFolder) == 0 || errno == EEXIST;
}

std::string Ensure(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!MakeFolders(path)) SetLastError(MapErrno(errno, ERROR_PATH_NOT_FOUND));
  return path;
}

}  // namespace

void SetHomeDir(const std::string& dir) {
  g_home = dir;
  ++g_generation;
}

std::uint64_t HomeGeneration() {
  return g_generation;
}

std::string ConfigDir() {
  if (!g_home.empty()) return Ensure(g_home + "/config");
  return Ensure(XdgBase("XDG_CONFIG_HOME", "/.config") + "/zorby");
}

std::string DataDir() {
  if (!g_home.empty()) return Ensure(g_home + "/data");
  return Ensure(XdgBase("XDG_DATA_HOME", "/.local/share") + "/zorby");
}

}  // namespace platform
