// Building a dialog from its template.
#include <algorithm>
#include <map>

#include "dialogs/caption_bar.h"
#include "dialogs/dialog_internal.h"
#include "platform/controls.h"
#include "platform/error.h"
#include "platform/textcase.h"

namespace platform {

namespace {

// Stores dialog templates by id and turns a template into a live window with its controls.
// CreateDialogParam looks a template up and passes a copy to CreateDialogIndirectParam, which
// leads to CreateFromTemplate, where the building happens. The order there matters: the font fixes
// the base units, these fix each pixel position, the state record is attached before the controls
// are made, and WM_INITDIALOG is sent once they all exist. Until the record is attached, each
// failure path must delete an owned font itself; after that the record has it.
std::map<int, DialogTemplate>& DialogResources() {
  static std::map<int, DialogTemplate> resources;
  return resources;
}

// Point sizes become pixel heights at 96 dots per inch, rounded.
constexpr int kDpi = 96;
constexpr int kPointsPerInch = 72;

// Returns null when the template asks for no font or has no positive size. owned becomes true only
// for a font really created, so the caller knows whether there is one to delete.
HFONT CreateDialogFont(const DialogTemplate& t, bool& owned) {
  owned = false;
  if (!(t.style & DS_SETFONT) || t.pointSize <= 0) return nullptr;
  LOGFONT lf;
  // Adding half of 72 rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11. The
  // negative sign asks for character height rather than cell height.
  lf.lfHeight = -((t.pointSize * kDpi + kPointsPerInch / 2) / kPointsPerInch);
  const std::size_t n = std::min<std::size_t>(t.fontFace.size(), LF_FACESIZE - 1);
  std::copy_n(t.fontFace.begin(), n, lf.lfFaceName);
  HFONT font = CreateFontIndirect(&lf);
  owned = font != nullptr;
  return font;
}

RECT Pixels(int x, int y, int cx, int cy, SIZE base) {
  // cx and cy travel in the right and bottom fields as sizes, not edges, which is why they are
  // added to the position afterwards.
  const RECT pos = dialogs::DialogUnitsToPixels(RECT{x, y, cx, cy}, base);
  // Position and size convert separately, as the handheld does.
  return RECT{pos.left, pos.top, pos.left + pos.right, pos.top + pos.bottom};
}

// When hi is below lo the result is lo, so the lower bound wins.
int Clamp(int v, int lo, int hi) {
  return std::max(lo, std::min(v, hi));
}

// Where the dialog's own rectangle goes on the screen: relative to the owner's
// client area, or absolute, or centred; the caption bar above it; all kept on
// the screen.
RECT ScreenRectOf(const DialogTemplate& t, RECT r, HWND owner) {
  const int captionH = (t.style & WS_CAPTION) ? kDialogCaptionHeight : 0;
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  // The template's y is the top of the caption bar, so the dialog itself starts below it.
  POINT origin{r.left, r.top + captionH};
  if (t.style & DS_CENTER) {
    const RECT work = GetWorkArea();
    // Centres bar and dialog as one block: in a work area 320 high, a dialog of 100 with a bar of
    // 24 starts at 98 + 24 = 122.
    origin = POINT{work.left + (work.right - work.left - w) / 2,
                   work.top + (work.bottom - work.top - h - captionH) / 2 + captionH};
  } else if (owner && !(t.style & DS_ABSALIGN)) {
    ClientToScreen(owner, &origin);
  }
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  origin.x = Clamp(origin.x, 0, std::max(0, sw - w));
  // The lower bound leaves room for the bar above. A dialog too tall for the screen keeps its top
  // visible and runs off the bottom.
  origin.y = Clamp(origin.y, captionH, std::max(captionH, sh - h));
  return RECT{origin.x, origin.y, origin.x + w, origin.y + h};
}

// Climbs from a child control to the window that holds it, since a child window cannot own
// another; null stays null.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

// Template order becomes creation order and with it the Tab order. The first failure stops the
// loop and leaves the earlier controls in place; the caller destroys them along with the dialog.
bool CreateItems(HWND dialog, const DialogTemplate& t, HFONT font, SIZE base, HINSTANCE instance) {
  for (const DialogItemTemplate& item : t.items) {
    const RECT r = Pixels(item.x, item.y, item.cx, item.cy, base);
    HWND control =
        CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, r.left,
                       r.top, r.right - r.left, r.bottom - r.top, dialog,
                       reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), instance, nullptr);
    if (!control) return false;
    // No redraw is requested because the dialog is still hidden.
    if (font) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return true;
}

// The template's default push button answers Enter; IDOK without one.
int DefaultButtonOf(const DialogTemplate& t) {
  for (const DialogItemTemplate& item : t.items) {
    const bool button = CompareNoCase(item.className, WC_BUTTON) == 0;
    // The button type is a value in the low style bits, not a flag, so it must be masked out
    // before comparing. The first match wins.
    if (button && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return item.id;
  }
  return IDOK;
}

}  // namespace

void RegisterDialogResource(int id, DialogTemplate dialog) {
  // Registering an id again replaces its template.
  DialogResources()[id] = std::move(dialog);
}

// The pointer leads into the stored map entry, whose contents change if the same id is registered
// again.
const DialogTemplate* FindDialogResource(int id) {
  auto& resources = DialogResources();
  auto it = resources.find(id);
  return it == resources.end() ? nullptr : &it->second;
}

namespace dialogs {

HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (t.className.empty() && !EnsureDialogClass()) return nullptr;
  auto state = std::make_unique<DialogState>();
  state->modal = modal;
  state->defaultId = DefaultButtonOf(t);
  state->font = CreateDialogFont(t, state->ownsFont);
  state->baseUnits = BaseUnitsOf(state->font);
  const SIZE base = state->baseUnits;
  const bool child = (t.style & WS_CHILD) != 0;
  const RECT pixels = Pixels(t.x, t.y, t.cx, t.cy, base);
  // A child dialog keeps coordinates relative to its parent; only a top-level one is placed and
  // kept on the screen.
  const RECT r = child ? pixels : ScreenRectOf(t, pixels, owner ? TopLevelOf(owner) : nullptr);
  // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run.
  HWND dialog =
      CreateWindowEx(t.exStyle, t.className.empty() ? WC_DIALOG : t.className.c_str(), t.caption.c_str(),
                     t.style & ~WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     child ? owner : (owner ? TopLevelOf(owner) : nullptr), nullptr, instance, nullptr);
  if (!dialog) {
    if (state->ownsFont) DeleteObject(state->font);
    return nullptr;
  }
  // A template may name its own window class, and that class must reserve the extra bytes in which
  // the state record and the dialog procedure are stored.
  if (GetClassLong(dialog, GCL_CBWNDEXTRA) < DLGWINDOWEXTRA) {
    DestroyWindow(dialog);
    if (state->ownsFont) DeleteObject(state->font);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Kept in a local because state is empty after the move below.
  HFONT font = state->font;
  AttachState(dialog, std::move(state));
  SetWindowLong(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if ((t.style & WS_CAPTION) && !child) StateOf(dialog)->caption = CreateCaptionBar(dialog);
  if (font) SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!CreateItems(dialog, t, font, base, instance)) {
    // DestroyWindow may change the last error, so the one from the failed control is saved and
    // restored.
    const DWORD error = GetLastError();
    DestroyWindow(dialog);
    SetLastError(error);
    return nullptr;
  }
  HWND first = FirstTabStop(dialog);
  const LRESULT focusDefault =
      SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), static_cast<LPARAM>(param));
  // The procedure may have destroyed the dialog while handling WM_INITDIALOG.
  if (!IsWindow(dialog)) return nullptr;
  // A zero answer means the procedure has set the focus itself, so it is left alone.
  if (focusDefault && first && IsWindow(first)) FocusControl(dialog, first);
  // A modal dialog is returned still hidden, and one that was ended during WM_INITDIALOG is not
  // shown.
  if ((t.style & WS_VISIBLE) && !modal) {
    DialogState* s = StateOf(dialog);
    if (s && !s->ended) ShowWindow(dialog, SW_SHOW);
  }
  return dialog;
}

}  // namespace dialogs

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                               LPARAM param) {
  return dialogs::CreateFromTemplate(instance, dialog, owner, proc, param, false);
}

HWND CreateDialogParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param) {
  const DialogTemplate* t = FindDialogResource(templateId);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const DialogTemplate copy = *t;  // the procedure may register templates while it runs
  return CreateDialogIndirectParam(instance, copy, owner, proc, param);
}

}  // namespace platform
