// The settings store: keys with string, DWORD and binary values, kept in
// the readable text file "registry.txt" of the config folder. Every change is
// on disk, whole, before the call returns; a change that cannot be saved is
// refused with ERROR_CANTWRITE and not made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/files.h"
#include "platform/types.h"

namespace platform {

struct RegistryKey;
using HKEY = RegistryKey*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

extern const HKEY HKEY_LOCAL_MACHINE;
extern const HKEY HKEY_CURRENT_USER;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Access rights are accepted and not checked: every key can be read and written.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Key paths are separated by "\"; leading, trailing and doubled separators
// are ignored. Key and value names compare without regard to letter case.
// Results are error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND,
// ERROR_MORE_DATA, ERROR_INVALID_HANDLE, ERROR_CANTWRITE, ...).
LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result);
LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM sam,
                    LPSECURITY_ATTRIBUTES security, PHKEY result, DWORD* disposition);
// size: in, the buffer's size in bytes; out, the value's size. A null data
// pointer asks for type and size only. A too small buffer gives
// ERROR_MORE_DATA with the size needed and leaves the buffer untouched.
LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
// The bytes are stored as given: a REG_SZ value is UTF-16 with its
// terminator counted in size.
LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, LPCWSTR valueName);
// Removes the key with all its subkeys.
LONG RegDeleteKey(HKEY key, LPCWSTR subKey);
// Values in the order they were first set, subkeys in the order they were
// created. nameChars: in, the buffer's size in characters; out, the name's
// length without terminator.
LONG RegEnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, DWORD* type,
                  BYTE* data, DWORD* size);
LONG RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, LPWSTR keyClass,
                  DWORD* classChars, FILETIME* lastWrite);
LONG RegCloseKey(HKEY key);

// Where the store reports lines of "registry.txt" it cannot read and saves
// that fail. Until a sink is set, reports go to stderr. The sink is called
// after the registry call that made the report has finished its work, so it
// may itself use the registry.
void SetRegistryDiagnosticSink(std::function<void(const std::u16string&)> sink);

// A number that changes whenever a read could find something else than
// before: every change of a value or key (inside a batch too), a failed
// batch going back, a reload, a change of the home folder. A caller may keep
// what it read for as long as the number stays the same.
std::uint64_t RegistryVersion();

// Drops the store held in memory; the next call reads "registry.txt" again.
// Writes of a running batch are saved first.
void ReloadRegistryForTests();

// Defers the saves of the writes made while it lives to one save at its end
// (or at Commit): a group of writes then costs one atomic replace of
// "registry.txt", and the file always holds one whole version. Reads see
// every write at once; inside the batch a write reports only what it did to
// the settings in memory. When the final save fails, the settings go back to
// what the file holds, the sink hears why and Commit returns ERROR_CANTWRITE.
// Batches nest: only the outermost one saves. One thread at a time.
class RegistryWriteBatch {
 public:
  RegistryWriteBatch();
  ~RegistryWriteBatch();
  RegistryWriteBatch(const RegistryWriteBatch&) = delete;
  RegistryWriteBatch& operator=(const RegistryWriteBatch&) = delete;

  // Ends the batch now: ERROR_SUCCESS, or ERROR_CANTWRITE when the writes
  // could not be saved. Later calls return the same result.
  LONG Commit();

 private:
  bool committed_ = false;
  LONG result_ = 0;
};

}  // namespace platform
