// A ban asked for from a user's menu, and the bans collected for removal:
// set by the menus, consumed by the WHOIS and ban-list replies.
#pragma once

#include <string>
#include <vector>

// One ban of a channel's ban list, collected for the removal prompt.
struct BanRecord {
  std::u16string channel;
  std::u16string mask;
};

// A ban asked for from a user's menu, and the bans collected for removal.
struct BanRequest {
  bool kickAfterBan = false;
  std::u16string pendingKick;  // sent right after the ban
  std::vector<BanRecord> bans;
};
BanRequest& Bans();
