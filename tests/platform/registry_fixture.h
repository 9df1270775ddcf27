// A settings store of its own for each test, in a fresh home folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "temp_dir.h"

// GoogleTest builds a new fixture object per test, so reports starts empty and home is a different
// folder. The helpers reach the store either through the registry calls or as a raw file.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The home folder has to change before the reload, or the store would be read from the
    // previous home.
    platform::SetHomeDir(home.path());
    platform::ReloadRegistryForTests();
    // The sink captures this, so TearDown must unhook it before the fixture is destroyed.
    platform::SetRegistryDiagnosticSink([this](const std::u16string& text) { reports.push_back(text); });
  }
  void TearDown() override {
    platform::SetRegistryDiagnosticSink(nullptr);
    platform::ReloadRegistryForTests();
  }

  std::string StorePath() const { return home / "config/registry.txt"; }

  std::string FileText(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  void WriteStore(const std::string& text) {
    // An ofstream does not create missing folders, so ConfigDir comes first.
    platform::ConfigDir();
    // The temporary stream closes at the end of this statement, so the reload reads the complete
    // text.
    std::ofstream(StorePath(), std::ios::binary) << text;
    platform::ReloadRegistryForTests();
  }

  // Creates (or opens) a key of HKEY_LOCAL_MACHINE.
  platform::HKEY Key(const char16_t* path) {
    platform::HKEY key = nullptr;
    platform::DWORD disposition = 0;
    EXPECT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, 0, nullptr, &key,
                                       &disposition),
              0);
    return key;
  }

  // With bytes at 0 the terminator is stored too: u"ab" gives 6 bytes. Another count cuts the text
  // or pads it with zeros, which allows odd or unterminated data.
  static platform::LONG SetText(platform::HKEY key, const char16_t* name, const std::u16string& text,
                                platform::DWORD bytes = 0) {
    std::vector<platform::BYTE> data(bytes ? bytes : (text.size() + 1) * 2, 0);
    std::memcpy(data.data(), text.data(), std::min(data.size(), text.size() * 2));
    return platform::RegSetValueEx(key, name, 0, platform::REG_SZ, data.data(),
                                   static_cast<platform::DWORD>(data.size()));
  }

  static platform::LONG SetDword(platform::HKEY key, const char16_t* name, platform::DWORD value) {
    return platform::RegSetValueEx(key, name, 0, platform::REG_DWORD,
                                   reinterpret_cast<const platform::BYTE*>(&value), 4);
  }

  // The value's bytes, or an empty vector with *code set.
  static std::vector<platform::BYTE> Get(platform::HKEY key, const char16_t* name,
                                         platform::DWORD* type = nullptr, platform::LONG* code = nullptr) {
    // Values over 1 MiB do not fit. An empty result can also be a zero-length value, so only *code
    // tells the two apart.
    std::vector<platform::BYTE> data(1024 * 1024);
    platform::DWORD size = static_cast<platform::DWORD>(data.size());
    const platform::LONG result = platform::RegQueryValueEx(key, name, nullptr, type, data.data(), &size);
    if (code) *code = result;
    if (result != 0) return {};
    data.resize(size);
    return data;
  }

  static platform::DWORD GetDword(platform::HKEY key, const char16_t* name) {
    auto data = Get(key, name);
    // This marker comes back when the value is missing or is not 4 bytes long, so a stored
    // 0xFFFFFFFF looks the same.
    platform::DWORD v = 0xFFFFFFFF;
    if (data.size() == 4) std::memcpy(&v, data.data(), 4);
    return v;
  }

  TempDir home;
  std::vector<std::u16string> reports;
};
