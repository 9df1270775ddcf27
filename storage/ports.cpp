// The port-list syntax of the server list.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/timefn.h"
#include "storage/server_list.h"

using namespace platform;

namespace {

// A range never reaches past the highest port: "1-4000000000" would
// otherwise ask for billions of entries.
constexpr std::int64_t kLowestPort = 1;
constexpr std::int64_t kHighestPort = 65535;
constexpr std::int64_t kLargestNumber = 0x7FFFFFFF;

bool IsBlank(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Leading blanks skipped, reading stops at the first non-digit; no digits
// give 0, and a number too large for an int stays at the largest one.
std::int64_t ReadNumber(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > kLargestNumber) value = kLargestNumber;
  }
  return value;
}

void AddItem(std::u16string_view item, std::vector<int>& table) {
  const std::size_t dash = item.find(u'-');
  if (dash == std::u16string_view::npos) {
    table.push_back(static_cast<int>(ReadNumber(item)));
    return;
  }
  const std::int64_t first = ReadNumber(item.substr(0, dash));
  const std::int64_t last = std::min(ReadNumber(item.substr(dash + 1)), kHighestPort);
  if (first >= last) return;
  for (std::int64_t port = first; port <= last; ++port) table.push_back(static_cast<int>(port));
}

// A "+" before an item (blanks may come first) asks for TLS on its ports.
bool TakeTlsMark(std::u16string_view& item) {
  std::size_t i = 0;
  while (i < item.size() && IsBlank(item[i])) ++i;
  if (i == item.size() || item[i] != u'+') return false;
  item.remove_prefix(i + 1);
  return true;
}

template <typename Each>
void ForEachItem(std::u16string_view portList, Each each) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = portList.find(u',', start);
    each(portList.substr(start,
                         comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start));
    if (comma == std::u16string_view::npos) break;
    start = comma + 1;
  }
}

void Reseed() {
  // Reseeded on every call, so that every attempt draws anew.
  std::srand(GetTickCount());
}

}  // namespace

std::vector<int> SrvTworzTbPortow(std::u16string_view portList) {
  std::vector<int> table;
  ForEachItem(portList, [&table](std::u16string_view item) { AddItem(item, table); });
  return table;
}

std::vector<PortItem> SrvTworzTbPortowTls(std::u16string_view portList) {
  std::vector<PortItem> table;
  std::vector<int> ports;
  ForEachItem(portList, [&](std::u16string_view item) {
    const bool tls = TakeTlsMark(item);
    ports.clear();
    AddItem(item, ports);
    for (int port : ports) table.push_back(PortItem{port, tls});
  });
  return table;
}

int SrvLosujPort(std::u16string_view portList) {
  std::vector<int> table = SrvTworzTbPortow(portList);
  // 0 (an item without digits) and numbers past 65535 name no port a
  // connection could use: they are never drawn.
  std::erase_if(table, [](int port) { return port < kLowestPort || port > kHighestPort; });
  if (table.empty()) return -1;
  Reseed();
  return table[static_cast<std::size_t>(std::rand()) % table.size()];
}

PortItem SrvLosujPortTls(std::u16string_view portList) {
  std::vector<PortItem> table = SrvTworzTbPortowTls(portList);
  std::erase_if(table,
                [](const PortItem& item) { return item.port < kLowestPort || item.port > kHighestPort; });
  if (table.empty()) return PortItem{-1, false};
  Reseed();
  return table[static_cast<std::size_t>(std::rand()) % table.size()];
}
