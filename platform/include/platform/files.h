// Files and folders. Paths are UTF-16 and may use "\" as the separator; they
// are used as UTF-8 with "/". Failures return the documented failure value
// and set the last error (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_ACCESS_DENIED, ERROR_WRITE_PROTECT, ERROR_DISK_FULL,
// ERROR_FILE_EXISTS, ...).
#pragma once

#include <string>
#include <string_view>

#include "platform/handle.h"
#include "platform/types.h"

namespace platform {

constexpr int MAX_PATH = 260;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;

// Accepted for compatibility; every open file may be shared.
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
// Ours: a file created by CreateFile with this flag is readable and writable
// by its owner only (files holding passwords).
constexpr DWORD FILE_FLAG_OWNER_ONLY = 0x00010000u;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

struct SECURITY_ATTRIBUTES {
  DWORD nLength = 0;
  void* lpSecurityDescriptor = nullptr;
  BOOL bInheritHandle = FALSE;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  DWORD dwOID = 0;
  WCHAR cFileName[MAX_PATH] = {};
};

HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                  DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);
// At the end of the file ReadFile succeeds with 0 bytes read. A write that
// cannot be completed returns FALSE with the bytes that were written.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL FlushFileBuffers(HANDLE file);

// The copy appears whole or not at all.
BOOL CopyFile(LPCWSTR existing, LPCWSTR copy, BOOL failIfExists);
BOOL DeleteFile(LPCWSTR path);
// Never replaces an existing file (ERROR_ALREADY_EXISTS).
BOOL MoveFile(LPCWSTR existing, LPCWSTR newPath);
BOOL CreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectory(LPCWSTR path);
DWORD GetFileAttributes(LPCWSTR path);

// "*" and "?" in the last component, matched without regard to letter case;
// "." and ".." are never found. Files come in name order.
HANDLE FindFirstFile(LPCWSTR pattern, WIN32_FIND_DATA* data);
BOOL FindNextFile(HANDLE search, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE search);

enum class FileAccessMode { Default, OwnerOnly };
// Replaces the file's content with bytes so that a crash leaves either the
// old or the new file whole: a temporary file beside it is written, flushed
// and renamed over it, then the folder is flushed. Keeps the old file's
// permissions unless OwnerOnly is asked for.
bool ReplaceFileAtomically(std::u16string_view path, std::string_view bytes,
                           FileAccessMode mode = FileAccessMode::Default);

// The UTF-8 path the platform uses for a UTF-16 path ("\" becomes "/").
std::string NativePath(std::u16string_view path);

}  // namespace platform
