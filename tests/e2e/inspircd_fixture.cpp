#include "inspircd_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/ngircd_fixture.h"
#include "support/scripted_server.h"

namespace e2e {

namespace {

constexpr const char* kInspircd = "/usr/sbin/inspircd";
constexpr const char* kModules = "/usr/lib/inspircd/modules";
constexpr auto kStartBound = std::chrono::seconds(10);
constexpr auto kLinkBound = std::chrono::seconds(10);
constexpr auto kPollStep = std::chrono::milliseconds(10);
// A port taken by someone else between choosing and binding: choose again.
constexpr int kStartAttempts = 3;

struct Ports {
  unsigned short clients = 0;
  unsigned short servers = 0;
};

std::string Motd(const std::string& folder, const InspircdOptions& o) {
  const std::string path = folder + "/motd.txt";
  std::ofstream file(path);
  if (o.motdLines.empty()) file << "Zorby test server\n";
  for (const std::string& line : o.motdLines) file << line << "\n";
  return path;
}

// No DNS (hostnames not resolved, the resolver pointed at loopback), no
// ident, no flood limits that would slow a test down, and every file in the
// folder. The services server is U-lined and is where SASL goes.
std::string Config(const std::string& name, const std::string& services, const std::string& password,
                   Ports ports, const std::string& folder, const InspircdOptions& o) {
  std::ostringstream c;
  c << "<server name=\"" << name << "\" description=\"Zorby test server\" network=\"ZorbyNet\" id=\"0ZT\">\n"
    << "<admin name=\"Zorby\" nick=\"zorby\" email=\"admin@zorby.test\">\n"
    << "<path configdir=\"" << folder << "\" datadir=\"" << folder << "\" logdir=\"" << folder
    << "\" moduledir=\"" << kModules << "\">\n"
    << "<pid file=\"" << folder << "/inspircd.pid\">\n"
    << "<log method=\"file\" type=\"* -USERINPUT -USEROUTPUT\" level=\"default\" target=\"" << folder
    << "/ircd.log\">\n"
    << "<bind address=\"127.0.0.1\" port=\"" << ports.clients << "\" type=\"clients\">\n"
    << "<bind address=\"127.0.0.1\" port=\"" << ports.servers << "\" type=\"servers\">\n"
    << "<connect name=\"main\" allow=\"*\" timeout=\"20\" pingfreq=\"" << o.pingSeconds
    << "\" hardsendq=\"1M\" softsendq=\"1M\" recvq=\"64K\" threshold=\"1000000\" commandrate=\"1000000\""
    << " fakelag=\"no\" localmax=\"1000\" globalmax=\"1000\" useident=\"no\" resolvehostnames=\"no\""
    << " limit=\"5000\" maxchans=\"100\">\n"
    << "<dns server=\"127.0.0.1\" timeout=\"1\">\n"
    << "<files motd=\"" << Motd(folder, o) << "\">\n"
    << "<class name=\"All\" commands=\"*\" privs=\"*\" usermodes=\"*\" chanmodes=\"*\" snomasks=\"*\">\n"
    << "<type name=\"NetAdmin\" classes=\"All\">\n"
    << "<oper name=\"" << kOperName << "\" password=\"" << kOperPassword
    << "\" host=\"*@*\" type=\"NetAdmin\">\n"
    << "<module name=\"cap\">\n"
    << "<module name=\"ircv3\">\n"  // away-notify, account-notify, extended-join
    << "<module name=\"ircv3_servertime\">\n"
    << "<module name=\"namesx\">\n"  // multi-prefix
    << "<module name=\"sasl\">\n"
    << "<module name=\"services_account\">\n"
    << "<module name=\"svshold\">\n"  // the services' nick enforcement
    << "<module name=\"spanningtree\">\n"
    << "<link name=\"" << services << "\" ipaddr=\"127.0.0.1\" port=\"" << ports.servers
    << "\" allowmask=\"127.0.0.0/8\" sendpass=\"" << password << "\" recvpass=\"" << password << "\">\n"
    << "<uline server=\"" << services << "\" silent=\"yes\">\n"
    << "<sasl target=\"" << services << "\">\n";
  return c.str();
}

Ports ChoosePorts() {
  Ports p;
  p.clients = FreeLoopbackPort();
  p.servers = FreeLoopbackPort({p.clients});
  return p;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

Inspircd::Inspircd(InspircdOptions options) {
  char pattern[] = "/tmp/zorby-inspircd-XXXXXX";
  if (!::mkdtemp(pattern)) return;
  folder_ = pattern;
  bool started = false;
  for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) started = StartServer(options);
  if (!started) return;
  ready_ = !options.services || StartServices();
}

// True once the client port accepts; false when the server ended or could
// not bind one of its ports.
bool Inspircd::StartServer(const InspircdOptions& options) {
  const Ports ports = ChoosePorts();
  if (ports.clients == 0 || ports.servers == 0) return false;
  port_ = ports.clients;
  linkPort_ = ports.servers;
  const std::string config = folder_ + "/inspircd.conf";
  std::ofstream(config) << Config(name_, servicesName_, linkPassword_, ports, folder_, options);
  // inspircd refuses root unless told; the flag is harmless otherwise.
  if (!process_.Start({kInspircd, "--config", config, "--nofork", "--runasroot"}, folder_ + "/output.txt"))
    return false;
  const auto end = std::chrono::steady_clock::now() + kStartBound;
  while (std::chrono::steady_clock::now() < end) {
    if (!process_.Running()) return false;
    // Both ports are bound in the same pass: one refusing when the other
    // accepts failed to bind.
    if (LoopbackAccepts(port_)) {
      if (LoopbackAccepts(linkPort_)) return true;
      process_.Stop();
      return false;
    }
    std::this_thread::sleep_for(kPollStep);
  }
  process_.Stop();
  return false;
}

// True once SASL goes through to the services: before any client registers
// (registration waits for the server's next one-second tick), a fresh
// connection is offered "sasl" once they have linked, and their SaslServ
// answers AUTHENTICATE PLAIN with "+".
bool Inspircd::StartServices() {
  services_ = std::make_unique<Atheme>(AthemeOptions{servicesName_, name_, linkPort_, linkPassword_});
  if (!services_->ok()) return false;
  const auto end = std::chrono::steady_clock::now() + kLinkBound;
  const auto left = [&] {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, ms.count()));
  };
  while (left() > 0 && services_->Running() && process_.Running()) {
    scripted::Peer probe;
    if (!probe.Connect(port_)) return false;
    probe.Send("CAP LS\r\n");
    if (Contains(probe.LineWith(" CAP * LS ", left()), "sasl")) {
      probe.Send("CAP REQ :sasl\r\nAUTHENTICATE PLAIN\r\n");
      const bool answered = !probe.LineWith("AUTHENTICATE ", left()).empty();
      probe.Send("AUTHENTICATE *\r\nQUIT\r\n");
      return answered;
    }
    probe.Send("QUIT\r\n");
    std::this_thread::sleep_for(kPollStep);
  }
  return false;
}

Inspircd::~Inspircd() {
  Stop();
  services_.reset();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string Inspircd::Output() const {
  std::string out = FileText(folder_ + "/output.txt") + FileText(folder_ + "/ircd.log");
  if (services_) out += services_->Output();
  return out;
}

void Inspircd::Stop() {
  if (services_) services_->Stop();
  process_.Stop();
}

void Inspircd::Kill() {
  process_.Kill();
}

}  // namespace e2e
