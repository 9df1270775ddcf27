// WM_NOTIFY to a control's parent.
#pragma once

#include "platform/commctrl.h"

namespace platform::controls {

// Fills the header (sender, its id, code) and sends the record to the parent;
// 0 when there is no parent.
LRESULT SendNotify(HWND control, UINT code, NMHDR& hdr);
inline LRESULT SendNotify(HWND control, UINT code) {
  NMHDR hdr;
  return SendNotify(control, code, hdr);
}

}  // namespace platform::controls
