// Runs every registered benchmark (or those whose name contains argv[1])
// and prints one table.
#include <cstdio>
#include <cstring>
#include <map>

#include "bench.h"

namespace bench {

static std::map<std::string, BenchFn>& Registry() {
  static std::map<std::string, BenchFn> registry;
  return registry;
}

int Register(const std::string& name, BenchFn fn) {
  Registry()[name] = std::move(fn);
  return 0;
}

}  // namespace bench

int main(int argc, char** argv) {
  const char* filter = argc > 1 ? argv[1] : nullptr;
  std::printf("%-56s %16s  %s\n", "measurement", "value", "unit");
  for (auto& [name, fn] : bench::Registry()) {
    if (filter && !std::strstr(name.c_str(), filter)) continue;
    std::vector<bench::Row> rows;
    fn(rows);
    for (auto& r : rows) std::printf("%-56s %16.2f  %s\n", r.name.c_str(), r.value, r.unit.c_str());
  }
  return 0;
}
