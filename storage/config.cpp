// Reading and writing single settings: every operation opens its key, makes
// one access and closes the key again. Text reads are answered from what the
// last real read found while the store reads as it did (RegistryVersion),
// with the same results reported again.
#include "storage/config.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/diag_log.h"
#include "base/reg_data.h"
#include "platform/error.h"
#include "platform/scopes.h"

using namespace platform;

namespace {

// What one text read found: the result of each registry call it made, and
// the text when the query succeeded.
struct TextRead {
  DWORD byteSize = 0;
  LONG openCode = 0;
  LONG queryCode = 0;
  LONG closeCode = 0;
  std::u16string text;
};

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
};

struct TextCache {
  std::uint64_t version = 0;
  std::unordered_map<std::u16string, std::vector<TextRead>, NameHash, std::equal_to<>> reads;
};

TextCache& Texts() {
  static TextCache cache;
  return cache;
}

TextRead ReadText(std::u16string_view name, DWORD byteSize) {
  TextRead read;
  read.byteSize = byteSize;
  RegKeyScope key(OpenKey(kSettingsKey, &read.openCode));
  if (!key) return read;
  read.queryCode = QueryTextValue(key.get(), name, byteSize, read.text);
  read.closeCode = key.Close();
  return read;
}

const TextRead& CachedText(std::u16string_view name, DWORD byteSize) {
  TextCache& cache = Texts();
  if (RegistryVersion() != cache.version) cache.reads.clear();
  if (const auto it = cache.reads.find(name); it != cache.reads.end()) {
    for (const TextRead& read : it->second) {
      if (read.byteSize == byteSize) return read;
    }
  }
  TextRead read = ReadText(name, byteSize);
  // The read may have loaded the store: keep it for the version it saw.
  if (const std::uint64_t version = RegistryVersion(); version != cache.version) {
    cache.reads.clear();
    cache.version = version;
  }
  auto it = cache.reads.find(name);
  if (it == cache.reads.end()) it = cache.reads.emplace(name, std::vector<TextRead>{}).first;
  it->second.push_back(std::move(read));
  return it->second.back();
}

}  // namespace

int RegZapiszMsg(std::u16string_view name, std::u16string_view text, DWORD byteSize) {
  LONG code = 0;
  RegKeyScope key(OpenKey(kSettingsKey, &code));
  LogRegistryError(code, u"RegOpenKeyEx", u"RegZapiszMsg");
  if (!key) return 1;
  const std::vector<BYTE> data = StringData(text, byteSize);
  const std::u16string valueName(name);
  code = RegSetValueEx(key.get(), valueName.c_str(), 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
  LogRegistryError(code, u"RegSetValueEx", u"RegZapiszMsg");
  LogRegistryError(key.Close(), u"RegCloseKey", u"RegZapiszMsg");
  return 1;
}

int RegCzytajMsg(std::u16string_view name, std::u16string& buffer, DWORD byteSize) {
  // The reports below read only numbers and the installation folder, never
  // a text, so the entry stays where it is.
  const TextRead& read = CachedText(name, byteSize);
  LogRegistryError(read.openCode, u"RegOpenKeyEx", u"RegCzytajMsg");
  if (read.openCode != 0) return 1;
  if (read.queryCode == 0) buffer = read.text;
  LogRegistryError(read.queryCode, u"RegQueryValueEx", u"RegCzytajMsg");
  LogRegistryError(read.closeCode, u"RegCloseKey", u"RegCzytajMsg");
  return 1;
}

int RegZapiszLONG(std::u16string_view name, DWORD value) {
  LONG code = 0;
  RegKeyScope key(OpenKey(kSettingsKey, &code));
  if (!key) return 1;
  const std::u16string valueName(name);
  code = RegSetValueEx(key.get(), valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
  LogRegistryError(code, u"RegSetValueEx", u"RegZapiszLONG");
  return 1;
}

int RegCzytajKolory(ColourTable& table) {
  LONG code = 0;
  RegKeyScope key(OpenKey(kSettingsKey, &code));
  LogRegistryError(code, u"RegOpenKeyEx", u"RegCzytajKolory");
  if (!key) return 1;
  BYTE data[kColourTableBytes] = {};
  DWORD size = kColourTableBytes;
  code = RegQueryValueEx(key.get(), u"kolory", nullptr, nullptr, data, &size);
  LogRegistryError(code, u"RegQueryValueEx", u"RegCzytajKolory");
  if (code == 0) {
    // A shorter value covers only the leading bytes, so only the leading slots.
    for (DWORD i = 0; i < size && i < kColourTableBytes; ++i) {
      COLORREF& slot = table[i / kBytesPerColour];
      const unsigned shift = 8 * (i % kBytesPerColour);
      slot = (slot & ~(0xFFu << shift)) | (static_cast<COLORREF>(data[i]) << shift);
    }
  }
  LogRegistryError(key.Close(), u"RegCloseKey", u"RegCzytajKolory");
  return 1;
}
