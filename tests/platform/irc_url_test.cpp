#include "platform/irc_url.h"

#include <gtest/gtest.h>

#include "main/options.h"

namespace platform {
namespace {

// The channel is the decoded form with its prefix, or an empty string when the address names none.
struct GoodUrl {
  const char* text;
  const char* host;
  int port;
  const char* channel;
  bool tls;
};

// Without a port, irc gives 6667 and ircs 6697. A '+' before the port turns TLS on even under irc,
// but the number alone does not: host:+6697 is TLS, host:6697 is plain. Escapes count as the
// characters they stand for when the prefix is chosen, so %26local stays "&local" while a bare
// zorby becomes "#zorby". A key after ',' or '?' is dropped, and an IPv6 host keeps its brackets.
const GoodUrl kGoodUrls[] = {
    {"irc://irc.example.org", "irc.example.org", 6667, "", false},
    {"irc://irc.example.org/", "irc.example.org", 6667, "", false},
    {"irc://irc.example.org:6668/#zorby", "irc.example.org", 6668, "#zorby", false},
    {"irc://127.0.0.1:1/zorby", "127.0.0.1", 1, "#zorby", false},
    {"irc://host:65535/%23zorby", "host", 65535, "#zorby", false},
    {"irc://host/%26local", "host", 6667, "&local", false},
    {"irc://host/caf%C3%A9", "host", 6667, "#caf\xC3\xA9", false},
    {"irc://host/#chan,needkey", "host", 6667, "#chan", false},
    {"irc://host/#chan?key=x", "host", 6667, "#chan", false},
    {"IRC://Host.Example/##two", "Host.Example", 6667, "##two", false},
    {"irc://host:+6697/#secure", "host", 6697, "#secure", true},
    {"ircs://host/#secure", "host", 6697, "#secure", true},
    {"ircs://host:7000", "host", 7000, "", true},
    {"ircs://host:+7000/%26local", "host", 7000, "&local", true},
    {"IRCS://Host/secure", "Host", 6697, "#secure", true},
    {"irc://host:6697/#plain", "host", 6697, "#plain", false},
    {"ircs://host/", "host", 6697, "", true},
    {"irc://[::1]:6667/#chan", "[::1]", 6667, "#chan", false},
    {"ircs://[::1]/#chan", "[::1]", 6697, "#chan", true},
    {"irc://[::1]", "[::1]", 6667, "", false},
    {"irc://[2001:DB8::a]:+7000/%23chan", "[2001:DB8::a]", 7000, "#chan", true},
    {"irc://[::ffff:127.0.0.1]/", "[::ffff:127.0.0.1]", 6667, "", false},
};

TEST(IrcUrl, GoodAddressesGiveHostPortChannelAndTls) {
  for (const GoodUrl& c : kGoodUrls) {
    IrcUrl url;
    std::string error;
    // A refused address leaves no fields worth comparing, so this ends the test instead of going
    // on to the next row.
    ASSERT_TRUE(ParseIrcUrl(c.text, url, error)) << c.text << ": " << error;
    EXPECT_EQ(url.host, c.host) << c.text;
    EXPECT_EQ(url.port, c.port) << c.text;
    EXPECT_EQ(url.channel, c.channel) << c.text;
    EXPECT_EQ(url.tls, c.tls) << c.text;
  }
}

struct BadUrl {
  const char* text;
  const char* reason;  // a part of the message
};

// Ports 0 and 65536 sit just outside the accepted 1 to 65535. Channel rules apply to the decoded
// text: a literal comma may introduce a key, but %2C is refused as part of the name, and %23 alone
// is a prefix with no name after it.
const BadUrl kBadUrls[] = {
    {"irc://", "no server name"},
    {"irc://:6667/#a", "no server name"},
    {"irc://host:/#a", "port"},
    {"irc://host:0", "port"},
    {"irc://host:65536", "port"},
    {"irc://host:66x", "port"},
    {"irc://host:+", "port"},
    {"irc://host:++6697", "port"},
    {"irc://host:-6697", "port"},
    {"ircs://host:0", "port"},
    {"ircs://nick:pw@host", "user name"},
    {"ircs:///#a", "no server name"},
    {"irc://nick@host", "user name"},
    {"irc://[::1", "no closing ']'"},
    {"irc://[::1:6667/#a", "no closing ']'"},
    {"ircs://[::1]6697", "follow the IPv6 address's ']'"},
    {"irc://[::1]]:6667", "follow the IPv6 address's ']'"},
    {"irc://[::1]x/#a", "follow the IPv6 address's ']'"},
    {"irc://[::1]:", "port"},
    {"irc://[::1]:65536/#a", "port"},
    {"irc://[]", "'[]' is not an IPv6 address"},
    {"irc://[irc.example.org]:6667", "not an IPv6 address"},
    {"irc://[127.0.0.1]", "not an IPv6 address"},
    {"irc://[fe80::1%25eth0]", "not an IPv6 address"},
    {"irc://[::1::2]", "not an IPv6 address"},
    {"irc://host]:6667", "server name holds ']'"},
    {"irc://::1:6667", "no server name"},
    {"irc://ho st", "server name holds ' '"},
    {"irc://host/%2", "%-escape"},
    {"irc://host/%zz", "%-escape"},
    {"irc://host/a%20b", "blank"},
    {"irc://host/a%2Cb", "comma"},
    {"irc://host/a%07", "control"},
    {"irc://host/%23", "no name"},
    {"irc://host/someone,isnick", "nick"},
    {"http://host/", "not an irc://"},
};

TEST(IrcUrl, BadAddressesAreRefusedWithTheirReason) {
  for (const BadUrl& c : kBadUrls) {
    IrcUrl url;
    std::string error;
    EXPECT_FALSE(ParseIrcUrl(c.text, url, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    EXPECT_NE(error.find(c.text), std::string::npos) << "the message names the address: " << error;
  }
}

// The scheme matches in any case, but needs the "//" after its colon.
TEST(IrcUrl, OnlyTheTwoSchemesCount) {
  EXPECT_TRUE(IsIrcUrl("irc://x"));
  EXPECT_TRUE(IsIrcUrl("IRCS://x"));
  EXPECT_FALSE(IsIrcUrl("irc:x"));
  EXPECT_FALSE(IsIrcUrl("ircx://x"));
  EXPECT_FALSE(IsIrcUrl("run.txt"));
}

// The command line passes a good address on, TLS ones too, and stops at a
// bad one and at a second one.
TEST(IrcUrl, CommandLineChecksTheAddress) {
  // In accepted rows the reason is never read, so it stays empty.
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* reason;
  };
  // In the two-address rows each address is good by itself, so only their number can cause the
  // refusal.
  const Case cases[] = {
      {{"--headless", "irc://host/#a"}, true, ""},
      {{"ircs://host/#a"}, true, ""},
      {{"irc://host:+6697/#a"}, true, ""},
      {{"IRCS://host:7000"}, true, ""},
      {{"ircs://[::1]/#a"}, true, ""},
      {{"irc://[::1/#a"}, false, "no closing ']'"},
      {{"irc://host:99999"}, false, "port"},
      {{"ircs://host:+"}, false, "port"},
      {{"ircs://"}, false, "no server name"},
      {{"ircs://host/a%2"}, false, "%-escape"},
      {{"irc://a/#x", "irc://b/#y"}, false, "one irc:// address at a time"},
      {{"irc://a/#x", "ircs://b/#y"}, false, "one irc:// address at a time"},
  };
  for (const Case& c : cases) {
    Options options;
    std::string error;
    EXPECT_EQ(ParseOptions(c.args, {}, options, error), c.ok) << c.args.back() << ": " << error;
    if (c.ok) {
      EXPECT_EQ(options.programArgs, std::vector<std::string>{c.args.back()});
    } else {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

// The text a running client is handed reads back as the same address, with
// nothing in it that could end a line.
TEST(IrcUrl, FormattedAddressReadsBackTheSame) {
  for (const GoodUrl& c : kGoodUrls) {
    IrcUrl url;
    std::string error;
    ASSERT_TRUE(ParseIrcUrl(c.text, url, error)) << c.text << ": " << error;
    const std::string text = FormatIrcUrl(url);
    EXPECT_EQ(text.find_first_of(" \r\n"), std::string::npos) << text;
    IrcUrl again;
    ASSERT_TRUE(ParseIrcUrl(text, again, error)) << text << ": " << error;
    EXPECT_EQ(again.host, url.host) << text;
    EXPECT_EQ(again.port, url.port) << text;
    EXPECT_EQ(again.channel, url.channel) << text;
    EXPECT_EQ(again.tls, url.tls) << text;
  }
  // Filled in by hand to reach characters that have a meaning in an address. Left bare, the '?'
  // would cut the channel short on reading back, as "#chan?key=x" gives "#chan". The two bytes of
  // the accented letter are escaped one by one, and the port is written even though 6697 is the
  // ircs default.
  IrcUrl odd;
  odd.host = "h";
  odd.channel = "#a/b?c%d\xC3\xA9";
  odd.tls = true;
  odd.port = 6697;
  EXPECT_EQ(FormatIrcUrl(odd), "ircs://h:6697/%23a%2Fb%3Fc%25d%C3%A9");
}

}  // namespace
}  // namespace platform
