// Earlier lines through a real ngircd: what a peer said in a channel is in
// the client's chat log; after the client has left the server and its tabs
// are gone, joining the channel again shows those lines first, from the log
// on disk, and they are not logged a second time.
#include <algorithm>
#include <filesystem>
#include <string>

#include "display/log_names.h"
#include "display/pipeline.h"
#include "ngircd_client_fixture.h"

using namespace platform;

namespace {

class EarlierLinesNgircdTest : public e2e::NgircdClientTest {
 protected:
  void BeforeConnect() override {
    logDir = home.path() + "/logs/";
    std::filesystem::create_directories(logDir);
    SetText(kSettingsKey, u"logpath", FromUtf8(logDir));
    SetSetting(u"logchan", 1);
    SetSetting(u"backlog", 50);
  }
  std::string TodaysLog(std::u16string_view name) {
    return FileText(logDir + ToUtf8(LogFileName(name, pobierz_date())));
  }
  std::string logDir;
  scripted::Peer bob;
};

TEST_F(EarlierLinesNgircdTest, AChannelJoinedAgainShowsWhatWasSaidBefore) {
  ClientJoins(u"#past");
  Join(bob, "bob", "#past");
  bob.Send("PRIVMSG #past :first words\r\nPRIVMSG #past :\x02last\x02 words\r\n");
  // The view keeps the codes; the log has plain text.
  ASSERT_TRUE(PumpUntil([&] { return Has(u"#past", u"<bob> \x02last\x02 words"); })) << Dump(u"#past");

  // The client goes; nothing of the conversation stays but its log.
  Send(u"QUIT :later");
  PumpFor(300);
  closesocket(App().socket);
  App().socket = -1;
  App().registeredNick.clear();
  usun_zakladki(tab);
  ASSERT_EQ(znajdz_zakladke(tab, u"#past"), -1);
  const std::string logged = TodaysLog(u"#past");
  ASSERT_NE(logged.find("<bob> last words\r\n"), std::string::npos) << logged;

  ConnectClient();
  ClientJoins(u"#past");
  const auto texts = TextsOf(u"#past");
  const auto heading = std::find(texts.begin(), texts.end(), u"*** Earlier lines from " + pobierz_date());
  ASSERT_EQ(heading, texts.begin()) << Dump(u"#past");
  const auto first = std::find(texts.begin(), texts.end(), u"<bob> first words");
  const auto last = std::find(texts.begin(), texts.end(), u"<bob> last words");
  ASSERT_NE(first, texts.end());
  ASSERT_NE(last, texts.end());
  EXPECT_LT(first, last);
  // This session's own lines come after them.
  EXPECT_NE(std::find(last + 1, texts.end(), u"*** Now talking in #past"), texts.end()) << Dump(u"#past");
  for (const ViewLine& l : ViewLinesOf(u"#past")) {
    if (l.text == u"<bob> last words") {
      EXPECT_EQ(l.colour, Slot(COL_INFO));
    }
  }
  // The log got this session's lines and not the earlier ones again.
  const std::string after = TodaysLog(u"#past");
  ASSERT_EQ(after.substr(0, logged.size()), logged);
  EXPECT_EQ(after.find("<bob> first words", logged.size()), std::string::npos) << after;
}

}  // namespace
