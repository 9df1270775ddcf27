/*
 * Opens a file and gathers its bytes in the caller's string, in chunks of up to 16384, until the
 * end or the limit; true means only that the file was opened, so after a failed read the string
 * holds just what came before.
 */
#include "storage/file_text.h"

#include <algorithm>

#include "base/diag_log.h"
#include "platform/files.h"

using namespace platform;

bool ReadWholeFile(std::u16string_view path, DWORD disposition, DWORD flags, std::size_t limit,
                   std::u16string_view caller, std::string& out) {
  const std::u16string name(path);
  HANDLE file = CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL | flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    LogError(u"CreateFile", caller);
    return false;
  }
  const DWORD size = GetFileSize(file, nullptr);
  if (size == INVALID_FILE_SIZE) LogError(u"GetFileSize", caller);
  out.clear();
  if (size != INVALID_FILE_SIZE) out.reserve(std::min<std::size_t>(size, limit));
  // Read to the end rather than trust the size: the file may change meanwhile.
  char chunk[16384];
  while (out.size() < limit) {
    // The last request shrinks to fit: with a limit of 20000, a full first chunk leaves 3616 bytes
    // to ask for.
    const DWORD want = static_cast<DWORD>(std::min(sizeof chunk, limit - out.size()));
    DWORD got = 0;
    if (!ReadFile(file, chunk, want, &got, nullptr)) {
      LogError(u"ReadFile", caller);
      out.append(chunk, got);
      break;
    }
    if (got == 0) break;
    out.append(chunk, got);
  }
  if (!CloseHandle(file)) LogError(u"CloseHandle", caller);
  return true;
}
