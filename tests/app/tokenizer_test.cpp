/*
 * Checks how a received line is cut into tokens and how those tokens pick a route. tworz_odpowiedz
 * stores the tokens where pobierz_token and ChooseRoute find them, and hands back only their
 * count, so a line has to be cut before anything is read or routed. The table tests release each
 * line's tokens with usun_odpowiedz before cutting the next. The prefix, address, trimming and
 * number helpers are tested on plain strings and need no such order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/dispatcher.h"
#include "protocol/framing.h"

namespace {

struct TokenCase {
  std::u16string line;
  std::vector<std::u16string> tokens;
};

// Copies the stored tokens into strings of its own, so the result stays valid after
// usun_odpowiedz. The count must be the one tworz_odpowiedz returned for the current line.
std::vector<std::u16string> Tokens(int count) {
  std::vector<std::u16string> out;
  for (int i = 0; i < count; ++i) out.emplace_back(pobierz_token(i));
  return out;
}

TEST(Tokenizer, ShapesOfTheUsualMessages) {
  // A line is cut at no more than three blanks, so the fourth token takes the whole rest: ":a b c
  // d e f" ends in "d e f". A leading colon is dropped from a token but does not hold its words
  // together: ":a b :c d" still gives "c" and "d". Two blanks in a row give an empty token.
  const std::vector<TokenCase> cases = {
      {u":srv 001 me :Welcome to the net", {u"srv", u"001", u"me", u"Welcome to the net"}},
      {u":nick!user@host JOIN :#chan", {u"nick!user@host", u"JOIN", u"#chan"}},
      {u"PING :srv.name", {u"PING", u"srv.name"}},
      {u":nick!user@host QUIT :Quit: gone home", {u"nick!user@host", u"QUIT", u"Quit:", u"gone home"}},
      {u":a b c d e f", {u"a", u"b", u"c", u"d e f"}},
      {u":a b :c d", {u"a", u"b", u"c", u"d"}},
      {u"a  b", {u"a", u"", u"b"}},
      {u":srv 005 me A B :are supported", {u"srv", u"005", u"me", u"A B :are supported"}},
      {u"word", {u"word"}},
      {u":", {u""}},
      {u"::x y", {u":x", u"y"}},  // at most one colon per token
      {u"a b c ::d e", {u"a", u"b", u"c", u":d e"}},
  };
  for (const auto& c : cases) {
    int count = tworz_odpowiedz(c.line);
    EXPECT_EQ(Tokens(count), c.tokens) << std::string(c.line.begin(), c.line.end());
    // The index just past the last token must read empty, not as something left from an earlier,
    // longer line.
    EXPECT_EQ(pobierz_token(count), u"");
    usun_odpowiedz(count);
  }
}

TEST(Tokenizer, EmptyLineHasNoTokensAndMissingTokensReadEmpty) {
  EXPECT_EQ(tworz_odpowiedz(u""), 0);
  EXPECT_EQ(pobierz_token(0), u"");
  EXPECT_EQ(tworz_odpowiedz(u"PING"), 1);
  // Missing, negative and far too large indexes all read as empty text, so a caller may ask for a
  // parameter the line lacks.
  EXPECT_EQ(pobierz_token(3), u"");
  EXPECT_EQ(pobierz_token(-1), u"");
  EXPECT_EQ(pobierz_token(99), u"");
}

TEST(Tokenizer, TrailingBlanksOnlyAreTrimmed) {
  // The tab stops the trimming: the two blanks after it go, the one before it stays.
  std::u16string line = u"abc \t  ";
  obetnij_spacje(line);
  EXPECT_EQ(line, u"abc \t");
}

TEST(Split, PrefixAndAddress) {
  std::u16string nick;
  // The nick comes back through the first argument and the rest is returned. Without a "!" the
  // whole prefix is the nick and the rest is empty.
  EXPECT_EQ(podziel_prefiks(nick, u"nick!user@host"), u"user@host");
  EXPECT_EQ(nick, u"nick");
  EXPECT_EQ(podziel_prefiks(nick, u"irc.server.net"), u"");
  EXPECT_EQ(nick, u"irc.server.net");
  std::u16string user;
  EXPECT_EQ(podziel_adres(user, u"me@example.org"), u"example.org");
  EXPECT_EQ(user, u"me");
  // `user` still holds "me" here, so the empty result shows it is overwritten even when nothing
  // stands before the "@".
  EXPECT_EQ(podziel_adres(user, u"@host"), u"host");
  EXPECT_EQ(user, u"");
}

struct RouteCase {
  std::u16string line;
  Route route;
};

TEST(Dispatcher, OrderOfTheTests) {
  // Commands match in either case, but tokens match whole: "Link:me" is not "Link:", so that line
  // falls through. A CTCP needs \x01 at the start of the text; one further in leaves an ordinary
  // message. The ACTION literal is split in two because "\x01AC" would be read as one longer hex
  // escape.
  const std::vector<RouteCase> cases = {
      {u":n!u@h JOIN :#c", Route::Join},
      {u":n!u@h join :#c", Route::Join},
      {u":n!u@h PART #c :bye", Route::Part},
      {u":n!u@h NICK :new", Route::Nick},
      {u"ERROR :Closing Link: me (bye)", Route::Disconnected},
      {u"error :closing link: me", Route::Disconnected},
      {u"ERROR :Closing Link:me", Route::Fallback},
      {u":n!u@h QUIT :Quit: gone", Route::Quit},
      {u":n!u@h TOPIC #c :new topic", Route::Topic},
      {u":n!u@h INVITE me :#c", Route::Invite},
      {u":n!u@h KICK #c me :out", Route::Kick},
      {u":n!u@h MODE #c +o me", Route::Mode},
      {u":n!u@h NOTICE me :\x01PING 123\x01", Route::NoticeCtcp},
      {u":n!u@h NOTICE me :hello", Route::Notice},
      {u":n!u@h PRIVMSG #c :\x01"
       u"ACTION waves\x01",
       Route::PrivmsgCtcp},
      {u":n!u@h PRIVMSG #c :hi \x01 later", Route::Privmsg},
      {u"PING :srv", Route::Ping},
      {u":srv 001 me :Welcome", Route::Numeric},
      {u":srv 005 me A B :are supported", Route::Numeric},
      {u":srv 000 me :zero", Route::Fallback},
      {u"NOTICE AUTH :*** Looking up your hostname", Route::Fallback},
      {u"JOIN #c", Route::Fallback},  // a command is recognised only after a prefix
      {u"", Route::Fallback},
      {u"x", Route::Fallback},
  };
  for (const auto& c : cases) {
    int count = tworz_odpowiedz(c.line);
    EXPECT_EQ(static_cast<int>(ChooseRoute(count)), static_cast<int>(c.route))
        << std::string(c.line.begin(), c.line.end());
    usun_odpowiedz(count);
  }
}

TEST(Dispatcher, DecimalLikeTheStandardConversion) {
  EXPECT_EQ(ReadDecimal(u"001"), 1);
  EXPECT_EQ(ReadDecimal(u"433x"), 433);
  EXPECT_EQ(ReadDecimal(u"PRIVMSG"), 0);
  EXPECT_EQ(ReadDecimal(u"-5"), -5);
  // Twenty nines overflow even a 64-bit long, so the value is held at the limit instead of
  // wrapping.
  EXPECT_EQ(ReadDecimal(u"99999999999999999999"), LONG_MAX);
}

}  // namespace
