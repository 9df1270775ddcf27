/*
 * Cuts the tag block off the front of a line, stores it as key and value pairs, and turns a UTC
 * timestamp into local time. SplitTags separates the tags first and only then passes each value
 * through UnescapeTagValue, so an escaped semicolon cannot split a tag. The stored pairs own their
 * text, while the returned rest is a view into the caller's line and lives no longer than it.
 * ServerTimeToLocal works on its own, checking shape and ranges before any conversion.
 */
#include "protocol/tags.h"

#include <ctime>

using namespace platform;

std::u16string UnescapeTagValue(std::u16string_view escaped) {
  std::u16string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char16_t c = escaped[i];
    if (c != u'\\') {
      out.push_back(c);
      continue;
    }
    if (++i == escaped.size()) break;
    switch (escaped[i]) {
      case u':':
        out.push_back(u';');
        break;
      case u's':
        out.push_back(u' ');
        break;
      case u'r':
        out.push_back(u'\r');
        break;
      case u'n':
        out.push_back(u'\n');
        break;
      default:
        out.push_back(escaped[i]);
        break;
    }
  }
  return out;
}

std::u16string_view SplitTags(std::u16string_view line, MessageTags& out) {
  out.clear();
  if (line.empty() || line[0] != u'@') return line;
  const std::size_t blank = line.find(u' ');
  // For "@a=1;b PING" the blank is at 6, so 5 characters from index 1 give "a=1;b".
  std::u16string_view all = line.substr(1, blank == std::u16string_view::npos ? line.npos : blank - 1);
  std::u16string_view rest = blank == std::u16string_view::npos ? std::u16string_view() : line.substr(blank);
  while (!rest.empty() && rest[0] == u' ') rest.remove_prefix(1);
  while (!all.empty()) {
    const std::size_t semicolon = all.find(u';');
    const std::u16string_view one = all.substr(0, semicolon);
    // The view moves on before the empty key is tested; otherwise the continue below would loop
    // forever on ";;".
    all = semicolon == std::u16string_view::npos ? std::u16string_view() : all.substr(semicolon + 1);
    const std::size_t equals = one.find(u'=');
    const std::u16string_view key = one.substr(0, equals);
    if (key.empty()) continue;  // ";;" or "=value": no tag
    MessageTag tag{std::u16string(key), {}};
    // Only the first "=" divides: "k=a=b" has the value "a=b".
    if (equals != std::u16string_view::npos) tag.value = UnescapeTagValue(one.substr(equals + 1));
    out.push_back(std::move(tag));
  }
  return rest;
}

const std::u16string* FindTag(const MessageTags& tags, std::u16string_view key) {
  // Searching from the back lets the last duplicate win. The pointer holds only while the vector
  // is unchanged.
  for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
    if (it->key == key) return &it->value;
  }
  return nullptr;
}

namespace {

// n decimal digits at text[at]; -1 when any is not a digit.
int Digits(std::u16string_view text, std::size_t at, std::size_t n) {
  // A range past the end also gives -1, which the callers' range checks reject.
  if (at + n > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return -1;
    value = value * 10 + (text[i] - u'0');
  }
  return value;
}

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysIn(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool ServerTimeToLocal(std::u16string_view text, SYSTEMTIME& local) {
  // 2011-10-19T16:40:51.620Z
  if (text.size() < 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
      text[16] != u':' || text.back() != u'Z') {
    return false;
  }
  const int year = Digits(text, 0, 4);
  const int month = Digits(text, 5, 2);
  const int day = Digits(text, 8, 2);
  const int hour = Digits(text, 11, 2);
  const int minute = Digits(text, 14, 2);
  const int second = Digits(text, 17, 2);
  // The month is checked before DaysIn, which uses it as an array index. Second 60 admits a leap
  // second, which timegm carries into the next minute.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
    return false;
  }
  int millis = 0;
  const std::size_t fractionEnd = text.size() - 1;
  if (fractionEnd > 19) {
    // With ".620Z" the "Z" is at 23, so there are 3 digits.
    const std::size_t digits = fractionEnd - 20;
    if (text[19] != u'.' || digits < 1 || digits > 9 || Digits(text, 20, digits) < 0) return false;
    // Further digits are cut, not rounded; ".5" reads 5 and is scaled to 500.
    millis = Digits(text, 20, digits < 3 ? digits : 3);
    for (std::size_t d = digits; d < 3; ++d) millis *= 10;
  }
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // timegm reads the fields as UTC, where mktime would take them as local time.
  const std::time_t seconds = timegm(&utc);
  std::tm tm{};
  if (seconds == static_cast<std::time_t>(-1) || !localtime_r(&seconds, &tm)) return false;
  // The output is written only from here on, so a rejected text leaves it untouched.
  local.wYear = static_cast<WORD>(tm.tm_year + 1900);
  local.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  local.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  local.wDay = static_cast<WORD>(tm.tm_mday);
  local.wHour = static_cast<WORD>(tm.tm_hour);
  local.wMinute = static_cast<WORD>(tm.tm_min);
  local.wSecond = static_cast<WORD>(tm.tm_sec);
  local.wMilliseconds = static_cast<WORD>(millis);
  return true;
}
