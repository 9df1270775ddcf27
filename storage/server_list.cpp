// Reading and writing "servers.txt", and the server to connect to.
#include "storage/server_list.h"

#include "base/diag_log.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/textconv.h"
#include "storage/config.h"
#include "storage/file_text.h"
#include "storage/one_off_server.h"

using namespace platform;

namespace {

// Far beyond any list a user keeps; a larger file is read up to here.
constexpr std::size_t kFileLimit = 4 * 1024 * 1024;

std::u16string ListPath() {
  return RegCzytajInstallDir() + u"servers.txt";
}

// A field as one piece of its line: no line break, and no TAB before the last field.
std::string FieldBytes(std::u16string text, bool last) {
  for (char16_t& c : text) {
    if (c == u'\r' || c == u'\n' || (!last && c == u'\t')) c = u' ';
  }
  return ToUtf8(text);
}

}  // namespace

bool SrvCzytajPlik(ServerList& out) {
  const std::u16string path = ListPath();
  if (GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    LogErrorCode(ERROR_FILE_NOT_FOUND, u"GetFileAttributes servers.txt missing; created empty",
                 u"SrvCzytajPlik");
  }
  std::string text;
  if (!ReadWholeFile(path, OPEN_ALWAYS, FILE_FLAG_OWNER_ONLY, kFileLimit + 1, u"SrvCzytajPlik", text)) {
    return false;
  }
  if (text.size() > kFileLimit) {
    text.resize(kFileLimit);
    LogProblem(ERROR_INVALID_DATA, u"ReadFile servers.txt larger than 4 MiB; the rest is not read",
               u"SrvCzytajPlik");
  }
  out = SrvTworzListe(text);
  return true;
}

std::string SrvTekstListy(const ServerList& list) {
  std::string bytes;
  for (const ServerRecord& r : list) {
    bytes += FieldBytes(r.network, false) + '\t' + FieldBytes(r.server, false) + '\t' +
             FieldBytes(r.ports, false) + '\t' + FieldBytes(r.password, true) + "\r\n";
  }
  return bytes;
}

bool SrvZapiszPlik(const ServerList& list) {
  if (!ReplaceFileAtomically(ListPath(), SrvTekstListy(list), FileAccessMode::OwnerOnly)) {
    LogError(u"ReplaceFileAtomically", u"SrvZapiszPlik");
    return false;
  }
  return true;
}

namespace {

// The selected record of the list, with a port drawn by draw.
template <typename Draw>
bool ConnectionData(std::string& host, PortItem& drawn, Draw draw) {
  ServerList list;
  if (!SrvCzytajPlik(list)) return false;
  // A missing "server" reads as 0xFFFFFFFF, takes no step and so selects the first.
  const DWORD selected = RegCzytajLONG(u"server");
  const std::size_t index = selected == kMissingNumber ? 0 : selected;
  if (index >= list.size()) return false;
  drawn = draw(list[index].ports);
  if (drawn.port < 0) {
    LogErrorCode(ERROR_INVALID_DATA, u"SrvLosujPort", u"SrvConnectionData");
    return false;
  }
  host = ToUtf8(list[index].server);
  return true;
}

}  // namespace

bool SrvConnectionData(std::string& host, int& port) {
  if (OneOffServer(host, port)) return true;
  PortItem drawn;
  if (!ConnectionData(host, drawn, [](std::u16string_view ports) {
        return PortItem{SrvLosujPort(ports), false};
      }))
    return false;
  port = drawn.port;
  return true;
}

bool SrvConnectionData(std::string& host, int& port, bool& tls) {
  tls = false;
  if (OneOffServer(host, port, tls)) return true;
  PortItem drawn;
  if (!ConnectionData(host, drawn, SrvLosujPortTls)) return false;
  port = drawn.port;
  tls = drawn.tls;
  return true;
}
