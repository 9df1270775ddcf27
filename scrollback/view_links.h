// What a tap on a link in a view does: an address opens in the browser
// here; joining a channel is carried out above this layer, by the procedure
// the layer that carries out commands puts here.
#pragma once

#include <string>

#include "platform/types.h"

// Joins `channel` ("#name") for the tab the view belongs to.
using ViewJoinProc = void (*)(platform::HWND view, const std::u16string& channel);

// Null: a tap on a channel does nothing.
struct ViewLinks {
  ViewJoinProc join = nullptr;
};
ViewLinks& ViewLinkProcs();

// A short tap at (x, y) of the view's client area: opens the link under
// it. False when no link lies under the point.
bool ColorEdit_TapLink(platform::HWND view, int x, int y);
