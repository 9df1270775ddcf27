#include "storage/one_off_server.h"

#include <optional>
#include <utility>

#include "base/diag_log.h"
#include "base/settings_key.h"
#include "platform/error.h"
#include "platform/types.h"
#include "storage/server_list.h"

namespace {

struct OneOff {
  std::string host;
  std::u16string ports;
  platform::DWORD selection = 0;  // "server" when it was set
};

std::optional<OneOff>& Current() {
  static std::optional<OneOff> current;
  return current;
}

}  // namespace

void SetOneOffServer(std::string host, std::u16string ports) {
  Current() = OneOff{std::move(host), std::move(ports), RegCzytajLONG(u"server")};
}

void ClearOneOffServer() {
  Current().reset();
}

bool OneOffServer(std::string& host, int& port, bool& tls) {
  auto& current = Current();
  if (!current) return false;
  if (RegCzytajLONG(u"server") != current->selection) {
    current.reset();  // the user picked a server since
    return false;
  }
  const PortItem drawn = SrvLosujPortTls(current->ports);
  // The caller refuses the port -1 of a list without one; said here, where the list is known.
  if (drawn.port < 0) LogErrorCode(platform::ERROR_INVALID_DATA, u"SrvLosujPortTls", u"OneOffServer");
  host = current->host;
  port = drawn.port;
  tls = drawn.tls;
  return true;
}

bool OneOffServer(std::string& host, int& port) {
  bool tls = false;
  return OneOffServer(host, port, tls);
}
