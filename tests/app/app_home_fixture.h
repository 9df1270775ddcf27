// A home folder of its own for each test of the client: settings store,
// installation folder and files all start empty.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "core/reset_state.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/temp_dir.h"
#include "platform/textconv.h"
#include "platform/timefn.h"

class AppHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHomeDir(home.path());
    platform::ReloadRegistryForTests();
    platform::SetRegistryDiagnosticSink([this](const std::u16string& text) { storeReports.push_back(text); });
    ResetApplicationState();
  }
  // After the derived fixture's windows are gone, so that nothing they do
  // on the way out leaves state for the next test.
  void TearDown() override {
    ResetApplicationState();
    platform::SetRegistryDiagnosticSink(nullptr);
    platform::ReloadRegistryForTests();
    platform::SetWallClockForTests(nullptr);
    platform::SetLastError(0);
  }

  std::string DataPath(const std::string& name) const { return platform::DataDir() + "/" + name; }
  std::u16string InstallDir() const { return platform::FromUtf8(platform::DataDir()) + u"/"; }

  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }

  // Creates the key (and those above it) and sets one value in it.
  static void SetValue(const char16_t* keyPath, const char16_t* name, platform::DWORD type,
                       const std::vector<platform::BYTE>& data) {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, 0, nullptr, &key,
                                       nullptr),
              0);
    ASSERT_EQ(
        platform::RegSetValueEx(key, name, 0, type, data.data(), static_cast<platform::DWORD>(data.size())),
        0);
    platform::RegCloseKey(key);
  }
  static void SetDword(const char16_t* keyPath, const char16_t* name, platform::DWORD value) {
    std::vector<platform::BYTE> data(4);
    std::memcpy(data.data(), &value, 4);
    SetValue(keyPath, name, platform::REG_DWORD, data);
  }
  static void SetText(const char16_t* keyPath, const char16_t* name, const std::u16string& text,
                      std::size_t bytes = 0) {
    std::vector<platform::BYTE> data(std::max(bytes, (text.size() + 1) * 2), 0);
    std::memcpy(data.data(), text.data(), text.size() * 2);
    SetValue(keyPath, name, platform::REG_SZ, data);
  }

  // A value's type and bytes; false when it cannot be read.
  static bool GetValue(const char16_t* keyPath, const char16_t* name, platform::DWORD& type,
                       std::vector<platform::BYTE>& data) {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, keyPath, 0, 0, &key) != 0) return false;
    data.assign(64 * 1024, 0);
    platform::DWORD size = static_cast<platform::DWORD>(data.size());
    const platform::LONG code = platform::RegQueryValueEx(key, name, nullptr, &type, data.data(), &size);
    platform::RegCloseKey(key);
    if (code != 0) return false;
    data.resize(size);
    return true;
  }
  static bool HasValue(const char16_t* keyPath, const char16_t* name) {
    platform::DWORD type = 0;
    std::vector<platform::BYTE> data;
    return GetValue(keyPath, name, type, data);
  }
  static bool HasKey(const char16_t* keyPath) {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, keyPath, 0, 0, &key) != 0) return false;
    platform::RegCloseKey(key);
    return true;
  }

  // "errors.log" of the data folder with the scrambling undone.
  std::string ErrorLog() const {
    std::string bytes = FileText(DataPath("errors.log"));
    for (char& b : bytes) b = static_cast<char>(static_cast<unsigned char>(b) ^ kErrorLogScramble);
    return bytes;
  }

  // The installation folder as the first start sets it, with "debug" at 1.
  void InstallWithDebug() {
    SetText(u"\\SOFTWARE\\Apps\\Larkspire Zorby\\", u"InstallDir", InstallDir());
    SetDword(u"\\SOFTWARE\\Larkspire\\Zorby\\", u"debug", 1);
  }

  // The wall clock fixed at that local time (seconds 30).
  static void FixClock(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = 30;
    t.tm_isdst = -1;
    const std::int64_t ms = static_cast<std::int64_t>(std::mktime(&t)) * 1000;
    platform::SetWallClockForTests([ms] { return ms; });
  }

  TempDir home;
  std::vector<std::u16string> storeReports;
};
