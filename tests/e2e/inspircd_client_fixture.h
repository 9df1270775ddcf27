// The client against a real InspIRCd with Atheme linked (the generic fixture
// in server_client_fixture.h), and raw peers that log in together.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "e2e/inspircd_fixture.h"
#include "e2e/server_client_fixture.h"
#include "support/scripted_server.h"

namespace e2e {

// InspIRCd welcomes on its one-second tick; SASL adds a round trip to the services.
inline constexpr int kInspircdWelcomeMs = 5000;

// A raw peer's login; caps are requested (space-separated) before CAP END.
struct PeerLogin {
  std::string nick;
  std::string caps = {};
};

class InspircdClientTest : public ServerClientTest<Inspircd, InspircdOptions> {
 protected:
  explicit InspircdClientTest(InspircdOptions options = {.services = true}) : ServerClientTest(options) {}

  // servers.txt with the server as its only record, selected, with that
  // password in its fourth field: where the login reads it from.
  void UseServerPassword(const std::string& password) {
    WriteFile(DataPath("servers.txt"),
              "Local\t127.0.0.1\t" + std::to_string(server.port()) + "\t" + password + "\r\n");
    SetSetting(u"server", 0);
  }

  // The welcome numeric reached the status tab. The client counts itself
  // registered at the first numeric addressed to its nick, and SASL's come
  // before the welcome.
  bool WelcomeShown() {
    return PumpUntil([&] { return StatusHas(u"Welcome to the ZorbyNet"); }, kInspircdWelcomeMs);
  }

  // Peers welcomed together, so that they share the server's registration
  // tick; empty when one was not welcomed (or acknowledged) in time.
  std::vector<std::unique_ptr<scripted::Peer>> Peers(const std::vector<PeerLogin>& logins) {
    std::vector<std::unique_ptr<scripted::Peer>> peers;
    for (const PeerLogin& l : logins) {
      auto peer = std::make_unique<scripted::Peer>();
      if (!peer->Connect(server.port())) return {};
      std::string login = "CAP LS 302\r\n";
      if (!l.caps.empty()) login += "CAP REQ :" + l.caps + "\r\n";
      peer->Send(login + "CAP END\r\nNICK " + l.nick + "\r\nUSER " + l.nick + " 0 * :" + l.nick + "\r\n");
      peers.push_back(std::move(peer));
    }
    for (std::size_t k = 0; k < logins.size(); ++k) {
      const PeerLogin& l = logins[k];
      if (!l.caps.empty() && peers[k]->LineWith(" ACK :" + l.caps, kInspircdWelcomeMs).empty()) return {};
      if (peers[k]->LineWith(" 001 " + l.nick + " ", kInspircdWelcomeMs).empty()) return {};
    }
    return peers;
  }

  // Each peer joins the channel; true once the client lists them all.
  bool PeersJoin(const std::vector<std::unique_ptr<scripted::Peer>>& peers, const std::string& channel,
                 const std::vector<std::u16string>& listed) {
    for (const auto& peer : peers) peer->Send("JOIN " + channel + "\r\n");
    return NicksAre(platform::FromUtf8(channel), listed);
  }
};

}  // namespace e2e
