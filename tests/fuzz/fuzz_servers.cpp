// Parsing "servers.txt" and port lists: any bytes give records within their
// room, bounded port tables, and a list that reads back the same once written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_home.h"
#include "platform/paths.h"
#include "storage/server_list.h"

namespace {

// What writing does to a field: no line break, no TAB before the last field.
std::u16string AsWritten(std::u16string text, bool last) {
  for (char16_t& c : text) {
    if (c == u'\r' || c == u'\n' || (!last && c == u'\t')) c = u' ';
  }
  return text;
}

void CheckPorts(const std::u16string& ports) {
  const std::size_t items = static_cast<std::size_t>(std::count(ports.begin(), ports.end(), u',')) + 1;
  const auto table = SrvTworzTbPortow(ports);
  if (table.size() > items * 65536) std::abort();
  for (int p : table) {
    if (p < 0) std::abort();
  }
  const int port = SrvLosujPort(ports);
  const bool usable = std::any_of(table.begin(), table.end(), [](int p) { return p >= 1 && p <= 65535; });
  if (usable != (port != -1)) std::abort();
  if (port != -1 && (port < 1 || port > 65535)) std::abort();
}

}  // namespace

// Damaged lines are logged, and the log reads the settings: a home of its
// own, removed at exit.
namespace {
FuzzHome g_home;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_home.Make("/tmp/zorby-fuzz-servers-XXXXXX");
  platform::SetHomeDir(g_home.path);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ServerList list = SrvTworzListe(text);
  if (list.size() > size / 3 + 1) std::abort();  // a record takes at least two TABs and a byte
  ServerList written;
  for (const ServerRecord& r : list) {
    if (r.network.size() > kNetworkChars || r.server.size() > kServerChars || r.ports.size() > kPortsChars ||
        r.password.size() > kPasswordChars) {
      std::abort();
    }
    CheckPorts(r.ports);
    written.push_back({AsWritten(r.network, false), AsWritten(r.server, false), AsWritten(r.ports, false),
                       AsWritten(r.password, true)});
  }
  if (SrvTworzListe(SrvTekstListy(list)) != written) std::abort();
  return 0;
}
