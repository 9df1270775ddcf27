// Chat logs: one file per conversation and day, a record appended per line.
#include <cstdio>
#include <string>

#include "display/pipeline.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/timefn.h"
#include "base/diag_log.h"
#include "storage/config.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"loguj";
constexpr DWORD kLogPathBytes = 250;
constexpr char16_t kReplacement = u'_';

bool IsControl(char16_t c) {
  return c < 0x20 || c == 0x7F;
}
bool IsSeparator(char16_t c) {
  return c == u'/' || c == u'\\';
}

// The tag tells the two writes of a record apart in the error log.
void WriteBytes(HANDLE file, std::string_view bytes, std::u16string_view tag) {
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    LogError(tag, kCaller);
}

}  // namespace

// Makes a single file name of a conversation name that may come from the server, so that it cannot
// lead into another folder. Separators, control characters and a dot right after a kept dot each
// become "_": "../a" turns into ".__a". An empty name becomes "_".
std::u16string SafeLogName(std::u16string_view name) {
  if (name.empty()) return std::u16string(1, kReplacement);
  std::u16string safe;
  safe.reserve(name.size());
  for (char16_t c : name) {
    const bool dotAfterDot = c == u'.' && !safe.empty() && safe.back() == u'.';
    safe.push_back(IsControl(c) || IsSeparator(c) || dotAfterDot ? kReplacement : c);
  }
  // "." alone would name the folder itself.
  if (safe == u".") safe = std::u16string(1, kReplacement);
  return safe;
}

// Local time, with month and day padded to two digits (month 3, day 7 ends in "-03-07"), so a
// conversation's files sort by day. The text is plain ASCII, so widening each char is enough.
std::u16string pobierz_date() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%u-%02u-%02u", static_cast<unsigned>(now.wYear),
                static_cast<unsigned>(now.wMonth), static_cast<unsigned>(now.wDay));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Returns 1 even when a step failed; failures show only in the error log.
int loguj(std::u16string_view name, std::string_view text) {
  std::u16string folder;
  RegCzytajMsg(u"logpath", folder, kLogPathBytes);
  // The date is taken anew for each record, so the first line after midnight starts a new file.
  // The folder is joined as it stands, so "logpath" must end with its own separator.
  const std::u16string path = folder + SafeLogName(name) + u"." + pobierz_date() + u".txt";
  // Opened and closed again for every record; a failed step is reported and
  // the next ones are still tried.
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) LogError(u"CreateFile", kCaller);
  // OPEN_ALWAYS keeps an existing file's content but starts at its beginning; without this move
  // the record would overwrite the oldest lines.
  if (SetFilePointer(file, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER)
    LogError(u"SetFilePointer", kCaller);
  // The bytes go out as given, with no conversion, and the line end follows as a second write.
  WriteBytes(file, text, u"WriteFile");
  WriteBytes(file, "\r\n", u"WriteFile2");
  if (!CloseHandle(file)) LogError(u"CloseHandle", kCaller);
  return 1;
}
