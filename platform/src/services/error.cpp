/*
 * Keeps the last error code and turns codes into English messages. A failing call stores its code
 * with SetLastError, and the caller reads it with GetLastError and may pass it on to one of the
 * two text functions. Those share one fixed table, which covers system and socket errors alike.
 * One of them reports an unknown code as a failure, while the other builds on it and makes up a
 * text with the number. The text functions neither read nor change the stored code.
 */
#include "platform/error.h"

#include <string>
#include <unordered_map>

namespace platform {

namespace {

// A single value for the whole process, not one per thread: whichever call stored a code last
// determines what GetLastError returns.
DWORD g_lastError = ERROR_SUCCESS;

// The one place where messages are kept. To give a code its own text, add an entry here; both text
// functions pick it up without further change. The values are pointers to string literals, which
// live as long as the program, so nothing has to be freed.
const std::unordered_map<DWORD, const char16_t*>& MessageTable() {
  // Built on the first lookup and constant from then on. Codes must differ: of two entries with
  // the same number the map keeps just one, without a warning. Long messages are split into
  // adjacent literals that the compiler joins, so the space between two words has to stand inside
  // one of them.
  static const std::unordered_map<DWORD, const char16_t*> table = {
      {ERROR_SUCCESS, u"The operation completed successfully."},
      {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified."},
      {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified."},
      {ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file: too many files are open."},
      {ERROR_ACCESS_DENIED, u"Access is denied."},
      {ERROR_INVALID_HANDLE, u"The handle is invalid."},
      {ERROR_NOT_ENOUGH_MEMORY, u"Not enough storage is available to process this command."},
      {ERROR_BAD_FORMAT, u"The file is not in a format the system can read."},
      {ERROR_INVALID_DATA, u"The data is invalid."},
      {ERROR_NOT_SAME_DEVICE, u"The system cannot move the file to a different disk drive."},
      {ERROR_WRITE_PROTECT, u"The media is write protected."},
      {ERROR_NOT_READY, u"The device is not ready."},
      {ERROR_WRITE_FAULT, u"The system cannot write to the specified device."},
      {ERROR_READ_FAULT, u"The system cannot read from the specified device."},
      {ERROR_SHARING_VIOLATION, u"The file is being used by another process."},
      {ERROR_HANDLE_EOF, u"Reached the end of the file."},
      {ERROR_NOT_SUPPORTED, u"The request is not supported."},
      {ERROR_FILE_EXISTS, u"The file exists."},
      {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
      {ERROR_NEGATIVE_SEEK,
       u"An attempt was made to move the file pointer before the beginning of the file."},
      {ERROR_DISK_FULL, u"There is not enough space on the disk."},
      {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small."},
      {ERROR_INVALID_NAME, u"The file name, directory name, or volume label syntax is incorrect."},
      {ERROR_DIR_NOT_EMPTY, u"The directory is not empty."},
      {ERROR_BUSY, u"The requested resource is in use."},
      {ERROR_FILENAME_EXCED_RANGE, u"The filename or extension is too long."},
      {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists."},
      {ERROR_MORE_DATA, u"More data is available."},
      {ERROR_NO_MORE_ITEMS, u"No more data is available."},
      {ERROR_NO_MORE_FILES, u"There are no more files."},
      {ERROR_INVALID_FLAGS, u"Invalid flags."},
      {ERROR_CLIPBOARD_NOT_OPEN, u"Thread does not have a clipboard open."},
      {ERROR_NOT_FOUND, u"Element not found."},
      {ERROR_BADDB, u"The configuration registry database is corrupt."},
      {ERROR_BADKEY, u"The configuration registry key is invalid."},
      {ERROR_CANTOPEN, u"The configuration registry key could not be opened."},
      {ERROR_CANTREAD, u"The configuration registry key could not be read."},
      {ERROR_CANTWRITE, u"The configuration registry key could not be written."},
      {ERROR_KEY_DELETED,
       u"Illegal operation attempted on a registry key that has been marked for deletion."},
      {ERROR_NO_UNICODE_TRANSLATION, u"No mapping for the Unicode character exists in the target code page."},
      {ERROR_INVALID_WINDOW_HANDLE, u"Invalid window handle."},
      {ERROR_NO_SCROLLBARS, u"The window does not have scroll bars."},
      {ERROR_INVALID_MENU_HANDLE, u"Invalid menu handle."},
      {ERROR_CANNOT_FIND_WND_CLASS, u"Cannot find window class."},
      {ERROR_WINDOW_OF_OTHER_THREAD, u"Invalid window; it belongs to other thread."},
      {ERROR_TLW_WITH_WSCHILD, u"Cannot create a top-level child window."},
      {ERROR_CLASS_ALREADY_EXISTS, u"Class already exists."},
      {ERROR_CLASS_DOES_NOT_EXIST, u"Class does not exist."},
      {ERROR_CLASS_HAS_WINDOWS, u"Class still has open windows."},
      {ERROR_INVALID_INDEX, u"Invalid index."},
      {ERROR_WINDOW_CREATION_REFUSED, u"The window procedure refused to create the window."},
      {ERROR_CONTROL_ID_NOT_FOUND, u"Control ID not found."},
      {ERROR_POPUP_ALREADY_ACTIVE, u"Popup menu already active."},
      {ERROR_MENU_ITEM_NOT_FOUND, u"A menu item was not found."},
      {ERROR_INVALID_GW_COMMAND, u"Invalid GW_* command."},
      {ERROR_INVALID_DWP_HANDLE, u"Invalid window position handle."},
      {ERROR_NO_SYSTEM_RESOURCES, u"Insufficient system resources exist to complete the requested service."},
      {ERROR_TIMEOUT, u"This operation returned because the timeout period expired."},
      {ERROR_RESOURCE_DATA_NOT_FOUND, u"The specified image file did not contain a resource section."},
      {ERROR_RESOURCE_TYPE_NOT_FOUND, u"The specified resource type cannot be found in the image file."},
      {ERROR_RESOURCE_NAME_NOT_FOUND, u"The specified resource name cannot be found in the image file."},
      {ERROR_INVALID_PIXEL_FORMAT, u"The pixel format is invalid."},
      {WSAEINTR, u"A blocking operation was interrupted."},
      {WSAEBADF, u"The file handle supplied is not valid."},
      {WSAEACCES, u"An attempt was made to access a socket in a way forbidden by its access permissions."},
      {WSAEFAULT, u"The system detected an invalid pointer address."},
      {WSAEINVAL, u"An invalid argument was supplied."},
      {WSAEMFILE, u"Too many open sockets."},
      {WSAEWOULDBLOCK, u"A non-blocking socket operation could not be completed immediately."},
      {WSAEINPROGRESS, u"A blocking operation is currently executing."},
      {WSAEALREADY,
       u"An operation was attempted on a non-blocking socket that already had an operation in progress."},
      {WSAENOTSOCK, u"An operation was attempted on something that is not a socket."},
      {WSAEDESTADDRREQ, u"A required address was omitted from an operation on a socket."},
      {WSAEMSGSIZE, u"A message sent on a datagram socket was larger than the internal message buffer."},
      {WSAEPROTOTYPE,
       u"A protocol was specified in the socket function call that does not support the semantics of the "
       u"socket type requested."},
      {WSAENOPROTOOPT,
       u"An unknown, invalid, or unsupported option or level was specified in a getsockopt or setsockopt "
       u"call."},
      {WSAESOCKTNOSUPPORT,
       u"The support for the specified socket type does not exist in this address family."},
      {WSAEOPNOTSUPP, u"The attempted operation is not supported for the type of object referenced."},
      {WSAEPROTONOSUPPORT, u"The requested protocol has not been configured into the system."},
      {WSAEAFNOSUPPORT, u"An address incompatible with the requested protocol was used."},
      {WSAEADDRINUSE, u"Only one usage of each socket address is normally permitted."},
      {WSAEADDRNOTAVAIL, u"The requested address is not valid in its context."},
      {WSAENETDOWN, u"A socket operation encountered a dead network."},
      {WSAENETUNREACH, u"A socket operation was attempted to an unreachable network."},
      {WSAENETRESET, u"The connection has been broken due to keep-alive activity."},
      {WSAECONNABORTED, u"An established connection was aborted by the software in your host machine."},
      {WSAECONNRESET, u"An existing connection was forcibly closed by the remote host."},
      {WSAENOBUFS, u"No buffer space was available for a socket operation."},
      {WSAEISCONN, u"A connect request was made on an already connected socket."},
      {WSAENOTCONN, u"The socket is not connected."},
      {WSAESHUTDOWN, u"The socket had already been shut down."},
      {WSAETIMEDOUT, u"The connection attempt timed out."},
      {WSAECONNREFUSED, u"No connection could be made because the target machine actively refused it."},
      {WSAEHOSTDOWN, u"A socket operation failed because the destination host was down."},
      {WSAEHOSTUNREACH, u"A socket operation was attempted to an unreachable host."},
      {WSAEPROCLIM, u"Too many processes are using the socket library."},
      {WSASYSNOTREADY, u"The network subsystem is unavailable."},
      {WSAVERNOTSUPPORTED, u"The socket library version requested is not supported."},
      {WSANOTINITIALISED, u"The socket library has not been started."},
      {WSAHOST_NOT_FOUND, u"No such host is known."},
      {WSATRY_AGAIN, u"This is usually a temporary error during host name resolution."},
      {WSANO_RECOVERY, u"A non-recoverable error occurred during a database lookup."},
      {WSANO_DATA, u"The requested name is valid, but no data of the requested type was found."},
  };
  // Handing out a reference is fine, as the static table outlives the call; lookups copy nothing
  // but the message they find.
  return table;
}

}  // namespace

// Stores any number unchecked, with or without a message in the table. Code that cleans up after a
// failure should mind the order: if the cleanup itself sets an error, it replaces the one the
// caller was meant to see.
void SetLastError(DWORD code) {
  g_lastError = code;
}

// Reading does not reset the code, so repeated calls give the same answer until something stores
// another. A code may also be left over from an earlier failure, so look at it only after a call
// has reported that it failed, and before making other calls that might set it.
DWORD GetLastError() {
  return g_lastError;
}

// For callers that have their own way of handling unknown codes. On false `text` keeps its former
// content, so a default put there beforehand survives; on true it is replaced entirely. The last
// error is not touched either way, even when the code is not found.
bool LookupErrorMessageText(DWORD code, std::u16string& text) {
  const auto& table = MessageTable();
  const auto it = table.find(code);
  if (it == table.end()) return false;
  // Copies the literal into the caller's string, which the caller may then change freely without
  // affecting the table.
  text = it->second;
  return true;
}

// Never returns an empty text for an unknown code, so the result can be shown as it is. If 99999
// has no entry, for example, the lookup fails and the text becomes "Unknown error 99999".
std::u16string GetErrorMessageText(DWORD code) {
  std::u16string text;
  if (LookupErrorMessageText(code, text)) return text;
  text = u"Unknown error ";
  // std::to_string gives narrow characters, while the message is UTF-16. Decimal digits have the
  // same values in both, so widening them one by one is enough and no conversion is needed. The
  // code is unsigned, so no minus sign can appear.
  for (char c : std::to_string(code)) text.push_back(static_cast<char16_t>(c));
  return text;
}

}  // namespace platform
