// The menus: the menu bar's drop-downs and the tap-and-hold menus. A context
// menu is one drop-down; the program tracks its first sub-menu.
#include "platform/menu.h"
#include "resources/resources.h"

namespace {

using platform::MenuTemplate;
using platform::MenuTemplateItem;

// A leaf entry: the id is the command number, unique per action rather than per menu, so the same
// number may appear in several templates. The empty last field means no children.
MenuTemplateItem Item(const char16_t* text, platform::UINT id) {
  return MenuTemplateItem{text, id, platform::MF_STRING, {}};
}
// A dividing line carries neither text nor a command, hence the empty string and id 0.
MenuTemplateItem Separator() {
  return MenuTemplateItem{u"", 0, platform::MF_SEPARATOR, {}};
}
// An entry that opens a list instead of issuing a command, so its id is 0. The items are taken by
// value and moved into the entry; they may themselves be popups, which is how menus nest.
MenuTemplateItem Popup(const char16_t* text, std::vector<MenuTemplateItem> items) {
  return MenuTemplateItem{text, 0, platform::MF_POPUP, std::move(items)};
}
// A setting as two separate commands rather than one toggle, so the menu itself needs no knowledge
// of the current state. OnOff(u"Private", 40401, 40402) gives a "Private" popup whose "On" sends
// 40401 and whose "Off" sends 40402.
MenuTemplateItem OnOff(const char16_t* text, platform::UINT on, platform::UINT off) {
  return Popup(text, {Item(u"On", on), Item(u"Off", off)});
}

// Unlike the context menus below, this template has several top-level popups, one for each
// drop-down of the bar. The separator has to stay last in Favorites, or fixed entries would end up
// among the appended sentences.
MenuTemplate MenuBar() {
  return MenuTemplate{{
      Popup(u"File", {Item(u"Connect", 40008), Item(u"Options", 40009), Item(u"Exit", 40010)}),
      Popup(u"Commands",
            {Item(u"Join", 40101), Item(u"Part", 40102), Item(u"List", 40103), Item(u"Names", 40104),
             Item(u"Whois", 40105), Item(u"Whowas", 40106), Item(u"Who", 40107), Item(u"New nick", 40108),
             Item(u"Topic", 40110), Item(u"Invite", 40111), Item(u"Kick", 40112), Item(u"Notice", 40113),
             Item(u"Quit", 40109)}),
      // Favourite sentences are appended after the separator at run time.
      Popup(u"Favorites", {Item(u"Add", 40298), Item(u"Remove", 40299), Separator()}),
      Popup(u"Help", {Item(u"Contents", 40005), Item(u"About", 40007)}),
  }};
}

// The outer "User" popup is only the wrapper whose children are shown. Notice, Whois, Ping, Ignore
// and Unignore use the same numbers in the query menu, so a change to one of them must be made in
// both.
MenuTemplate UserListMenu() {
  return MenuTemplate{{Popup(u"User", {
                                          Item(u"Query", 40304),
                                          Item(u"Notice", 40316),
                                          Item(u"Whois", 40303),
                                          Item(u"Ping", 40301),
                                          Item(u"Ignore", 40305),
                                          Item(u"Unignore", 40306),
                                          Item(u"Op", 40307),
                                          Item(u"Deop", 40308),
                                          Item(u"Voice", 40309),
                                          Item(u"Devoice", 40310),
                                          Item(u"Kick", 40311),
                                          Item(u"Kick (Reason)", 40312),
                                          Item(u"Ban", 40313),
                                          Item(u"Ban, Kick", 40314),
                                          Item(u"Ban, Kick (Reason)", 40315),
                                      })}};
}

// Settings with a plain on and off choice go through OnOff; the topic and the user limit have more
// choices and list their own. Each limit is a fixed command of its own, for example 40418 for 20
// users, so a new limit needs a new number.
MenuTemplate ChannelMenu() {
  return MenuTemplate{{Popup(
      u"Channel", {
                      OnOff(u"Private", 40401, 40402),
                      OnOff(u"Secret", 40403, 40404),
                      OnOff(u"Invite", 40405, 40406),
                      Popup(u"Topic", {Item(u"set. by Ops", 40407), Item(u"set. by all", 40408),
                                       Item(u"Show", 40409), Item(u"Change", 40410)}),
                      OnOff(u"No messages", 40411, 40412),
                      OnOff(u"Moderated", 40413, 40414),
                      Popup(u"User limit", {Item(u"Off", 40415), Item(u"5", 40416), Item(u"10", 40417),
                                            Item(u"20", 40418), Item(u"50", 40419), Item(u"100", 40420)}),
                      Popup(u"Channel key", {Item(u"On", 40421), Item(u"Off", 40422)}),
                      Item(u"Remove ban", 40423),
                      OnOff(u"Scroll", 40497, 40498),
                      Item(u"Close tab", 40499),
                  })}};
}

// The five user commands repeat the user list's numbers, so the number alone does not tell which
// of the two menus was used.
MenuTemplate QueryMenu() {
  return MenuTemplate{{Popup(u"Query", {
                                           Item(u"Notice", 40316),
                                           Item(u"Whois", 40303),
                                           Item(u"Ping", 40301),
                                           Item(u"Ignore", 40305),
                                           Item(u"Unignore", 40306),
                                           OnOff(u"Scroll", 40497, 40498),
                                           Item(u"Close tab", 40499),
                                       })}};
}

// It shares the Scroll pair with the channel and query menus but offers no "Close tab".
MenuTemplate StatusMenu() {
  return MenuTemplate{{Popup(u"Status", {
                                            Popup(u"Away", {Item(u"Away", 40501), Item(u"Unaway", 40502)}),
                                            OnOff(u"Scroll", 40497, 40498),
                                        })}};
}

// A view's menu with the search items after all of its own.
MenuTemplate WithFindItems(MenuTemplate menu) {
  // The items go into the first popup's children, because anything added beside that popup would
  // lie outside the sub-menu that is tracked. The menu must therefore have at least one top-level
  // entry, as front() on an empty list is undefined. The status menu, for example, grows from two
  // entries to six: Away, Scroll, the separator and the three search items.
  std::vector<MenuTemplateItem>& items = menu.items.front().children;
  items.push_back(Separator());
  items.push_back(Item(u"Find\u2026", 40494));
  items.push_back(Item(u"Find next", 40495));
  items.push_back(Item(u"Find previous", 40496));
  return menu;
}

MenuTemplate InputMenu() {
  return MenuTemplate{{Popup(u"Edit", {
                                          Item(u"Cut", 40601),
                                          Item(u"Copy", 40602),
                                          Item(u"Paste", 40603),
                                          Item(u"Delete", 40604),
                                      })}};
}

}  // namespace

// Each template is built afresh and registered under its resource number. Only the three
// scrollback menus pass through WithFindItems; a new view menu needs the same wrapping to offer
// the search.
void RegisterBuiltInMenus() {
  platform::RegisterMenuResource(IDM_MENU, MenuBar());
  platform::RegisterMenuResource(IDM_USERLIST_MENU, UserListMenu());
  platform::RegisterMenuResource(IDM_CHANNEL_MENU, WithFindItems(ChannelMenu()));
  platform::RegisterMenuResource(IDM_QUERY_MENU, WithFindItems(QueryMenu()));
  platform::RegisterMenuResource(IDM_STATUS_MENU, WithFindItems(StatusMenu()));
  platform::RegisterMenuResource(IDM_INPUT_MENU, InputMenu());
}
