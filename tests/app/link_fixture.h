// The client's link against the scripted loopback server, for the tests of
// the send queue, the keepalive and the rejoin: the lines the server got,
// one at a time, with the capability negotiation's lines left out (a server
// that never answers CAP sees "CAP LS" and later "CAP END" among them).
#pragma once

#include <string>
#include <vector>

#include "app/client_fixture.h"
#include "platform/textconv.h"
#include "platform/winsock.h"
#include "support/scripted_server.h"

namespace linktest {

constexpr int kWaitMs = 3000;

class LinkTest : public clienttest::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
  }
  void TearDown() override {
    SetKeepAliveForTest(0, 0);
    ClientTest::TearDown();
  }

  // Connects, takes the connection and reads the nick and user lines.
  void ConnectAndLogIn() {
    ASSERT_TRUE(server.ok());
    UsePort(server.port());
    ASSERT_NE(Connect(), -1);
    ASSERT_TRUE(server.Accept(kWaitMs));
    AcceptedAgain();
  }
  // After the client connected again: the login of the new connection.
  void AcceptedAgain() {
    pending_.clear();
    ASSERT_EQ(NextLine(), "nick tester");
    ASSERT_EQ(NextLine(), "user alice example.org zorby :Alice Tester");
  }
  // The server's bytes, handled by the next tick once they have reached the
  // client's socket (the virtual clock does not wait for them).
  void Deliver(const std::string& bytes) {
    ASSERT_TRUE(server.Send(bytes));
    platform::fd_set readable;
    FD_ZERO(&readable);
    FD_SET(App().socket, &readable);
    const platform::timeval wait{kWaitMs / 1000, 0};
    ASSERT_EQ(platform::select(0, &readable, nullptr, nullptr, &wait), 1);
    Tick();
  }
  // The registration completed by the server.
  void Welcome() { Deliver(":srv 001 tester :Welcome\r\n"); }
  void Tick() { platform::RunFor(1000); }
  void Run(int ms) { platform::RunFor(ms); }

  // The next line the server got (without its LF), "" when none came within waitMs.
  std::string NextLine(int waitMs = kWaitMs) {
    for (;;) {
      const std::size_t lf = pending_.find('\n');
      if (lf != std::string::npos) {
        std::string line = pending_.substr(0, lf);
        pending_.erase(0, lf + 1);
        if (line.rfind("CAP ", 0) == 0) continue;
        return line;
      }
      const std::string more = server.ReadLines(1, waitMs);
      if (more.empty()) return {};
      pending_ += more;
    }
  }
  // Every line the server got within waitMs.
  std::vector<std::string> LinesFor(int waitMs) {
    pending_ += server.ReadFor(waitMs);
    std::vector<std::string> out;
    for (std::string line = NextLine(0); !line.empty(); line = NextLine(0)) out.push_back(line);
    return out;
  }

  int TabCount() const { return platform::TabCtrl_GetItemCount(App().hwndTab); }
  std::vector<std::u16string> TabNames() const {
    std::vector<std::u16string> out;
    for (int i = 1; i < TabCount(); ++i) {
      const TabInfo* info = pobierz_lparam(App().hwndTab, i);
      out.push_back(info ? pobierz_nazwe(App().hwndTab, i, info->nameLen) : u"?");
    }
    return out;
  }
  std::vector<std::u16string> TextsOf(std::u16string_view tab) const {
    std::vector<std::u16string> out;
    const platform::HWND view = pobierz_hwndtxt(App().hwndTab, tab);
    for (const clienttest::ViewLine& l : clienttest::ViewLines()[view]) out.push_back(l.text);
    return out;
  }
  int Shown(std::u16string_view tab, std::u16string_view text) const {
    int n = 0;
    for (const std::u16string& t : TextsOf(tab)) n += t == text;
    return n;
  }

  scripted::Server server;

 private:
  std::string pending_;
};

}  // namespace linktest
