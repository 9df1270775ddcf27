// One scrambled entry of "errors.log", in the installation folder.
#include "base/diag_entry.h"

#include <string>

#include "base/diag_log.h"
#include "base/settings_key.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/textconv.h"

using namespace platform;

namespace {

std::u16string Decimal(DWORD value) {
  std::u16string out;
  for (char c : std::to_string(value)) out.push_back(static_cast<char16_t>(c));
  return out;
}

// Cut to the head's room without splitting a surrogate pair.
std::u16string CutHead(std::u16string head) {
  if (head.size() <= kErrorLogHeadChars) return head;
  std::size_t keep = kErrorLogHeadChars;
  if (head[keep - 1] >= 0xD800 && head[keep - 1] <= 0xDBFF) --keep;
  head.resize(keep);
  return head;
}

// UTF-8 gets all the room it needs; only the UTF-16 head has a limit.
std::string Scrambled(std::u16string_view text) {
  std::string bytes = ToUtf8(text);
  for (char& b : bytes) b = static_cast<char>(static_cast<unsigned char>(b) ^ kErrorLogScramble);
  return bytes;
}

void WritePiece(HANDLE file, std::u16string_view text) {
  const std::string bytes = Scrambled(text);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

// The loggers never report their own failures: an entry that cannot be
// written is lost.
void WriteLogEntry(DWORD code, std::u16string_view call, std::u16string_view caller) {
  std::u16string systemText;
  if (LookupErrorMessageText(code, systemText)) {
    systemText += u"\r\n";
  } else {
    systemText = u"\r\n";
  }
  const std::u16string path = RegCzytajInstallDir() + u"errors.log";
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    SetFilePointer(file, 0, nullptr, FILE_END);
    std::u16string head = DataStempel() + u" ";
    head.append(caller);
    head += u"\t\t";
    head.append(call);
    head += u" : " + Decimal(code) + u"\t\t";
    WritePiece(file, CutHead(std::move(head)));
    WritePiece(file, systemText);
    CloseHandle(file);
  }
  SetLastError(0);
}

bool DebugLogOn() {
  return RegCzytajLONG(u"debug") == 1;
}
