// Hostile bytes from a scripted server, one after another on one connection:
// each is shown as received, nothing shown before is lost, the client stays
// connected and keeps taking input.
#include <string>
#include <vector>

#include "e2e/faults_fixture.h"
#include "protocol/framing.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

struct BadInput {
  const char* what;
  std::vector<std::string> pieces;    // sent one by one, with window ticks between
  std::vector<std::u16string> shown;  // the status lines it gives
};

std::vector<BadInput> Cases() {
  const std::string longText(10000, 'L');
  return {
      {"a line of 10,000 bytes",
       {":s 001 me :" + longText + "\r\n"},
       {std::u16string(kMaxLineChars - 11, u'L')}},
      {"the line after it", {":s 001 me :after the long one\r\n"}, {u"after the long one"}},
      {"10,000 bytes with no LF at all, then one",
       {":s 001 me :" + longText, longText, "\r\n:s 001 me :framing again\r\n"},
       // The over-long head is shown once, cut to the line's room; its rest is dropped.
       {std::u16string(kMaxLineChars - 11, u'L'), u"framing again"}},
      {"no LF for a long time", {":s 001 me :slow", " and steady\r\n"}, {u"slow and steady"}},
      {"NUL bytes", {std::string(":s 001 me :nul\0here\0\r\n", 22)}, {u"nul\uFFFDhere\uFFFD"}},
      {"CR without LF", {":s 001 me :cr\ronly\rtwice\r\n"}, {u"cr\ronly\rtwice"}},
      {"bytes that are not UTF-8",
       {":s 001 me :bad \xff\xfe\x80 bytes\r\n"},
       {u"bad \u00ff\u00fe\u20ac bytes"}},
      {"UTF-8 cut between two receives",
       {":s 001 me :caf\xc3", "\xa9 \xe2\x82", "\xac\r\n"},
       {u"caf\u00e9 \u20ac"}},
      // Each is a line of its own, shown empty.
      {"a lone LF and an empty CR LF", {"\n\r\n:s 001 me :after empties\r\n"}, {u"", u"", u"after empties"}},
  };
}

TEST_F(FaultsTest, HostileBytesAreShownAsReceivedAndNothingShownIsLost) {
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 3000));
  server.ReadLines(3, 3000);
  for (const BadInput& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::vector<std::u16string> before = StatusTexts();
    for (const std::string& piece : c.pieces) {
      ASSERT_TRUE(server.Send(piece));
      RunFor(3000);  // three receive ticks with the piece alone
    }
    ASSERT_TRUE(RunUntil([&] { return StatusTexts().size() >= before.size() + c.shown.size(); }));
    RunFor(2000);
    const auto now = StatusTexts();
    EXPECT_TRUE(KeptAsPrefix(before));
    EXPECT_EQ(std::vector<std::u16string>(
                  now.begin() + static_cast<std::ptrdiff_t>(std::min(before.size(), now.size())), now.end()),
              c.shown);
    EXPECT_EQ(App().connected, 1);
    EXPECT_NE(App().socket, -1);
  }
  // Still taking input.
  TypeIntoInput(u"ok");
  EXPECT_EQ(EditText(), u"ok");
}

}  // namespace
