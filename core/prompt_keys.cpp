// The captions and labels each prompt key gives its dialog.
#include "core/prompt_keys.h"

#include <array>

namespace {

// The size is written by hand: an extra row fails to compile, but a missing one leaves a zeroed
// entry that a search for key 0 would find. No key here appears in kTwoFields, so a key belongs to
// one table at most.
constexpr std::array<OneFieldKey, 21> kOneField = {{
    {432, u"Nickname already in use", u"Enter a new nick:", 250, u"432"},
    {1512, u"Add to ignore list", u"Enter a nickname:", 250, u"IDS_SPLIST_IGNORES"},
    {1514, u"Add to highlight list", u"Enter a nickname:", 250, u"IDS_SPLIST_HLIGHTS"},
    {1516, u"Add to notify list", u"Enter a nickname:", 250, u"IDS_SPLIST_NOTIFY"},
    {40101, u"Join channel", u"Enter channel to join:", 250, u"IDM_COM_JOIN"},
    {40102, u"Part channel", u"Enter channel to part:", 250, u"IDM_COM_PART"},
    {40103, u"List channels", u"Enter channel(s) comma's separated:", 250, u"IDM_COM_LIST"},
    {40104, u"List nicknames on channels", u"Enter channel(s) comma's separated:", 250, u"IDM_COM_NAMES"},
    {40105, u"Whois input", u"Enter nickname:", 250, u"IDM_COM_WHOIS"},
    {40106, u"Whowas input", u"Enter nickname:", 250, u"IDM_COM_WHOWAS"},
    {40107, u"Who input", u"Enter nick or channel:", 250, u"IDM_COM_WHO"},
    {40108, u"Change nick", u"Enter a new nick:", 250, u"IDM_COM_NICK"},
    {40109, u"Quit IRC", u"Enter a quit message:", 250, u"IDM_COM_QUIT"},
    {40298, u"New favorite sentence", u"Enter a sentence:", 64, u"IDM_FAV_ADD"},
    {40312, u"Kick reason", u"Enter reason:", 250, u"IDM_USERLIST_KICKR"},
    {40315, u"Ban/kick reason", u"Enter reason:", 250, u"IDM_USERLIST_BANKICKR"},
    {40316, u"Notice input", u"Enter message:", 250, u"IDM_USERLIST_NOTICE"},
    {40410, u"Change topic to...", u"Enter a new topic:", 250, u"IDM_CHLIST_TOPICCHANGE"},
    {40421, u"Channel key", u"Enter channel key:", 250, u"IDM_CHLIST_CHANKEYON"},
    {40494, u"Find", u"Text to find:", 250, u"IDM_FIND"},
    {40501, u"Away information", u"Enter text:", 250, u"IDM_STATUS_AWAY"},
}};

// Each row carries two labels and two identifiers, in the same order; the second identifier is the
// first with "2" appended. The keys carry on from 40109, the last of the one-field menu prompts.
constexpr std::array<TwoFieldKey, 4> kTwoFields = {{
    {40110, u"Topic input", u"Enter channel:", u"Enter new topic:", u"IDM_COM_TOPIC", u"IDM_COM_TOPIC2"},
    {40111, u"Invite input", u"Enter nickname:", u"Enter channel:", u"IDM_COM_INVITE", u"IDM_COM_INVITE2"},
    {40112, u"Kick input", u"Enter channel:", u"Enter nickname:", u"IDM_COM_KICK", u"IDM_COM_KICK2"},
    {40113, u"Notice input", u"Enter nickname:", u"Enter message:", u"IDM_COM_NOTICE", u"IDM_COM_NOTICE2"},
}};

}  // namespace

// A linear search, so the rows need no sorting; if a key were repeated, the first row would win.
const OneFieldKey* FindOneFieldKey(int key) {
  for (const OneFieldKey& k : kOneField) {
    // The loop variable must stay a reference: the address returned is then that of the table's
    // own row, valid for the whole run and not to be freed. A copy would leave the pointer
    // dangling.
    if (k.key == key) return &k;
  }
  // Null also covers keys of the other table, such as 40110, so callers must test the result.
  return nullptr;
}

// Works as FindOneFieldKey does, over the two-field rows: 40112 stops at the third row, 40109
// gives null.
const TwoFieldKey* FindTwoFieldKey(int key) {
  for (const TwoFieldKey& k : kTwoFields) {
    if (k.key == key) return &k;
  }
  return nullptr;
}
