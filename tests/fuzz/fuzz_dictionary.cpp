// dict.dat's read side on any bytes: every keystroke's lookup of a typed word
// ends, lists at most its maximum, and lists only longer words that begin with
// the typed one; learning the word into the same file ends too, and rewrites
// at most one link of what was there.
//
// Input: one byte for the maximum, one for the typed word's length in UTF-16
// units, the units (little-endian), then the bytes of dict.dat.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "fuzz_home.h"
#include "platform/paths.h"
#include "platform/textconv.h"
#include "storage/config.h"
#include "whisper/dictionary.h"

namespace {

FuzzHome g_home;
std::string g_dictPath;

constexpr std::size_t kMostTypedUnits = 64;

void PutFile(const std::string& bytes) {
  std::ofstream(g_dictPath, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FileBytes() {
  std::ifstream in(g_dictPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckLookup(std::u16string_view typed, int maximum) {
  CompletionList list;
  const DictLookup result = DbLookup(list, typed, maximum, u"fuzz");
  if (result == DictLookup::NotOpened) std::abort();
  if (result != DictLookup::Matched && !list.words.empty()) std::abort();
  const std::size_t most = static_cast<std::size_t>(std::clamp(maximum, 0, kDictMaxCompletions));
  if (list.words.size() > most) std::abort();
  for (const std::u16string& w : list.words) {
    if (w.size() <= typed.size() || w.size() > typed.size() + kDictWordRoom) std::abort();
    if (!w.starts_with(typed)) std::abort();
    if (!std::all_of(w.begin() + static_cast<std::ptrdiff_t>(typed.size()), w.end(), DictStorable))
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_home.Make("/tmp/zorby-fuzz-dictionary-XXXXXX");
  platform::SetHomeDir(g_home.path);
  // The first start gives the installation folder, which holds dict.dat.
  RegTworzKlucz();
  g_dictPath = platform::ToUtf8(DictFilePath());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int maximum = data[0] % 8;
  const std::size_t units = std::min<std::size_t>(data[1], kMostTypedUnits);
  if (size < 2 + 2 * units) return 0;
  std::u16string typed;
  for (std::size_t i = 0; i < units; ++i) {
    typed.push_back(static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8)));
  }
  const std::string before(reinterpret_cast<const char*>(data) + 2 + 2 * units, size - 2 - 2 * units);
  PutFile(before);

  // Each keystroke of the word, as the user types it.
  for (std::size_t n = 1; n <= typed.size(); ++n)
    CheckLookup(std::u16string_view(typed).substr(0, n), maximum);

  DbDodajSlowo(typed);
  const std::string after = FileBytes();
  if (after.size() < before.size()) std::abort();
  // Nothing but one 4-byte link (a header slot or a node's `next`) may change.
  if (!before.empty()) {
    const auto first = std::mismatch(before.begin(), before.end(), after.begin());
    if (first.first != before.end()) {
      const auto last =
          std::mismatch(before.rbegin(), before.rend(),
                        after.rbegin() + static_cast<std::ptrdiff_t>(after.size() - before.size()));
      const std::ptrdiff_t span = (before.rend() - last.first) - (first.first - before.begin());
      if (span > 4) std::abort();
    }
  }
  if (!typed.empty()) CheckLookup(typed.substr(0, 1), maximum);
  return 0;
}
