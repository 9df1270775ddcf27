// Where a test writes a screenshot for the documentation: into docs/ only when
// ZORBY_UPDATE_DOCS=1 (so a test run leaves the checkout clean), otherwise
// into the system's temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string DocShotPath(const std::string& fileName) {
  const char* update = std::getenv("ZORBY_UPDATE_DOCS");
  if (update && std::string(update) == "1") return std::string(ZORBY_SOURCE_DIR) + "/docs/" + fileName;
  return (std::filesystem::temp_directory_path() / ("zorby-" + fileName)).string();
}
