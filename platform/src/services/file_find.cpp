// FindFirstFile / FindNextFile: the matches are collected when the search
// starts, so that files made meanwhile do not disturb it.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/error.h"
#include "platform/textcase.h"
#include "platform/textconv.h"
#include "services/errno_map.h"
#include "services/file_internal.h"

namespace platform {

namespace {

// Filled from stat while the folder is read, so later FindNextFile calls report that moment and
// touch no files.
struct Found {
  std::u16string name;
  DWORD attributes = 0;
  std::uint64_t size = 0;
  FILETIME written;
};

// next is the index of the entry that the following FindNextFile hands out.
struct FindObject : KernelObject {
  std::vector<Found> found;
  std::size_t next = 0;
};

// Equal characters are settled first, which spares the common case a call to CompareNoCase.
bool SameLetter(char16_t a, char16_t b) {
  return a == b || CompareNoCase(std::u16string_view(&a, 1), std::u16string_view(&b, 1)) == 0;
}

// "*" any run of characters, "?" one character.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
  // starP and starN hold the latest star and the place in name where the text after it was last
  // tried. Going back to that one star is enough, so no recursion is needed.
  std::size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || SameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      // The star first stands for no characters at all; it grows only when the rest fails to
      // match.
      starP = p++;
      starN = n;
    } else if (starP != std::u16string_view::npos) {
      // On a mismatch the star takes one more character and the rest is tried again. With "*ab"
      // and "aab", b fails on the second a, n goes back to 1, and "ab" matches from there.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // Anything but stars left over means no match: "ab?" fails on "ab".
  return p == pattern.size();
}

FILETIME ToFileTime(const timespec& t) {
  // Seconds from 1601 to 1970.
  constexpr std::uint64_t kEpochDifference = 11644473600ull;
  // Counts in steps of 100 ns: 1 second and 250 ns after the start of 1970 gives
  // 116444736010000002. A time before 1970 wraps in the cast, and the addition brings it back into
  // range.
  const std::uint64_t ticks = (static_cast<std::uint64_t>(t.tv_sec) + kEpochDifference) * 10000000ull +
                              static_cast<std::uint64_t>(t.tv_nsec) / 100;
  return {static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

Found Describe(std::u16string name, const struct stat& st) {
  Found f;
  f.name = std::move(name);
  f.attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if ((st.st_mode & S_IWUSR) == 0) f.attributes |= FILE_ATTRIBUTE_READONLY;
  if (f.name.size() > 1 && f.name[0] == u'.') f.attributes |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is given only when no other attribute applies.
  if (f.attributes == 0) f.attributes = FILE_ATTRIBUTE_NORMAL;
  f.size = static_cast<std::uint64_t>(st.st_size);
  f.written = ToFileTime(st.st_mtim);
  return f;
}

// Collects the matching entries of folder in name order; an error code when
// the folder cannot be read.
DWORD Collect(const std::string& folder, std::u16string_view pattern, std::vector<Found>& out) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr)
    return errno == ENOENT ? ERROR_PATH_NOT_FOUND : PathError(errno, folder, ERROR_ACCESS_DENIED);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::u16string name16 = FromUtf8(name);
    // Strictly below MAX_PATH, counted in UTF-16 units, so that Fill can copy the name into
    // cFileName and still leave a terminating zero.
    if (name16.size() >= static_cast<std::size_t>(MAX_PATH) || !Matches(pattern, name16)) continue;
    struct stat st {};
    // stat follows links: a link is listed with the attributes of its target, and one that leads
    // nowhere is left out.
    if (stat((folder + "/" + name).c_str(), &st) != 0) continue;  // vanished meanwhile
    out.push_back(Describe(std::move(name16), st));
  }
  closedir(dir);
  std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) {
    // readdir promises no order. Names that differ only in case fall back to a plain comparison,
    // so the result does not depend on how the folder was read.
    const int c = CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return ERROR_SUCCESS;
}

void Fill(const Found& f, WIN32_FIND_DATA* data) {
  *data = WIN32_FIND_DATA{};
  data->dwFileAttributes = f.attributes;
  data->ftCreationTime = data->ftLastAccessTime = data->ftLastWriteTime = f.written;
  // A size of 5368709120 becomes high 1 and low 1073741824.
  data->nFileSizeHigh = static_cast<DWORD>(f.size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(f.size & 0xFFFFFFFFu);
  std::copy(f.name.begin(), f.name.end(), data->cFileName);
}

}  // namespace

HANDLE FindFirstFile(LPCWSTR pattern, WIN32_FIND_DATA* data) {
  if (pattern == nullptr || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string native = NativePath(pattern);
  const auto slash = native.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
  std::u16string last = FromUtf8(slash == std::string::npos ? native : native.substr(slash + 1));
  if (last == u"*.*") last.resize(1);  // "*.*" finds names without a dot too
  auto search = std::make_unique<FindObject>();
  // A pattern that ends in a slash leaves nothing to match and fails without reading the folder.
  const DWORD code = last.empty() ? ERROR_FILE_NOT_FOUND : Collect(folder, last, search->found);
  if (code == ERROR_SUCCESS && search->found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (code != ERROR_SUCCESS) {
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
  }
  Fill(search->found[0], data);
  // Entry 0 has just been delivered, so FindNextFile goes on with entry 1.
  search->next = 1;
  SetLastError(ERROR_SUCCESS);
  return RegisterHandle(std::move(search));
}

BOOL FindNextFile(HANDLE h, WIN32_FIND_DATA* data) {
  auto* search = LookupHandleAs<FindObject>(h);
  if (search == nullptr) return FALSE;
  if (data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // next stays where it is at the end, so further calls keep giving the same answer.
  if (search->next >= search->found.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(search->found[search->next++], data);
  return TRUE;
}

BOOL FindClose(HANDLE h) {
  // CloseHandle closes whatever object the table holds, so the handle must first prove to be a
  // search.
  if (LookupHandleAs<FindObject>(h) == nullptr) return FALSE;
  return CloseHandle(h);
}

}  // namespace platform
