/*
 * Keeps, in one file-wide state, what is needed to join channels again after a lost link. Lines
 * the user sends pass through NoteUserLine, which records keys and parted channels. At the loss of
 * the link the open channel tabs become the kept list, and after the next welcome that list moves
 * to the awaited one while its JOIN lines go to the send queue. Each awaited name is then taken
 * off when its own JOIN comes back. Names are compared without case throughout.
 */
#include "session/rejoin.h"

#include <algorithm>

#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/textcase.h"
#include "platform/textconv.h"
#include "session/send_queue.h"

using namespace platform;

namespace {

// A channel name never holds a comma or a blank: these split the lists.
std::vector<std::u16string_view> SplitList(std::u16string_view list) {
  std::vector<std::u16string_view> out;
  // Empty items are kept, so an item's index still pairs a channel with its key: "k1,,k3" gives
  // "k1", "" and "k3". An empty list gives one empty item, which callers must skip.
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = list.find(u',', start);
    const std::size_t end = comma == std::u16string_view::npos ? list.size() : comma;
    out.push_back(list.substr(start, end - start));
    if (comma == std::u16string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

// Cuts the next blank-separated word off the front of rest, so repeated calls walk through a line.
// The result points into the caller's text and must not outlive it.
std::u16string_view NextWord(std::u16string_view& rest) {
  const std::size_t start = rest.find_first_not_of(u' ');
  if (start == std::u16string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const std::size_t end = rest.find(u' ');
  const std::u16string_view word = rest.substr(0, end);
  rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end);
  return word;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  return CompareNoCase(a, b) == 0;
}

std::vector<RejoinChannel>::iterator FindKey(std::vector<RejoinChannel>& keys, std::u16string_view channel) {
  return std::find_if(keys.begin(), keys.end(),
                      [&](const RejoinChannel& c) { return SameName(c.name, channel); });
}

bool Contains(const std::vector<std::u16string>& list, std::u16string_view name) {
  return std::any_of(list.begin(), list.end(), [&](const std::u16string& n) { return SameName(n, name); });
}

struct RejoinState {
  std::vector<RejoinChannel> keys;   // what the user joined with a key
  std::vector<std::u16string> left;  // parted by the user, maybe before the server said so
  // Filled in tab order at the loss of the link, emptied when the JOIN lines are queued.
  std::vector<std::u16string> kept;
  std::vector<std::u16string> awaited;  // sent, their JOIN not back yet
};

RejoinState g_rejoin;

void RemoveName(std::vector<std::u16string>& list, std::u16string_view name) {
  std::erase_if(list, [&](const std::u16string& n) { return SameName(n, name); });
}

void NoteJoin(std::u16string_view rest) {
  const std::vector<std::u16string_view> channels = SplitList(NextWord(rest));
  const std::u16string_view keyWord = NextWord(rest);
  const std::vector<std::u16string_view> keys =
      keyWord.empty() ? std::vector<std::u16string_view>{} : SplitList(keyWord);
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const std::u16string_view channel = channels[i];
    if (channel.empty()) continue;
    RemoveName(g_rejoin.left, channel);
    // Keys pair with channels by position, and channels past the end of the key list get none.
    const std::u16string_view key = i < keys.size() ? keys[i] : std::u16string_view();
    // A JOIN without a key keeps the key known: the channel may still have it.
    if (key.empty()) continue;
    auto it = FindKey(g_rejoin.keys, channel);
    if (it != g_rejoin.keys.end())
      it->key = std::u16string(key);
    else
      g_rejoin.keys.push_back({std::u16string(channel), std::u16string(key)});
  }
}

void NotePart(std::u16string_view rest) {
  for (std::u16string_view channel : SplitList(NextWord(rest))) {
    if (channel.empty()) continue;
    if (!Contains(g_rejoin.left, channel)) g_rejoin.left.emplace_back(channel);
    // A PART sent while a rejoin is pending also cancels it for that channel.
    RemoveName(g_rejoin.kept, channel);
  }
}

// The line limit is in UTF-8 bytes, which can exceed the count of UTF-16 units.
std::size_t Bytes(std::u16string_view text) {
  return ToUtf8(text).size();
}

std::u16string JoinLine(const std::u16string& channels, const std::u16string& keys) {
  return u"JOIN " + channels + (keys.empty() ? u"" : u" " + keys);
}

}  // namespace

void NoteUserLine(std::u16string_view line) {
  std::u16string_view rest = line;
  const std::u16string_view word = NextWord(rest);
  if (SameName(word, u"JOIN"))
    NoteJoin(rest);
  else if (SameName(word, u"PART"))
    NotePart(rest);
}

std::u16string RememberedKey(std::u16string_view channel) {
  auto it = FindKey(g_rejoin.keys, channel);
  return it == g_rejoin.keys.end() ? std::u16string() : it->key;
}

void KeepChannelsForRejoin(HWND hwndTab) {
  g_rejoin.kept.clear();
  g_rejoin.awaited.clear();
  const int count = hwndTab ? TabCtrl_GetItemCount(hwndTab) : 0;
  // Tab 0 is never kept. A null hwndTab gives a count of 0, so the old lists are still cleared.
  for (int i = 1; i < count; ++i) {
    const TabInfo* info = pobierz_lparam(hwndTab, i);
    if (!info) continue;
    std::u16string name = pobierz_nazwe(hwndTab, i, info->nameLen);
    if (IsChannelName(name) && !Contains(g_rejoin.left, name)) g_rejoin.kept.push_back(std::move(name));
  }
}

std::vector<std::u16string> ChannelsToRejoin() {
  return g_rejoin.kept;
}

void ForgetRejoin() {
  g_rejoin = RejoinState{};
}

std::vector<std::u16string> RejoinLines(const std::vector<RejoinChannel>& channels) {
  // Two passes put keyed channels first and keep the given order within each group. The pointers
  // refer to the caller's vector, which must stay unchanged meanwhile.
  std::vector<const RejoinChannel*> ordered;
  for (const RejoinChannel& c : channels)
    if (!c.key.empty()) ordered.push_back(&c);
  for (const RejoinChannel& c : channels)
    if (c.key.empty()) ordered.push_back(&c);
  std::vector<std::u16string> lines;
  std::u16string names;
  std::u16string keys;
  for (const RejoinChannel* c : ordered) {
    std::u16string moreNames = names.empty() ? c->name : names + u"," + c->name;
    // Keyed channels come first, so a key list never has a gap.
    std::u16string moreKeys = c->key.empty() ? keys : (keys.empty() ? c->key : keys + u"," + c->key);
    // A line may reach exactly 400 bytes. With 300 bytes of names and 90 of keys it has 5 + 300 +
    // 1 + 90 = 396; adding ",#abc" makes 401, so the old line is closed and #abc starts the next.
    // The check on names stops a long first channel from pushing a JOIN without channels.
    if (!names.empty() && Bytes(JoinLine(moreNames, moreKeys)) > kRejoinLineBytes) {
      lines.push_back(JoinLine(names, keys));
      moreNames = c->name;
      moreKeys = c->key;
    }
    names = std::move(moreNames);
    keys = std::move(moreKeys);
  }
  if (!names.empty()) lines.push_back(JoinLine(names, keys));
  return lines;
}

int RejoinAfterWelcome(int socket) {
  if (g_rejoin.kept.empty()) return 0;
  std::vector<RejoinChannel> channels;
  for (const std::u16string& name : g_rejoin.kept) channels.push_back({name, RememberedKey(name)});
  // Set before anything is queued, so a returning JOIN finds its name here.
  g_rejoin.awaited = std::move(g_rejoin.kept);
  g_rejoin.kept.clear();
  // The lines are complete copies before the loop, because QueueUserLine calls NoteUserLine, which
  // edits the left and key lists.
  const std::vector<std::u16string> lines = RejoinLines(channels);
  for (const std::u16string& line : lines) QueueUserLine(socket, line);
  return static_cast<int>(lines.size());
}

bool TakeRejoinedChannel(std::u16string_view channel) {
  // The client is on it again, however it came there.
  RemoveName(g_rejoin.left, channel);
  const auto before = g_rejoin.awaited.size();
  RemoveName(g_rejoin.awaited, channel);
  // The size shrinks only if the name was awaited, so a second JOIN for the same channel returns
  // false.
  return g_rejoin.awaited.size() != before;
}
