// Modes, topics and invitations. Operator and voice changes reach the
// channel's user list; every other mode is only shown.
#include <algorithm>
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/desktop_notices.h"
#include "display/pipeline.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "display/userlist_index.h"
#include "platform/commctrl.h"
#include "platform/textcase.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"
#include "protocol/sender.h"
#include "storage/sounds.h"

using namespace platform;

namespace {

constexpr std::size_t kItemTextMax = 255;

struct ModeChange {
  int bit;
  std::u16string_view sound;
};

ModeChange ChangeOf(int change) {
  switch (change) {
    case +kOperatorBit:
      return {kOperatorBit, u"op"};
    case -kOperatorBit:
      return {-kOperatorBit, u"deop"};
    case +kVoiceBit:
      return {kVoiceBit, u"voice"};
    default:
      return {-kVoiceBit, u"devoice"};
  }
}

// Item text and sort key of a nick with these bits; operators show "@"
// also when voiced.
void RebuildEntry(NickEntry& entry, std::u16string& text, std::u16string_view nick) {
  if (entry.mode & kOperatorBit) {
    text = u"@" + std::u16string(nick);
    entry.sortKey = u"0" + std::u16string(nick);
  } else if (entry.mode & kVoiceBit) {
    text = u"+" + std::u16string(nick);
    entry.sortKey = u"1" + std::u16string(nick);
  } else {
    text = std::u16string(nick);
    entry.sortKey = text;
  }
}

// Ban masks, keys and limits: a parameter that changes nothing here.
bool SkipsItsParameter(char16_t letter) {
  return letter == u'b' || letter == u'k' || letter == u'l';
}

// The letters of a MODE message, each taking its parameter in turn. Past the
// last parameter a letter reads an empty one, which matches nobody.
struct ModeWalk {
  HWND hwndTab;
  std::u16string channel;
  std::u16string_view params;
  int sign = -1;  // "-" until the first "+"

  std::u16string Parameter() {
    std::u16string param;
    // The last parameter may come in the trailing form (":bob"), as some
    // servers send it; the colon is not part of the nick.
    if (!params.empty() && params[0] == u':') params.remove_prefix(1);
    params = nastepny_parametr(param, params);
    if (!params.empty()) params.remove_prefix(1);
    return param;
  }

  bool NextIsSigned() const { return !params.empty() && (params[0] == u'+' || params[0] == u'-'); }

  void Letters(std::u16string_view letters) {
    for (char16_t letter : letters) {
      if (letter == u'+') {
        sign = +1;
      } else if (letter == u'-') {
        sign = -1;
      } else if (SkipsItsParameter(letter)) {
        Parameter();
      } else if (letter == u'o') {
        ZmienMod(hwndTab, channel, Parameter(), sign * kOperatorBit);
      } else if (letter == u'v') {
        ZmienMod(hwndTab, channel, Parameter(), sign * kVoiceBit);
      }
    }
  }
};

}  // namespace

int reply_MODE(HWND hwndTab, HWND /*hwndText*/, int /*socket*/) {
  const Sender sender = CurrentSender();
  const std::u16string_view target = pobierz_token(kTarget);
  const std::u16string text = u"*** " + sender.nick + u" sets mode: " + std::u16string(pobierz_token(kRest));
  // A user's own modes have no tab: the status tab shows them.
  const bool ownModes = CompareNoCase(target, sender.nick) == 0;
  RIDodajLinie(hwndTab, ownModes ? std::u16string_view() : target, text, SlotColour(COL_MODE));
  ParsujMody(hwndTab);
  return 1;
}

std::u16string_view nastepny_parametr(std::u16string& out, std::u16string_view from) {
  const std::size_t blank = std::min(from.find(u' '), from.size());
  out.assign(from.substr(0, std::min(blank, kModeParamMax)));
  return from.substr(blank);
}

int ParsujMody(HWND hwndTab) {
  // The rest is the letters, then their parameters: "+ov bob ann".
  const std::u16string_view modes = pobierz_token(kRest);
  const std::size_t blank = modes.find(u' ');
  if (blank == std::u16string_view::npos) return 1;  // no parameters: nothing reaches the list
  ModeWalk walk{hwndTab, std::u16string(pobierz_token(kTarget)), modes.substr(blank + 1)};
  std::u16string letters(modes.substr(0, blank));
  for (;;) {
    walk.Letters(letters);
    // A signed word left after the parameters starts another group of
    // letters ("+b mask +o bob").
    if (!walk.NextIsSigned()) break;
    letters = walk.Parameter();
  }
  return 1;
}

int ZmienMod(HWND hwndTab, std::u16string_view channel, std::u16string_view nick, int change) {
  constexpr char16_t kCaller[] = u"ZmienMod";
  const int i = znajdz_na_liscie(hwndTab, channel, nick);
  if (i < 0) return 1;
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  char16_t itemText[kItemTextMax + 1] = {};
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = i;
  item.pszText = itemText;
  item.cchTextMax = static_cast<int>(kItemTextMax + 1);
  if (!ListView_GetItem(list, &item) || item.lParam == 0) {
    LogError(u"ListView_GetItem", kCaller);
    return 1;
  }
  auto* entry = reinterpret_cast<NickEntry*>(item.lParam);
  const ModeChange mc = ChangeOf(change);
  PlayWAV(mc.sound);
  if (mc.bit > 0)
    entry->mode |= mc.bit;
  else
    entry->mode &= ~(-mc.bit);
  // The listed nick keeps its own spelling; the mark comes from the bits.
  const std::u16string listed(BareNick(itemText));
  std::u16string text;
  RebuildEntry(*entry, text, listed);
  item.mask = LVIF_TEXT;
  item.pszText = text.data();
  if (!ListView_SetItem(list, &item)) LogError(u"ListView_SetItem", kCaller);
  PrzestawNaLiscie(list, i);
  return 1;
}

int reply_TOPIC(HWND hwndTab, HWND /*hwndText*/) {
  const Sender sender = CurrentSender();
  const std::u16string text =
      sender.nick + u" changes topic to '" + std::u16string(pobierz_token(kRest)) + u"'";
  RIDodajLinie(hwndTab, pobierz_token(kTarget), text, SlotColour(COL_TOPIC));
  return 1;
}

int reply_INVITE(HWND hwndTab, HWND /*hwndText*/) {
  const Sender sender = CurrentSender();
  PlayWAV(u"invite");
  // The target is this client; the channel is the rest.
  const std::u16string text =
      sender.nick + u" (" + sender.address + u") invites you to join " + std::u16string(pobierz_token(kRest));
  RIDodajLinie(hwndTab, u"", text, SlotColour(COL_INVITE));
  NoticeInvite(sender.nick, pobierz_token(kRest));
  return 1;
}
