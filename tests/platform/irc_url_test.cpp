/*
 * Runs an address parser, a scheme check and the command line over tables of addresses. The good
 * table compares the four fields ParseIrcUrl fills in, the bad one its message, and a third group
 * sends addresses through ParseOptions, which adds rules of its own, such as refusing TLS. Each
 * row starts with a fresh result and a fresh error string, so nothing carries over from the row
 * before.
 */
#include "platform/irc_url.h"

#include <gtest/gtest.h>

#include "main/options.h"

namespace platform {
namespace {

struct GoodUrl {
  const char* text;
  const char* host;
  int port;
  // Expected after decoding: a name without a prefix gains '#', so zorby becomes #zorby, while
  // %26local keeps its decoded '&'. Empty when the address names no channel.
  const char* channel;
  bool tls;
};

// Without a port the scheme decides, 6667 for irc and 6697 for ircs. A '+' before the port asks
// for TLS even under irc. What follows a comma or a '?' after the channel is dropped.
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
};

TEST(IrcUrl, GoodAddressesGiveHostPortChannelAndTls) {
  for (const GoodUrl& c : kGoodUrls) {
    IrcUrl url;
    std::string error;
    // Fatal, since the comparisons below mean nothing if url was not filled in. A failure also
    // ends the loop, so later rows are not run.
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

// Ports are tested just outside the range: 0 and 65536 fail here, while 1 and 65535 pass in the
// table above.
const BadUrl kBadUrls[] = {
    {"irc://", "no server name"},
    {"irc://:6667/#a", "no server name"},
    {"irc://host:/#a", "port"},
    {"irc://host:0", "port"},
    {"irc://host:65536", "port"},
    {"irc://host:66x", "port"},
    {"irc://host:+", "port"},
    {"irc://nick@host", "user name"},
    {"irc://[::1]:6667", "IPv6"},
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

TEST(IrcUrl, OnlyTheTwoSchemesCount) {
  EXPECT_TRUE(IsIrcUrl("irc://x"));
  EXPECT_TRUE(IsIrcUrl("IRCS://x"));
  EXPECT_FALSE(IsIrcUrl("irc:x"));
  EXPECT_FALSE(IsIrcUrl("ircx://x"));
  EXPECT_FALSE(IsIrcUrl("run.txt"));
}

// The command line passes a good address on to the program and stops at a
// bad one, at a TLS one (no TLS yet) and at a second one.
TEST(IrcUrl, CommandLineChecksTheAddress) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* reason;
  };
  const Case cases[] = {
      {{"--headless", "irc://host/#a"}, true, ""},
      {{"irc://host:99999"}, false, "port"},
      {{"ircs://host/#a"}, false, "TLS"},
      {{"irc://host:+6697/#a"}, false, "TLS"},
      {{"irc://a/#x", "irc://b/#y"}, false, "one irc:// address at a time"},
  };
  for (const Case& c : cases) {
    Options options;
    std::string error;
    EXPECT_EQ(ParseOptions(c.args, {}, options, error), c.ok) << c.args.back();
    if (c.ok) {
      // Only the address is left: the --headless before it was taken as an option and not passed
      // on.
      EXPECT_EQ(options.programArgs, std::vector<std::string>{c.args.back()});
    } else {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace platform
