#include "storage/special_lists.h"

#include "platform/textcase.h"
#include "storage/config.h"

using namespace platform;

namespace {

constexpr char16_t kBlank = u' ';

struct Found {
  int position = -1;      // entries before it
  std::size_t start = 0;  // where it begins in the text
};

// The first entry equal to `entry`, ignoring case.
Found FindEntry(std::u16string_view entry, std::u16string_view list) {
  Found found;
  int position = 0;
  std::size_t start = 0;
  for (std::size_t blank = list.find(kBlank); blank != std::u16string_view::npos;
       blank = list.find(kBlank, start)) {
    const std::u16string_view candidate = list.substr(start, blank - start);
    if (candidate.size() == entry.size() && CompareNoCase(candidate, entry) == 0) {
      found.position = position;
      found.start = start;
      return found;
    }
    ++position;
    start = blank + 1;
  }
  return found;
}

// A list value that cannot be read is an empty list.
std::u16string ReadList(std::u16string_view listName) {
  std::u16string list;
  RegCzytajMsg(listName, list, kSpecialListBytes);
  return list;
}

}  // namespace

int RegSpListSzukaj(std::u16string_view entry, std::u16string_view listText) {
  return FindEntry(entry, listText).position;
}

int RegSpListSprawdz(std::u16string_view entry, std::u16string_view flagName, std::u16string_view listName) {
  if (!flagName.empty() && RegCzytajLONG(flagName) == 0) return -1;
  return RegSpListSzukaj(entry, ReadList(listName));
}

int RegSpListDodaj(std::u16string_view entry, std::u16string_view listName) {
  RegZapiszLONG(u"en_ignore", 1);
  // An entry with a blank would become two entries, an empty one would
  // match every empty entry: neither can be stored in this format.
  if (entry.empty() || entry.find(kBlank) != std::u16string_view::npos) return 1;
  std::u16string list = ReadList(listName);
  if (RegSpListSzukaj(entry, list) != -1) return 1;
  if (list.size() + entry.size() + 1 > kSpecialListMaxChars) return 1;
  list.append(entry);
  list.push_back(kBlank);
  RegZapiszMsg(listName, list, kSpecialListBytes);
  return 1;
}

int RegSpListUsun(std::u16string_view entry, std::u16string_view listName) {
  std::u16string list = ReadList(listName);
  const Found found = FindEntry(entry, list);
  if (found.position < 0) return 1;
  list.erase(found.start, entry.size() + 1);
  RegZapiszMsg(listName, list, kSpecialListBytes);
  return 1;
}
