// A home folder of its own for one benchmark, so that the settings it reads
// and writes are never the user's; removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/paths.h"
#include "platform/registry.h"

struct BenchHome {
  BenchHome() {
    char pattern[] = "/tmp/zorby-bench-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) path = dir;
    platform::SetHomeDir(path);
    platform::ReloadRegistryForTests();
  }
  ~BenchHome() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};
