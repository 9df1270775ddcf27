/*
 * Sends a control's notification to its parent synchronously, so the caller gets the parent's
 * answer back; a control that no longer exists yields 0.
 */
#include "controls/notify.h"

namespace platform::controls {

LRESULT SendNotify(HWND control, UINT code, NMHDR& hdr) {
  if (!IsWindow(control)) return 0;
  HWND parent = GetParent(control);
  if (!parent) return 0;
  const int id = GetDlgCtrlID(control);
  hdr.hwndFrom = control;
  hdr.idFrom = static_cast<UINT_PTR>(id);
  hdr.code = code;
  return SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&hdr));
}

}  // namespace platform::controls
