/*
 * Keeps one process-wide host and port, along with the value "server" had when they were set; a
 * lookup compares it with the current value.
 */
#include "storage/one_off_server.h"

#include <optional>
#include <utility>

#include "base/settings_key.h"
#include "platform/types.h"

namespace {

struct OneOff {
  std::string host;
  int port = 0;
  platform::DWORD selection = 0;  // "server" when it was set
};

std::optional<OneOff>& Current() {
  static std::optional<OneOff> current;
  return current;
}

}  // namespace

void SetOneOffServer(std::string host, int port) {
  Current() = OneOff{std::move(host), port, RegCzytajLONG(u"server")};
}

void ClearOneOffServer() {
  Current().reset();
}

bool OneOffServer(std::string& host, int& port) {
  auto& current = Current();
  if (!current) return false;
  // Once dropped it stays dropped: setting "server" back to the old value does not revive it.
  if (RegCzytajLONG(u"server") != current->selection) {
    current.reset();  // the user picked a server since
    return false;
  }
  host = current->host;
  port = current->port;
  return true;
}
