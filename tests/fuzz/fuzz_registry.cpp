// The settings file reader: whatever the file holds, reading never crashes,
// and what was read is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/registry_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::u16string> problems;
  platform::reg::Tree tree = platform::reg::Parse(text, problems);
  std::string saved = platform::reg::Serialize(tree);
  std::vector<std::u16string> again;
  platform::reg::Tree reread = platform::reg::Parse(saved, again);
  if (!again.empty()) std::abort();
  if (platform::reg::Serialize(reread) != saved) std::abort();
  return 0;
}
