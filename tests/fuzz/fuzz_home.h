// A home folder of its own for a fuzz target, so that the settings and logs
// it touches are never the user's; removed at exit.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct FuzzHome {
  std::string path;
  // Makes the folder from a "/tmp/...-XXXXXX" pattern; aborts when it cannot.
  void Make(std::string pattern) {
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~FuzzHome() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};
