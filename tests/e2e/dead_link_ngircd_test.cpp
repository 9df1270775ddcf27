// A server that freezes (SIGSTOP) under the client: the keepalive, shortened
// for the test while the server is frozen, takes the silent link as lost,
// the client connects again, and once the server wakes (SIGCONT) it is
// joined to its two channels again, the keyed one with its key, in the tabs
// it had. The virtual clock runs far ahead of the real server, so the
// shortened keepalive would also drop a live link that answers slowly: it is
// shortened only for the freeze.
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "commands/commands.h"
#include "e2e/faults_fixture.h"
#include "e2e/ngircd_fixture.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

// The ngircd this process started: the one child of ours of that name.
pid_t ChildNamed(const std::string& name) {
  pid_t found = -1;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (comm) state ppid ..."; comm may hold blanks, so it is read by its brackets.
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    pid_t ppid = -1;
    rest >> state >> ppid;
    if (line.substr(open + 1, close - open - 1) == name && ppid == ::getpid()) found = std::stoi(pid);
  }
  return found;
}

class DeadLinkTest : public FaultsTest {
 protected:
  void TearDown() override {
    if (frozen_ > 0) ::kill(frozen_, SIGCONT);
    SetKeepAliveForTest(0, 0);
    FaultsTest::TearDown();
  }
  void Freeze(pid_t pid) {
    // Three seconds of silence for the PING, two more for the loss.
    SetKeepAliveForTest(3000, 2000);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    frozen_ = pid;
  }
  void Thaw() {
    SetKeepAliveForTest(0, 0);
    ASSERT_EQ(::kill(frozen_, SIGCONT), 0);
    frozen_ = -1;
  }
  int Shown(std::u16string_view tab, const std::u16string& text) const {
    int n = 0;
    for (const auto& line : LinesOf(pobierz_hwndtxt(App().hwndTab, tab))) n += line.first == text;
    return n;
  }
  void Typed(const std::u16string& line) { ParsujKomende(App().hwndTab, line, u"", App().socket); }

  std::string Dump() const {
    std::string out;
    for (const auto& t : StatusTexts()) out += ToUtf8(t) + "\n";
    return out;
  }

  e2e::Ngircd server;

 private:
  pid_t frozen_ = -1;
};

TEST_F(DeadLinkTest, AFrozenServerIsLeftAndItsChannelsJoinedAgainWhenItWakes) {
  ASSERT_TRUE(server.ok()) << server.Output();
  const pid_t ngircd = ChildNamed("ngircd");
  ASSERT_GT(ngircd, 0);
  // The keeper holds #locked, with its key, while the client is away.
  scripted::Peer keeper;
  ASSERT_TRUE(keeper.Connect(server.port()));
  keeper.Send("NICK keeper\r\nUSER keeper 0 * :keeper\r\n");
  ASSERT_TRUE(keeper.WaitFor(" 001 keeper ", 5000));
  keeper.Send("JOIN #locked\r\nMODE #locked +k sesame\r\n");
  ASSERT_TRUE(keeper.WaitFor("MODE #locked +k", 5000));

  UsePort(server.port());
  RegZapiszLONG(u"reconnect", 1);
  RegZapiszMsg(u"alternick", u"tester2", 120);  // the old link may still hold the nick
  Start();
  Command(IDM_CONNECT);
  ASSERT_TRUE(RunUntil([] { return !App().registeredNick.empty(); })) << server.Output();
  Typed(u"/join #plain");
  Typed(u"/join #locked sesame");
  ASSERT_TRUE(RunUntil([&] {
    return Shown(u"#plain", u"*** Now talking in #plain") == 1 &&
           Shown(u"#locked", u"*** Now talking in #locked") == 1;
  })) << Dump();
  const HWND lockedView = pobierz_hwndtxt(App().hwndTab, u"#locked");

  Freeze(ngircd);
  ASSERT_TRUE(RunUntil([&] { return HasStatus(u"*** Disconnected"); }));
  EXPECT_EQ(Shown(u"#locked", u"*** Disconnected"), 1);
  Thaw();

  ASSERT_TRUE(RunUntil([&] {
    return Shown(u"#plain", u"*** Now talking in #plain") == 2 &&
           Shown(u"#locked", u"*** Now talking in #locked") == 2;
  })) << server.Output();
  EXPECT_EQ(TabCtrl_GetItemCount(App().hwndTab), 3);
  EXPECT_EQ(pobierz_hwndtxt(App().hwndTab, u"#locked"), lockedView);
  // The keeper saw the client leave with the dead link and come back.
  EXPECT_TRUE(keeper.WaitFor(" JOIN ", 5000));
  EXPECT_TRUE(keeper.WaitFor(" JOIN ", 5000));
}

}  // namespace
