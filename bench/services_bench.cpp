// What the settings store and the receive conversion cost per call.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/textcase.h"
#include "platform/textconv.h"

using namespace platform;

namespace {

// A throwaway home for the store, removed at the end.
struct BenchHome {
  std::string path;
  BenchHome() {
    path = (std::filesystem::temp_directory_path() / "zorby-bench-XXXXXX").string();
    // mkdtemp writes the final name into path itself. On failure path is emptied, so the
    // destructor has no directory name to remove.
    if (mkdtemp(path.data()) == nullptr) path.clear();
    SetHomeDir(path);
    ReloadRegistryForTests();
  }
  ~BenchHome() {
    // The home is moved away and the store reloaded before the directory is deleted, so the store
    // no longer points at it by then.
    SetHomeDir("");
    ReloadRegistryForTests();
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

ZORBY_BENCH(registry) {
  BenchHome home;
  HKEY key = nullptr;
  RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Larkspire\\Zorby\\", 0, nullptr, 0, 0, nullptr, &key,
                 nullptr);
  // About the size of the real settings: 40 values.
  for (DWORD i = 0; i < 40; ++i) {
    // Gives value0 to value39; the read loop below asks for the last of them.
    const std::u16string name = u"value" + FromUtf8(std::to_string(i));
    RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4);
  }
  constexpr int kWrites = 50;
  const double writeSeconds = bench::Seconds([&] {
    // The number differs on each pass, so no write repeats the data already stored.
    for (DWORD i = 0; i < kWrites; ++i) {
      RegSetValueEx(key, u"server", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4);
    }
  });
  constexpr int kReads = 100000;
  DWORD value = 0;
  const double readSeconds = bench::Seconds([&] {
    for (int i = 0; i < kReads; ++i) {
      // Set again for each read, because the call takes the buffer size from it and writes the
      // data size back.
      DWORD size = 4;
      RegQueryValueEx(key, u"value39", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    }
  });
  RegCloseKey(key);
  // Seconds for all 50 writes become milliseconds for one: 0.1 s in total gives 2 ms.
  out.push_back({"registry write (saved, flushed)", writeSeconds / kWrites * 1e3, "ms"});
  out.push_back({"registry read of a DWORD", readSeconds / kReads * 1e6, "us"});
}

ZORBY_BENCH(text_conversion) {
  std::string chunk;
  while (chunk.size() < 1024) chunk += ":nick!u@h PRIVMSG #kanał :zażółć gęślą jaźń \xE2\x82\xAC\r\n";
  chunk.resize(1024);  // cut inside a sequence, as a receive can be
  constexpr int kChunks = 20000;
  std::size_t units = 0;
  Utf8StreamDecoder decoder;
  const double seconds = bench::Seconds([&] {
    // The summed lengths are checked at the end, which keeps the decoded results in use.
    for (int i = 0; i < kChunks; ++i) units += decoder.Feed(chunk).size();
  });
  // 20,000 chunks of 1024 bytes are 20.48 million bytes, so 0.1 s would give 204.8 MB/s.
  out.push_back({"UTF-8 receive decoding", kChunks * 1024.0 / seconds / 1e6, "MB/s"});
  // Equal but for case, with a difference in the very last letter, so a comparison cannot settle
  // on a mismatch before the end.
  const std::u16string a = u"SomeLongerNickname", b = u"somelongernicknamE";
  int sink = 0;
  constexpr int kCompares = 1000000;
  const double cmp = bench::Seconds([&] {
    for (int i = 0; i < kCompares; ++i) sink += CompareNoCase(a, b);
  });
  out.push_back({"CompareNoCase, 18 characters", cmp / kCompares * 1e9, "ns"});
  // Equal names add 0 each time, so a sink other than 0, or no decoded units at all, adds this
  // extra row.
  if (units == 0 || sink != 0) out.push_back({"(unexpected result)", 0, ""});
}
