// What the configuration store and the server list cost: the first start,
// a setting read at the moment of use, parsing a long server list.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "storage/config.h"
#include "storage/server_list.h"

using namespace platform;

namespace {

struct StorageBenchHome {
  std::string path;
  // Each instance gets a new, empty directory, so settings written under one are not found under
  // the next.
  StorageBenchHome() {
    path = (std::filesystem::temp_directory_path() / "zorby-bench-XXXXXX").string();
    if (mkdtemp(path.data()) == nullptr) path.clear();
    SetHomeDir(path);
    ReloadRegistryForTests();
  }
  ~StorageBenchHome() {
    SetHomeDir("");
    ReloadRegistryForTests();
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

ZORBY_BENCH(storage) {
  {
    // Lives only in this block: its directory is gone before the parsing part makes another.
    StorageBenchHome home;
    out.push_back(
        {"first start (every default, shipped files)", bench::Seconds([] { RegTworzKlucz(); }) * 1e3, "ms"});
    constexpr int kReads = 100000;
    // Runs after RegTworzKlucz above, so the reads meet a store that has been set up.
    const double s = bench::Seconds([] {
      for (int i = 0; i < kReads; ++i) (void)RegCzytajLONG(u"tstamps");
    });
    out.push_back({"RegCzytajLONG", s / kReads * 1e9, "ns/call"});
  }
  std::string text;
  // The 10,000 rows share 50 network names, 200 rows each, while every host is different: row 51
  // is Network1 with irc51.example.org. Building the text is not timed.
  for (int i = 0; i < 10000; ++i) {
    text += "Network" + std::to_string(i % 50) + "\tirc" + std::to_string(i) +
            ".example.org\t6665-6667,7000\t\r\n";
  }
  StorageBenchHome home;
  const double parse = bench::Seconds([&] { (void)SrvTworzListe(text); });
  out.push_back({"SrvTworzListe, 10,000 lines", parse * 1e3, "ms"});
}
