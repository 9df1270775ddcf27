// The login's capability negotiation and SASL PLAIN, driven by the server's
// CAP, AUTHENTICATE and SASL numerics; its record is Caps()
// (base/capability_state.h), which the login starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/dispatcher.h"

// The capabilities asked for where the server offers them, in this order;
// "sasl" only when SASL is wanted.
inline constexpr std::u16string_view kWantedCaps[] = {u"multi-prefix", u"server-time", u"away-notify"};

// Looks at the current message before it is routed: the negotiation's own
// messages (CAP, AUTHENTICATE, a refusal of CAP) are taken, true; anything
// else goes on to its route, after ending the negotiation where it tells
// (SASL's end, registration done without CAP, ERROR).
bool TakeNegotiationMessage(const InboundContext& c);

// The parameters of a line (after its prefix and command), the trailing one
// last without its colon.
struct LineParts {
  std::u16string_view prefix;
  std::u16string_view command;
  std::vector<std::u16string_view> params;
};
LineParts SplitLine(std::u16string_view line);

// The SASL PLAIN answer: base64 of "authzid NUL authcid NUL password" in
// UTF-8, cut into "AUTHENTICATE" lines of at most 400 characters; a last
// piece of exactly 400 (or nothing at all) is followed by "AUTHENTICATE +".
std::vector<std::u16string> SaslPlainLines(std::u16string_view account, std::u16string_view password);
// Standard base64 with padding.
std::string Base64(std::string_view bytes);
