#include "base/reg_data.h"

#include <algorithm>

#include "platform/error.h"

using namespace platform;

std::vector<BYTE> StringData(std::u16string_view text, DWORD byteSize) {
  const std::size_t natural = (text.size() + 1) * sizeof(char16_t);
  std::vector<BYTE> data(std::max<std::size_t>(natural, byteSize), 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    data[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
    data[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
  }
  return data;
}

std::u16string TextOfData(const BYTE* data, DWORD size) {
  std::u16string text;
  for (DWORD i = 0; i + 1 < size; i += 2) {
    const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

std::u16string WithSeparator(std::u16string folder) {
  // The handheld's backslash is accepted as a separator too.
  if (folder.empty() || (folder.back() != u'/' && folder.back() != u'\\')) folder.push_back(u'/');
  return folder;
}

HKEY OpenKey(const char16_t* path, LONG* code) {
  HKEY key = nullptr;
  *code = RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key);
  return *code == 0 ? key : nullptr;
}

LONG QueryTextValue(HKEY key, std::u16string_view name, DWORD byteSize, std::u16string& out) {
  std::vector<BYTE> data(std::max<DWORD>(byteSize, 2));
  DWORD size = byteSize;
  DWORD type = REG_NONE;
  const std::u16string valueName(name);
  LONG code = RegQueryValueEx(key, valueName.c_str(), nullptr, &type, data.data(), &size);
  if (code == static_cast<LONG>(ERROR_MORE_DATA)) {
    // A text stored with zero padding beyond the reader's size (the first
    // start writes "nick" with 128 bytes, the login reads 120) still fits
    // when its characters and terminator do: read it whole and judge by those.
    data.assign(size, 0);
    code = RegQueryValueEx(key, valueName.c_str(), nullptr, &type, data.data(), &size);
    if (code != 0) return code;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return static_cast<LONG>(ERROR_INVALID_DATA);
    std::u16string text = TextOfData(data.data(), size);
    if ((text.size() + 1) * sizeof(char16_t) > byteSize) return static_cast<LONG>(ERROR_MORE_DATA);
    out = std::move(text);
    return 0;
  }
  if (code != 0) return code;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return static_cast<LONG>(ERROR_INVALID_DATA);
  out = TextOfData(data.data(), size);
  return 0;
}
