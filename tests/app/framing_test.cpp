// Cutting the received text into lines: line ends, the kept tail, over-long
// lines and a framing entered again from inside a handler.
#include "protocol/framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reset_state.h"
#include "protocol/dispatcher.h"

namespace {

struct Seen {
  std::u16string line;  // the tokens joined again with blanks
  int count;
  Route route;
};

std::vector<Seen>& Dispatched() {
  static std::vector<Seen> seen;
  return seen;
}

int Capture(const InboundContext& ctx) {
  std::u16string joined;
  for (int i = 0; i < ctx.count; ++i) joined += (i ? u"|" : u"") + std::u16string(pobierz_token(i));
  Dispatched().push_back({joined, ctx.count, ChooseRoute(ctx.count)});
  return 1;
}

class FramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dispatched().clear();
    ResetApplicationState();
    for (int r = 0; r < static_cast<int>(Route::Count); ++r)
      SetInboundHandlerForTest(static_cast<Route>(r), Capture);
  }
  void TearDown() override { ResetApplicationState(); }
  int Feed(const std::u16string& text) {
    buffer += text;
    return przetwarzaj(nullptr, nullptr, nullptr, -1, buffer);
  }
  std::vector<std::u16string> Lines() const {
    std::vector<std::u16string> out;
    for (const Seen& s : Dispatched()) out.push_back(s.line);
    return out;
  }
  std::u16string buffer;
};

TEST_F(FramingTest, CompleteLinesAreDispatchedAndTheTailWaits) {
  EXPECT_EQ(Feed(u"abc\r\ndef"), 0);
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"abc"});
  EXPECT_EQ(buffer, u"def");
  EXPECT_EQ(Feed(u" ghi\r\n"), 1);
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"abc", u"def|ghi"}));
  EXPECT_TRUE(buffer.empty());
}

TEST_F(FramingTest, LineEnds) {
  struct Case {
    std::u16string input;
    std::vector<std::u16string> lines;
    std::u16string tail;
  } cases[] = {
      {u"x\r\r\n", {u"x\r"}, u""},                   // only the CR just before the LF goes
      {u"abc   \r\n", {u"abc"}, u""},                // trailing blanks
      {u"a\rb c\n", {u"a\rb|c"}, u""},               // a CR without LF stays in the line
      {u"\n\r\n", {u"", u""}, u""},                  // empty lines reach the dispatcher too
      {u"one\ntwo\nthr", {u"one", u"two"}, u"thr"},  // LF alone ends a line
      {u"tail\r", {}, u"tail\r"},                    // a CR waits for its LF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input.begin(), c.input.end()));
    Dispatched().clear();
    buffer.clear();
    Feed(c.input);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(buffer, c.tail);
  }
}

TEST_F(FramingTest, EmptyLinesHaveNoTokens) {
  Feed(u"\r\n   \r\n");
  ASSERT_EQ(Dispatched().size(), 2u);
  EXPECT_EQ(Dispatched()[0].count, 0);
  EXPECT_EQ(Dispatched()[1].count, 0);
  EXPECT_EQ(Dispatched()[1].route, Route::Fallback);
}

TEST_F(FramingTest, ALineAsLongAsTheBufferIsProcessedWhole) {
  const std::u16string line = u":srv NOTICE me :" + std::u16string(kMaxLineChars - 16, u'x');
  ASSERT_EQ(line.size(), kMaxLineChars);
  // Its CR arrives as the buffer's last character, the LF after it.
  Feed(line + u"\r");
  Feed(u"\nPING :next\r\n");
  ASSERT_EQ(Dispatched().size(), 2u);
  EXPECT_EQ(Dispatched()[0].line, u"srv|NOTICE|me|" + std::u16string(kMaxLineChars - 16, u'x'));
  EXPECT_EQ(Dispatched()[1].line, u"PING|next");
}

TEST_F(FramingTest, AnOverLongLineInPiecesIsCutOnceAndTheRestDropped) {
  // 10,000 characters arriving 1024 at a time, then an ordinary line.
  const std::u16string text = u":a!b@c PRIVMSG #c :" + std::u16string(10000, u'y') + u" :evil!x@y JOIN #c";
  const std::u16string stream = text + u"\r\n:srv 001 me :Welcome\r\n";
  for (std::size_t at = 0; at < stream.size(); at += 1024) {
    Feed(stream.substr(at, 1024));
    EXPECT_LE(buffer.size(), kMaxLineChars);
  }
  ASSERT_EQ(Dispatched().size(), 2u);
  EXPECT_EQ(Dispatched()[0].route, Route::Privmsg);
  EXPECT_EQ(Dispatched()[0].line, u"a!b@c|PRIVMSG|#c|" + std::u16string(kMaxLineChars - 19, u'y'));
  // The tail of the long line never posed as a JOIN; the next line is whole.
  EXPECT_EQ(Dispatched()[1].line, u"srv|001|me|Welcome");
  EXPECT_TRUE(buffer.empty());
}

TEST_F(FramingTest, ACompleteOverLongLineIsCutToo) {
  Feed(std::u16string(3000, u'z') + u"\nnext\n");
  ASSERT_EQ(Dispatched().size(), 2u);
  EXPECT_EQ(Dispatched()[0].line, std::u16string(kMaxLineChars, u'z'));
  EXPECT_EQ(Dispatched()[1].line, u"next");
}

TEST_F(FramingTest, ANewConnectionStopsSkipping) {
  Feed(std::u16string(kMaxLineChars + 5, u'q'));
  ASSERT_EQ(Dispatched().size(), 1u);
  ResetFraming();
  Feed(u"fresh\n");
  ASSERT_EQ(Dispatched().size(), 2u);
  EXPECT_EQ(Dispatched()[1].line, u"fresh");
}

// A handler that runs the framing again, as a modal dialog's loop would.
std::u16string* g_reentryBuffer = nullptr;
int Reenter(const InboundContext& ctx) {
  Capture(ctx);
  *g_reentryBuffer += u"late\n";
  EXPECT_EQ(przetwarzaj(nullptr, nullptr, nullptr, -1, *g_reentryBuffer), 0);
  return 1;
}

TEST_F(FramingTest, TheFramingIsNeverEnteredTwice) {
  g_reentryBuffer = &buffer;
  SetInboundHandlerForTest(Route::Numeric, Reenter);
  Feed(u":s 001 me :hi\n:s 002 me :there\n");
  SetInboundHandlerForTest(Route::Numeric, Capture);
  // Every line once, in order: what arrived meanwhile is taken by the same pass.
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"s|001|me|hi", u"s|002|me|there", u"late", u"late"}));
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
