// Time stamps of chat lines and of the diagnostic log.
#include <string>

#include "base/diag_log.h"

using namespace platform;

namespace {

// Pads to at least two digits and cuts nothing: with twoDigits set, 7 gives "07" and 12 stays
// "12".
void AppendNumber(std::u16string& out, unsigned value, bool twoDigits) {
  const std::string digits = std::to_string(value);
  if (twoDigits && digits.size() < 2) out.push_back(u'0');
  for (char c : digits) out.push_back(static_cast<char16_t>(c));
}

}  // namespace

std::u16string CzasStempel(const SYSTEMTIME& time) {
  std::u16string out = u"[";
  AppendNumber(out, time.wHour, true);
  out.push_back(u':');
  AppendNumber(out, time.wMinute, true);
  out += u"] ";
  return out;
}

// Month and day are not padded, so 7 March 2024 at 9:05 gives "[2024.3.7][09:05] "; the closing
// space comes from CzasStempel.
std::u16string DataStempel(const SYSTEMTIME& time) {
  std::u16string out = u"[";
  AppendNumber(out, time.wYear, false);
  out.push_back(u'.');
  AppendNumber(out, time.wMonth, false);
  out.push_back(u'.');
  AppendNumber(out, time.wDay, false);
  out.push_back(u']');
  return out + CzasStempel(time);
}

std::u16string CzasStempel() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return CzasStempel(now);
}

// The clock is read once, so date and time belong to the same moment even around midnight.
std::u16string DataStempel() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return DataStempel(now);
}
