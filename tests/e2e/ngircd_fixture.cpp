/*
 * Generates an ngircd configuration in a fresh temporary folder, runs the server on it as a child
 * process and polls until it accepts connections. The constructor does all of this and reports
 * failure only by returning early with ready_ still false, so callers check ok() before they
 * connect. The folder holds the configuration, the MOTD and help files and the captured output,
 * and it lives as long as the object.
 */
#include "ngircd_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

constexpr const char* kNgircd = "/usr/sbin/ngircd";
constexpr auto kStartBound = std::chrono::seconds(10);
constexpr auto kPollStep = std::chrono::milliseconds(20);

// The MOTD setting: a file when the options give lines, else a phrase.
std::string Motd(const std::string& folder, const NgircdOptions& o) {
  if (o.motdLines.empty()) return "MotdPhrase = Zorby test server\n";
  const std::string path = folder + "/motd.txt";
  std::ofstream file(path);
  for (const std::string& line : o.motdLines) file << line << "\n";
  return "MotdFile = " + path + "\n";
}

// The [SSL] section: the certificate and the port it serves.
std::string Tls(const NgircdOptions& o, unsigned short tlsPort) {
  if (o.tlsCertFile.empty()) return {};
  return "[SSL]\nCertFile = " + o.tlsCertFile + "\nKeyFile = " + o.tlsKeyFile +
         "\nPorts = " + std::to_string(tlsPort) + "\n";
}

// Motd() also writes its file, so the folder must exist by now. Its line belongs to [Global] and
// has to come before [Limits], while Tls() opens a section of its own and goes last.
// MaxConnectionsIP is 0, no limit, because every peer of a test connects from the same loopback
// address.
std::string Config(const std::string& name, unsigned short port, unsigned short tlsPort,
                   const std::string& folder, const NgircdOptions& o) {
  std::ostringstream c;
  c << "[Global]\n"
    << "Name = " << name << "\n"
    << "Info = Zorby test server\n"
    << "Listen = 127.0.0.1\n"
    << "Ports = " << port << "\n"
    << Motd(folder, o) << "PidFile = " << folder << "/ngircd.pid\n"
    << "HelpFile = " << folder << "/help.txt\n"
    << "[Limits]\n"
    << "PingTimeout = " << o.pingTimeoutSeconds << "\n"
    << "PongTimeout = " << o.pongTimeoutSeconds << "\n"
    << "MaxConnectionsIP = 0\n"
    << "ConnectRetry = 60\n"
    << "[Options]\n"
    << "PAM = no\n"
    << "Ident = no\n"
    << "DNS = no\n"
    << "OperCanUseMode = yes\n"
    << "[Operator]\n"
    << "Name = " << kOperName << "\n"
    << "Password = " << kOperPassword << "\n"
    << Tls(o, tlsPort);
  return c.str();
}

}  // namespace

Ngircd::Ngircd(NgircdOptions options) {
  char pattern[] = "/tmp/zorby-ngircd-XXXXXX";
  // mkdtemp fills in the X's in place, hence the writable array.
  if (!::mkdtemp(pattern)) return;
  folder_ = pattern;
  port_ = options.port != 0 ? options.port : FreeLoopbackPort();
  if (port_ == 0) return;
  if (!options.tlsCertFile.empty()) {
    // A TLS port equal to the plain one counts as unset: with both given as 6697, plain keeps 6697
    // and TLS gets a free port.
    tlsPort_ = options.tlsPort != port_ ? options.tlsPort : 0;
    if (tlsPort_ == 0) tlsPort_ = FreeLoopbackPort({port_});
    if (tlsPort_ == 0) return;
  }
  const std::string config = folder_ + "/ngircd.conf";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // server reads it.
  std::ofstream(config) << Config(name_, port_, tlsPort_, folder_, options);
  std::ofstream(folder_ + "/help.txt") << "";
  if (!process_.Start({kNgircd, "-n", "-f", config}, folder_ + "/output.txt")) return;
  const auto end = std::chrono::steady_clock::now() + kStartBound;
  while (std::chrono::steady_clock::now() < end) {
    if (LoopbackAccepts(port_) && (tlsPort_ == 0 || LoopbackAccepts(tlsPort_))) {
      ready_ = true;
      return;
    }
    // A server that exits early ends the wait at once instead of using up the whole bound.
    if (!process_.Running()) return;
    std::this_thread::sleep_for(kPollStep);
  }
}

Ngircd::~Ngircd() {
  Stop();
  if (!folder_.empty()) {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string Ngircd::Output() const {
  return FileText(folder_ + "/output.txt");
}

void Ngircd::Stop() {
  process_.Stop();
}

void Ngircd::Kill() {
  process_.Kill();
}

}  // namespace e2e
