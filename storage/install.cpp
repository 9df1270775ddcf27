/*
 * Sets up the installation folder on the first start and fills it with the files that come with
 * the program. EnsureInstallation returns at once when the registry already holds a non-empty
 * InstallDir. Otherwise it records the data folder there, looks for the share folder and copies
 * each listed file that is not yet in place. A failed step is logged and the work goes on, so one
 * missing file does not hold back the others.
 */
#include "storage/install.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "base/diag_log.h"
#include "base/reg_data.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scopes.h"
#include "platform/textconv.h"
#include "storage/config.h"
#include "storage/file_text.h"
#include "storage/sounds.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"EnsureInstallation";
constexpr std::size_t kShippedFileLimit = 16 * 1024 * 1024;

struct ShippedFile {
  std::u16string from;  // in the share folder
  std::u16string to;    // in the installation folder
};

// Sounds lose their "sounds/" folder on the way and land directly in the installation folder,
// while the help page keeps its own. Events without a default file have nothing to copy.
std::vector<ShippedFile> ShippedFiles() {
  std::vector<ShippedFile> files = {{u"servers.txt", u"servers.txt"}};
  for (const SoundEvent& e : kSoundEvents) {
    if (!e.defaultFile.empty())
      files.push_back({u"sounds/" + std::u16string(e.defaultFile), std::u16string(e.defaultFile)});
  }
  files.push_back({u"help/help.html", u"help/help.html"});
  return files;
}

bool Exists(const std::u16string& path) {
  return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ExecutableFolder() {
  std::array<char, PATH_MAX> buf{};
  // readlink writes no terminator, so the string is built from the count n. A program at
  // /usr/bin/zorby gives /usr/bin.
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string path(buf.data(), static_cast<std::size_t>(n));
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool InstallDirIsSet() {
  LONG code = 0;
  RegKeyScope key(OpenKey(kAppKey, &code));
  if (!key) return false;
  std::u16string dir;
  QueryTextValue(key.get(), u"InstallDir", kFolderBytes, dir);
  // An InstallDir that exists but is empty counts as not set, so the installation is done again.
  return !dir.empty();
}

// Creates (or opens) a key and sets one string value in it; with keepExisting
// a value already there stays.
void SetFolderValue(const char16_t* keyPath, const char16_t* name, const std::u16string& folder,
                    bool keepExisting) {
  RegKeyScope key =
      RegKeyScope::Create(HKEY_LOCAL_MACHINE, keyPath, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS);
  LogRegistryError(key.result(), u"RegCreateKeyEx", kCaller);
  if (key.result() != 0) return;
  std::u16string existing;
  // With keepExisting only a non-empty value is kept; an empty one is replaced like a missing one.
  if (!keepExisting || QueryTextValue(key.get(), name, kFolderBytes, existing) != 0 || existing.empty()) {
    const auto data = StringData(folder, 0);
    const LONG code = RegSetValueEx(key.get(), name, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    LogRegistryError(code, u"RegSetValueEx", kCaller);
  }
  LogRegistryError(key.Close(), u"RegCloseKey", kCaller);
}

// servers.txt holds passwords: written new, readable by its owner only.
bool CopyOwnerOnly(const std::u16string& from, const std::u16string& to) {
  std::string bytes;
  if (!ReadWholeFile(from, OPEN_EXISTING, 0, kShippedFileLimit, u"CopyShippedFiles", bytes)) return false;
  return ReplaceFileAtomically(to, bytes, FileAccessMode::OwnerOnly);
}

void CopyOne(const ShippedFile& f, std::u16string_view shareDir, std::u16string_view installDir) {
  const std::u16string from = std::u16string(shareDir) + f.from;
  const std::u16string to = std::u16string(installDir) + f.to;
  // A file already in place is left alone, so a servers.txt changed by the user is not
  // overwritten.
  if (Exists(to)) return;
  if (shareDir.empty() || !Exists(from)) {
    LogProblem(ERROR_FILE_NOT_FOUND, u"CopyFile " + f.from, u"CopyShippedFiles");
    return;
  }
  // For "help/help.html" this makes "help". CreateDirectory makes a single level, so a target two
  // folders deep would need its parent made first.
  const auto slash = f.to.find_last_of(u'/');
  if (slash != std::u16string::npos) {
    const std::u16string folder = std::u16string(installDir) + f.to.substr(0, slash);
    if (!Exists(folder) && !CreateDirectory(folder.c_str(), nullptr)) {
      LogProblem(GetLastError(), u"CreateDirectory " + f.to.substr(0, slash), u"CopyShippedFiles");
      return;
    }
  }
  // TRUE makes CopyFile fail rather than replace a file that has appeared since the check above.
  const bool copied =
      f.to == u"servers.txt" ? CopyOwnerOnly(from, to) : CopyFile(from.c_str(), to.c_str(), TRUE);
  // A read failure was logged already, which clears the last error.
  const DWORD code = GetLastError();
  if (!copied) LogProblem(code != 0 ? code : ERROR_READ_FAULT, u"CopyFile " + f.from, u"CopyShippedFiles");
}

}  // namespace

std::u16string FindShippedFilesDir() {
  std::vector<std::string> candidates;
  if (const std::string exe = ExecutableFolder(); !exe.empty()) candidates.push_back(exe + "/../share/zorby");
#ifdef ZORBY_SOURCE_DIR
  candidates.push_back(std::string(ZORBY_SOURCE_DIR) + "/resources");
#endif
  // The first folder that holds servers.txt wins, so the share folder beside the program goes
  // before the source tree. For a program in /usr/bin that is /usr/bin/../share/zorby/.
  for (const std::string& c : candidates) {
    const std::u16string dir = FromUtf8(c) + u"/";
    if (Exists(dir + u"servers.txt")) return dir;
  }
  return {};
}

int CopyShippedFiles(std::u16string_view shareDir, std::u16string_view installDir) {
  for (const ShippedFile& f : ShippedFiles()) CopyOne(f, shareDir, installDir);
  return 1;
}

int EnsureInstallation() {
  if (InstallDirIsSet()) return 1;
  const std::u16string dir = WithSeparator(FromUtf8(DataDir()));
  const DWORD attributes = GetFileAttributes(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    LogProblem(ERROR_PATH_NOT_FOUND, u"CreateDirectory " + dir, kCaller);
  }
  SetFolderValue(kAppKey, u"InstallDir", dir, false);
  // Unlike InstallDir, which was found unset above, dictpath may already hold the user's choice,
  // so a non-empty value stays.
  SetFolderValue(kSettingsKey, u"dictpath", dir, true);
  const std::u16string share = FindShippedFilesDir();
  if (share.empty()) LogProblem(ERROR_PATH_NOT_FOUND, u"FindShippedFilesDir", kCaller);
  CopyShippedFiles(share, dir);
  return 1;
}
