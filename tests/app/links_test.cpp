// Finding links in plain text: addresses with their punctuation and
// brackets, schemes that are no links, channels, control characters, text
// around them in other scripts, and a very long address.
#include "base/links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/irc_format.h"
#include "platform/textconv.h"

namespace {

// A span reduced to its text and kind, so the table needs no offsets. The defaulted equality
// compares both, so the right text reported as the wrong kind still fails.
struct Found {
  std::u16string text;
  LinkKind kind;
  bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Found.
// Without it a failed comparison would not show the UTF-16 text readably.
void PrintTo(const Found& f, std::ostream* os) {
  *os << (f.kind == LinkKind::Url ? "url " : "channel ") << platform::ToUtf8(f.text);
}

// Keeps the order FindLinks returned, so comparing the vectors checks the order and number of
// links as well as their text. Each text is copied out of the view, so the result does not depend
// on how long the line lives.
std::vector<Found> Texts(std::u16string_view line) {
  std::vector<Found> out;
  for (const LinkSpan& l : FindLinks(line))
    out.push_back({std::u16string(line.substr(l.start, l.length)), l.kind});
  return out;
}

Found Url(std::u16string t) {
  return {std::move(t), LinkKind::Url};
}
Found Chan(std::u16string t) {
  return {std::move(t), LinkKind::Channel};
}

// One row of the table: the line to search and the complete list of links expected from it, in
// order. An empty list means that nothing in the line may be found.
struct Case {
  const char* name;
  std::u16string line;
  std::vector<Found> links;
};

class FindLinksTest : public ::testing::TestWithParam<Case> {};

TEST_P(FindLinksTest, FindsWhatTheLineHolds) {
  EXPECT_EQ(Texts(GetParam().line), GetParam().links) << GetParam().name;
}

const Case kCases[] = {
    {"plain http", u"see http://example.org/a", {Url(u"http://example.org/a")}},
    {"https at start", u"https://x.org", {Url(u"https://x.org")}},
    {"ircs", u"ircs://irc.example.net:6697/#zorby", {Url(u"ircs://irc.example.net:6697/#zorby")}},
    {"www", u"go to www.example.com now", {Url(u"www.example.com")}},
    {"upper case scheme", u"HTTP://X.ORG/", {Url(u"HTTP://X.ORG/")}},
    {"two links", u"http://a.b and https://c.d", {Url(u"http://a.b"), Url(u"https://c.d")}},
    {"full stop after", u"read http://x.org/page.", {Url(u"http://x.org/page")}},
    {"comma after", u"http://x.org, then", {Url(u"http://x.org")}},
    {"several after", u"really? http://x.org/!?!", {Url(u"http://x.org/")}},
    {"colon and semicolon", u"http://x.org/a;: b", {Url(u"http://x.org/a")}},
    {"dot inside stays", u"http://x.org/a.b.c", {Url(u"http://x.org/a.b.c")}},
    {"quoted", u"\"http://x.org/q\"", {Url(u"http://x.org/q")}},
    {"single quoted", u"'www.x.org'", {Url(u"www.x.org")}},
    {"typographic quotes", u"\u201Chttp://x.org\u201D", {Url(u"http://x.org")}},
    {"in parentheses", u"(see http://x.org/a)", {Url(u"http://x.org/a")}},
    {"balanced parenthesis stays",
     u"http://en.wikipedia.org/wiki/Foo_(bar)",
     {Url(u"http://en.wikipedia.org/wiki/Foo_(bar)")}},
    {"balanced then closing", u"(http://w.org/Foo_(bar))", {Url(u"http://w.org/Foo_(bar)")}},
    {"balanced then full stop", u"http://w.org/Foo_(bar).", {Url(u"http://w.org/Foo_(bar)")}},
    {"square brackets", u"[http://x.org/a]", {Url(u"http://x.org/a")}},
    {"scheme alone", u"http:// nothing", {}},
    {"scheme and punctuation", u"http://...", {}},
    {"www alone", u"www. is not", {}},
    {"javascript", u"javascript:alert(1)", {}},
    {"file", u"file:///etc/passwd", {}},
    {"ftp", u"ftp://x.org", {}},
    {"data", u"data:text/html,hi", {}},
    {"scheme inside a word", u"xhttp://x.org", {}},
    {"www inside a word", u"awww.x.org", {}},
    {"angle brackets end", u"<http://x.org/a>", {Url(u"http://x.org/a")}},
    {"tab ends", u"http://x.org/a\tb", {Url(u"http://x.org/a")}},
    {"newline ends", u"http://x.org/a\nb", {Url(u"http://x.org/a")}},
    {"delete ends",
     u"http://x.org/a\x7F"
     u"b",
     {Url(u"http://x.org/a")}},
    {"c1 control ends", u"http://x.org/a\u0085b", {Url(u"http://x.org/a")}},
    {"bidi override ends", u"http://x.org/\u202Egpj.exe", {Url(u"http://x.org/")}},
    {"no-break space ends", u"http://x.org/a\u00A0b", {Url(u"http://x.org/a")}},
    {"letters beyond Latin stay",
     u"http://\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444/",
     {Url(u"http://\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444/")}},
    {"Arabic around",
     u"\u0645\u0631\u062D\u0628\u0627 https://x.org/a \u0634\u0643\u0631\u0627",
     {Url(u"https://x.org/a")}},
    {"Hebrew and numbers around",
     u"\u05E9\u05DC\u05D5\u05DD 123 www.x.org 456 \u05EA\u05D5\u05D3\u05D4",
     {Url(u"www.x.org")}},
    {"channel", u"join #zorby now", {Chan(u"#zorby")}},
    {"channel at start", u"#zorby rocks", {Chan(u"#zorby")}},
    {"channel then full stop", u"come to #zorby.", {Chan(u"#zorby")}},
    {"channel with comma", u"#a,#b", {Chan(u"#a")}},
    {"double hash channel", u"see ##c++", {Chan(u"##c++")}},
    {"hash inside a word", u"issue#12 and a#b", {}},
    {"hash alone", u"a # b", {}},
    {"channel with colon", u"#chan:x", {Chan(u"#chan")}},
    {"channel with control",
     u"#chan\x07"
     u"x",
     {Chan(u"#chan")}},
    {"fragment is no channel", u"http://x.org/#top", {Url(u"http://x.org/#top")}},
    {"channel and address", u"#zorby: http://x.org", {Chan(u"#zorby"), Url(u"http://x.org")}},
    {"empty", u"", {}},
};

// Each row runs as a test of its own, so one failing row does not keep the others from running.
// MayHoldUrl's test below loops over the same array, so a new row is checked there too.
INSTANTIATE_TEST_SUITE_P(Table, FindLinksTest, ::testing::ValuesIn(kCases));

// The codes come out before the finder looks: a colour code right before or
// inside an address is not part of it.
TEST(FindLinksFormatting, FindsOnThePlainTextOfAColouredLine) {
  const FormattedText parsed = ParseIrcFormatting(
      u"\x03"
      u"04http://x.org/\x02"
      u"bold\x02\x0F, \x1Fwww.y.org\x1F.");
  EXPECT_EQ(parsed.text, u"http://x.org/bold, www.y.org.");
  // The parentheses around the vector keep the macro from taking the comma between its elements as
  // one between arguments.
  EXPECT_EQ(Texts(parsed.text), (std::vector<Found>{Url(u"http://x.org/bold"), Url(u"www.y.org")}));
}

TEST(FindLinksFormatting, ACodeLeftInTheTextEndsTheAddress) {
  // The literal is split so that \x03 stays a character of its own: written together, \x0304b
  // would be the single code unit 0x304B and the test would hold no control character.
  EXPECT_EQ(Texts(u"http://x.org/a\x03"
                  u"04b"),
            std::vector<Found>{Url(u"http://x.org/a")});
}

TEST(LinkTarget, WwwOpensOverHttpOthersAsShown) {
  const std::u16string line = u"a www.x.org/p b https://y.org/q #c";
  const std::vector<LinkSpan> links = FindLinks(line);
  // An assertion that stops the test, because the indexing below needs all three links. LinkTarget
  // gets the same line the spans were found in, as their start and length only mean something
  // there.
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(LinkTarget(line, links[0]), u"http://www.x.org/p");
  EXPECT_EQ(LinkTarget(line, links[1]), u"https://y.org/q");
  EXPECT_EQ(LinkTarget(line, links[2]), u"#c");
}

// Checks one direction only: a line with an address must give true, while a row without one may
// give either answer. A false here for a line that holds an address would be a missed link; a
// needless true is not counted as an error.
TEST(MayHoldUrl, SeesEveryPrefixTheFinderTakes) {
  for (const Case& c : kCases) {
    bool url = false;
    // One address among the row's links is enough; rows with channels alone leave this false and
    // are skipped.
    for (const Found& f : c.links) url |= f.kind == LinkKind::Url;
    if (url) {
      EXPECT_TRUE(MayHoldUrl(c.line)) << c.name;
    }
  }
  EXPECT_FALSE(MayHoldUrl(u"nothing to see here #chan"));
}

// The finder's time on long and hostile lines is in bench/links_bench.cpp.
TEST(FindLinksLength, ALongAddressIsFoundWhole) {
  std::u16string address = u"http://x.org/";
  // The start of the address is 13 characters long, so 9987 letters bring it to exactly 10000.
  address.append(10000 - address.size(), u'a');
  const std::u16string line = u"(" + address + u"). and more";
  const std::vector<LinkSpan> links = FindLinks(line);
  ASSERT_EQ(links.size(), 1u);
  // The opening parenthesis holds index 0, so the address starts at 1. The closing one has no
  // partner inside the address and is left out together with the full stop, which keeps the length
  // at 10000.
  EXPECT_EQ(links[0].start, 1u);
  EXPECT_EQ(links[0].length, 10000u);
}

}  // namespace
