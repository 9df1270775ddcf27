// The shell's bitmap loader: a BMP file as a device-independent bitmap.
#include "platform/error.h"
#include "platform/gdi.h"
#include "platform/shell.h"

namespace platform {

HBITMAP SHLoadDIBitmap(LPCWSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The loader reports its own failure (missing file, bad format).
  return LoadDIBitmapFile(path);
}

}  // namespace platform
