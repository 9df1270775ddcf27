// The negotiation at login: CAP LS 302 (its lines read until the last one),
// one CAP REQ for what is wanted and offered, the ACK or NAK, SASL PLAIN when
// asked for, then CAP END. When SASL is asked for, the nick and user lines
// wait for the whole LS reply, with PASS before them unless SASL is offered.
// Every step waits at most kCapLimitMs for the server; registration never
// hangs on it.
#include "protocol/capabilities.h"

#include <algorithm>

#include "base/capability_state.h"
#include "platform/textcase.h"
#include "platform/textconv.h"
#include "protocol/dispatcher.h"
#include "protocol/tags.h"

using namespace platform;

namespace {

constexpr long RPL_WELCOME = 1;
constexpr long ERR_INVALIDCAPCMD = 410;
constexpr long ERR_UNKNOWNCOMMAND = 421;
constexpr long ERR_NOTREGISTERED = 451;
constexpr long ERR_NICKLOCKED = 902;
constexpr long RPL_SASLSUCCESS = 903;
constexpr long ERR_SASLFAIL = 904;
constexpr long ERR_SASLTOOLONG = 905;
constexpr long ERR_SASLABORTED = 906;
constexpr long ERR_SASLALREADY = 907;
constexpr long RPL_SASLMECHS = 908;

constexpr std::u16string_view kSasl = u"sasl";
constexpr std::size_t kSaslPieceChars = 400;

bool Negotiating() {
  const CapPhase phase = Caps().phase;
  return phase == CapPhase::Listing || phase == CapPhase::Requesting || phase == CapPhase::Authenticating;
}

template <typename F>
void ForEachWord(std::u16string_view list, F f) {
  while (!list.empty()) {
    const std::size_t blank = list.find(u' ');
    const std::u16string_view word = list.substr(0, blank);
    if (!word.empty()) f(word);
    if (blank == std::u16string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
}

bool Wanted(std::u16string_view name) {
  if (name == kSasl) return Caps().saslWanted;
  return std::find(std::begin(kWantedCaps), std::end(kWantedCaps), name) != std::end(kWantedCaps);
}

// A "sasl=..." value names the mechanisms; without one PLAIN is tried.
bool OffersPlain() {
  const std::u16string& mechanisms = Caps().saslMechanisms;
  if (mechanisms.empty()) return true;
  bool found = false;
  std::u16string_view rest = mechanisms;
  while (!found) {
    const std::size_t comma = rest.find(u',');
    found = CompareNoCase(rest.substr(0, comma), u"PLAIN") == 0;
    if (comma == std::u16string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return found;
}

void Request() {
  CapNegotiation& caps = Caps();
  caps.requested.clear();
  std::u16string names;
  auto add = [&](std::u16string_view name) {
    if (!caps.offered.count(name)) return;
    caps.requested.emplace(name);
    if (!names.empty()) names += u' ';
    names += name;
  };
  for (std::u16string_view name : kWantedCaps) add(name);
  if (caps.saslWanted && OffersPlain()) add(kSasl);
  if (names.empty()) {
    EndCapNegotiation(true);
    return;
  }
  caps.phase = CapPhase::Requesting;
  SendCapLine(u"CAP REQ :" + names);
  ArmCapLimit();
}

// The whole list is in: SASL takes the password when the server offers it
// PLAIN, else the held PASS goes before the nick and user lines.
void ReleaseRegistration() {
  if (!RegistrationHeld()) return;
  CapNegotiation& caps = Caps();
  const bool bySasl = caps.saslWanted && caps.offered.count(kSasl) && OffersPlain();
  SendHeldRegistration(!bySasl);
  if (!bySasl) {
    caps.saslWanted = false;
    ForgetSaslSecret();
  }
}

// "CAP <target> LS [*] :<caps>": a "*" before the list says more lines follow.
struct CapList {
  std::u16string_view list;
  bool more = false;
};
CapList ListOf(const LineParts& parts) {
  const auto& p = parts.params;
  // No capability is named "*": a lone one is a continuation without its list.
  if (p.size() >= 3 && p[2] == u"*") return {p.size() >= 4 ? p[3] : std::u16string_view(), true};
  if (p.size() >= 3) return {p[2], false};
  return {};
}

void OnLs(const CapList& ls) {
  CapNegotiation& caps = Caps();
  // An answer after the limit passed unanswered: the server does know CAP.
  if (caps.phase == CapPhase::Done && !caps.answered) caps.phase = CapPhase::Listing;
  if (caps.phase != CapPhase::Listing) return;
  caps.answered = true;
  ForEachWord(ls.list, [&](std::u16string_view word) {
    const std::size_t equals = word.find(u'=');
    const std::u16string_view name = word.substr(0, equals);
    // Only what could be asked for is kept: a long list costs nothing.
    if (!Wanted(name)) return;
    caps.offered.emplace(name);
    if (name == kSasl && equals != std::u16string_view::npos) caps.saslMechanisms = word.substr(equals + 1);
  });
  if (ls.more) {
    ArmCapLimit();
    return;
  }
  ReleaseRegistration();
  Request();
}

void OnAck(const CapList& ack) {
  CapNegotiation& caps = Caps();
  if (caps.phase != CapPhase::Requesting) return;
  ForEachWord(ack.list, [&](std::u16string_view word) {
    if (word[0] == u'-') {
      caps.enabled.erase(std::u16string(word.substr(1)));
    } else if (caps.requested.count(word)) {
      caps.enabled.emplace(word);
    }
  });
  if (ack.more) return;
  if (caps.saslWanted && CapEnabled(kSasl)) {
    caps.phase = CapPhase::Authenticating;
    SendCapLine(u"AUTHENTICATE PLAIN");
    ArmCapLimit();
    return;
  }
  EndCapNegotiation(true);
}

void OnNak() {
  if (Caps().phase == CapPhase::Requesting) EndCapNegotiation(true);
}

// cap-notify, which CAP LS 302 brings: a capability withdrawn.
void OnDel(const CapList& del) {
  ForEachWord(del.list, [](std::u16string_view name) { Caps().enabled.erase(std::u16string(name)); });
}

void OnCap(const LineParts& parts) {
  if (parts.params.size() < 2) return;
  const std::u16string_view sub = parts.params[1];
  const CapList list = ListOf(parts);
  if (CompareNoCase(sub, u"LS") == 0) {
    OnLs(list);
  } else if (CompareNoCase(sub, u"ACK") == 0) {
    OnAck(list);
  } else if (CompareNoCase(sub, u"NAK") == 0) {
    OnNak();
  } else if (CompareNoCase(sub, u"DEL") == 0) {
    OnDel(list);
  }
}

void OnAuthenticate(const LineParts& parts) {
  CapNegotiation& caps = Caps();
  if (caps.phase != CapPhase::Authenticating) return;
  if (!parts.params.empty() && parts.params[0] == u"+") {
    for (const std::u16string& line : SaslPlainLines(caps.saslAccount, caps.saslPassword)) SendCapLine(line);
    ForgetSaslSecret();
  } else {
    // PLAIN asks for nothing else: give up, the server answers 906.
    SendCapLine(u"AUTHENTICATE *");
  }
  ArmCapLimit();
}

// The numerics that end a step; true for the refusal of CAP itself, which
// the user never asked for and is not shown.
bool OnNumeric(long n, const LineParts& parts) {
  CapNegotiation& caps = Caps();
  const std::u16string_view about = parts.params.size() >= 2 ? parts.params[1] : std::u16string_view();
  switch (n) {
    case RPL_WELCOME:
      // Registered without a word about CAP: nothing left to negotiate.
      if (Negotiating()) EndCapNegotiation(caps.answered);
      return false;
    case ERR_UNKNOWNCOMMAND:
    case ERR_NOTREGISTERED:
    case ERR_INVALIDCAPCMD:
      if (CompareNoCase(about, u"CAP") == 0) {
        if (Negotiating()) EndCapNegotiation(n == ERR_INVALIDCAPCMD);
        return true;
      }
      if (CompareNoCase(about, u"AUTHENTICATE") == 0 && caps.phase == CapPhase::Authenticating)
        EndCapNegotiation(true);
      return false;
    case ERR_NICKLOCKED:
    case RPL_SASLSUCCESS:
    case ERR_SASLFAIL:
    case ERR_SASLTOOLONG:
    case ERR_SASLABORTED:
    case ERR_SASLALREADY:
    case RPL_SASLMECHS:
      // Shown as any numeric; registration goes on, signed in or not.
      if (caps.phase == CapPhase::Authenticating) EndCapNegotiation(true);
      return false;
    default:
      return false;
  }
}

}  // namespace

LineParts SplitLine(std::u16string_view line) {
  LineParts parts;
  auto word = [&line]() {
    while (!line.empty() && line[0] == u' ') line.remove_prefix(1);
    const std::size_t blank = line.find(u' ');
    const std::u16string_view w = line.substr(0, blank);
    line.remove_prefix(blank == std::u16string_view::npos ? line.size() : blank);
    return w;
  };
  if (!line.empty() && line[0] == u':') {
    line.remove_prefix(1);
    parts.prefix = word();
  }
  parts.command = word();
  while (true) {
    while (!line.empty() && line[0] == u' ') line.remove_prefix(1);
    if (line.empty()) break;
    if (line[0] == u':') {
      parts.params.push_back(line.substr(1));
      break;
    }
    parts.params.push_back(word());
  }
  return parts;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
  }
  const std::size_t left = bytes.size() - i;
  if (left == 1) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
  } else if (left == 2) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1])
                                                                        << 8;
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
  }
  return out;
}

std::vector<std::u16string> SaslPlainLines(std::u16string_view account, std::u16string_view password) {
  std::string plain = ToUtf8(account);
  plain += '\0';
  plain += ToUtf8(account);
  plain += '\0';
  plain += ToUtf8(password);
  std::string encoded = Base64(plain);
  std::fill(plain.begin(), plain.end(), '\0');
  std::vector<std::u16string> lines;
  for (std::size_t at = 0; at < encoded.size(); at += kSaslPieceChars) {
    lines.push_back(u"AUTHENTICATE " + FromUtf8(std::string_view(encoded).substr(at, kSaslPieceChars)));
  }
  if (encoded.size() % kSaslPieceChars == 0) lines.push_back(u"AUTHENTICATE +");
  std::fill(encoded.begin(), encoded.end(), '\0');
  return lines;
}

namespace {

// The command word alone: most messages need nothing more here.
std::u16string_view CommandOf(std::u16string_view line) {
  if (!line.empty() && line[0] == u':') {
    const std::size_t blank = line.find(u' ');
    line.remove_prefix(blank == std::u16string_view::npos ? line.size() : blank);
  }
  while (!line.empty() && line[0] == u' ') line.remove_prefix(1);
  return line.substr(0, line.find(u' '));
}

bool EndsAStep(long n) {
  return n == RPL_WELCOME || n == ERR_INVALIDCAPCMD || n == ERR_UNKNOWNCOMMAND || n == ERR_NOTREGISTERED ||
         (n >= ERR_NICKLOCKED && n <= RPL_SASLMECHS);
}

}  // namespace

bool TakeNegotiationMessage(const InboundContext& /*c*/) {
  const std::u16string_view command = CommandOf(CurrentLine());
  if (CompareNoCase(command, u"CAP") == 0) {
    OnCap(SplitLine(CurrentLine()));
    return true;
  }
  if (CompareNoCase(command, u"AUTHENTICATE") == 0) {
    OnAuthenticate(SplitLine(CurrentLine()));
    return true;
  }
  if (CompareNoCase(command, u"ERROR") == 0) {
    if (Negotiating()) {
      // The link is ending: held registration lines, and their PASS, go nowhere.
      Caps().heldRegistration.clear();
      ForgetSaslSecret();
      EndCapNegotiation(Caps().answered);
    }
    return false;
  }
  const long n = ReadDecimal(command);
  return EndsAStep(n) && OnNumeric(n, SplitLine(CurrentLine()));
}
