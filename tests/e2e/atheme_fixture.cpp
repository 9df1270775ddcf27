/*
 * Runs a private Atheme instance for a test and registers accounts on it over plain IRC. The
 * constructor makes a temporary folder, writes the generated configuration there and starts the
 * daemon on it; the destructor stops the daemon and then deletes the folder. RegisterAccount works
 * apart from the class: it needs only the port of an IRC server that NickServ is linked to, and
 * talks to it as an ordinary client. Failures are reported through return values and ok(), not
 * through test assertions.
 */
#include "atheme_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "support/scripted_server.h"

namespace e2e {

namespace {

constexpr const char* kAtheme = "/usr/bin/atheme-services";

// Only what the tests use: accounts through NickServ, logins through SASL
// PLAIN. A cheap password hash keeps registrations fast; no mail is sent
// (no mta, auth none) and no limits slow a test down.
std::string Config(const AthemeOptions& o) {
  std::ostringstream c;
  // The options fill in the names, port and link password; the host of both service users is the
  // services' own server name.
  c << "loadmodule \"modules/protocol/inspircd\";\n"
    << "loadmodule \"modules/backend/opensex\";\n"
    << "loadmodule \"modules/crypto/posix\";\n"
    << "loadmodule \"modules/nickserv/main\";\n"
    << "loadmodule \"modules/nickserv/register\";\n"
    << "loadmodule \"modules/nickserv/identify\";\n"
    << "loadmodule \"modules/nickserv/logout\";\n"
    << "loadmodule \"modules/nickserv/info\";\n"
    << "loadmodule \"modules/saslserv/main\";\n"
    << "loadmodule \"modules/saslserv/plain\";\n"
    << "serverinfo {\n"
    << "  name = \"" << o.name << "\";\n"
    << "  desc = \"Zorby test services\";\n"
    << "  numeric = \"0ZS\";\n"
    << "  recontime = 1;\n"
    << "  netname = \"ZorbyNet\";\n"
    << "  hidehostsuffix = \"users.zorby.test\";\n"
    << "  adminname = \"Zorby\";\n"
    << "  adminemail = \"admin@zorby.test\";\n"
    << "  registeremail = \"noreply@zorby.test\";\n"
    << "  loglevel = { error; info; admin; network; };\n"
    << "  maxlogins = 50;\n"
    << "  maxusers = 50;\n"
    << "  mdlimit = 30;\n"
    << "  emaillimit = 10;\n"
    << "  emailtime = 300;\n"
    << "  auth = none;\n"
    << "  casemapping = rfc1459;\n"
    << "};\n"
    << "uplink \"" << o.uplinkName << "\" {\n"
    << "  host = \"127.0.0.1\";\n"
    << "  password = \"" << o.linkPassword << "\";\n"
    << "  port = " << o.uplinkPort << ";\n"
    << "};\n"
    << "nickserv {\n"
    << "  nick = \"NickServ\";\n"
    << "  user = \"NickServ\";\n"
    << "  host = \"" << o.name << "\";\n"
    << "  real = \"Nickname Services\";\n"
    << "  maxnicks = 5;\n"
    << "  expire = 30;\n"
    << "};\n"
    << "saslserv {\n"
    << "  nick = \"SaslServ\";\n"
    << "  user = \"SaslServ\";\n"
    << "  host = \"" << o.name << "\";\n"
    << "  real = \"SASL Authentication Agent\";\n"
    << "};\n"
    << "general {\n"
    << "  uflags = { hidemail; };\n"
    << "  flood_msgs = 0;\n"
    << "  flood_time = 10;\n"
    << "  ratelimit_uses = 0;\n"
    << "  ratelimit_period = 60;\n"
    << "  kline_time = 7;\n"
    << "  clone_time = 0;\n"
    << "  commit_interval = 5;\n"
    << "  uplink_sendq_limit = 1048576;\n"
    << "  language = \"en\";\n"
    << "  immune_level = immune;\n"
    << "};\n";
  return c.str();
}

}  // namespace

// If the folder can't be made, folder_ stays empty and started_ false, so ok() reports the failure
// and the destructor deletes nothing.
Atheme::Atheme(AthemeOptions options) : options_(std::move(options)) {
  // A writable array, because mkdtemp replaces the X's in place with the name it chose.
  char pattern[] = "/tmp/zorby-atheme-XXXXXX";
  if (!::mkdtemp(pattern)) return;
  folder_ = pattern;
  const std::string config = folder_ + "/atheme.conf";
  // The temporary stream is closed at the end of this statement, so the configuration is on disk
  // before the daemon starts.
  std::ofstream(config) << Config(options_);
  // -n: the foreground; the database, log and PID file all in the folder.
  // Atheme runs as root without being told.
  started_ = process_.Start({kAtheme, "-n", "-c", config, "-D", folder_, "-l", folder_ + "/atheme.log", "-p",
                             folder_ + "/atheme.pid"},
                            folder_ + "/output.txt");
}

Atheme::~Atheme() {
  // Stopped first, so that the daemon is not still using the folder while it is deleted.
  process_.Stop();
  if (!folder_.empty()) {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string Atheme::Output() const {
  return FileText(folder_ + "/output.txt");
}

bool RegisterAccount(unsigned short port, const std::string& account, const std::string& password,
                     std::string* reply, std::chrono::milliseconds bound) {
  // One deadline covers the whole exchange. With a bound of 5000 ms and a welcome after 1200 ms,
  // about 3800 ms remain for NickServ's answer.
  const auto end = std::chrono::steady_clock::now() + bound;
  const auto left = [&] {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // Clamped at 0, so a passed deadline never becomes a negative timeout.
    return static_cast<int>(std::max<long long>(0, ms.count()));
  };
  // Holds the reason for a failure until a notice replaces it; done() copies it to the caller on
  // each way out.
  std::string last = "no answer from NickServ";
  const auto done = [&](bool ok) {
    if (reply) *reply = last;
    return ok;
  };
  scripted::Peer peer;
  if (!peer.Connect(port)) {
    last = "no connection to port " + std::to_string(port);
    return done(false);
  }
  peer.Send("NICK " + account + "\r\nUSER " + account + " 0 * :" + account + "\r\n");
  if (peer.LineWith(" 001 ", left()).empty()) {
    last = "not welcomed as " + account;
    return done(false);
  }
  peer.Send("PRIVMSG NickServ :REGISTER " + password + " " + account + "@zorby.test\r\n");
  while (left() > 0) {
    const std::string line = peer.LineWith("NOTICE " + account + " :", left());
    if (line.empty()) break;
    // rfind with position 0 matches only at the start of the line, so notices from other senders
    // are skipped and the wait goes on with the time left.
    if (line.rfind(":NickServ!", 0) != 0) continue;
    // NickServ answers REGISTER with one notice first: the confirmation or why not.
    last = line;
    const bool ok = line.find(" is now registered to ") != std::string::npos;
    peer.Send("QUIT\r\n");
    return done(ok);
  }
  // Reached when time runs out without a NickServ notice; the reply is then still the initial
  // text.
  return done(false);
}

}  // namespace e2e
