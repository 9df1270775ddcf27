// InitCommonControlsEx and the registry of common control classes.
#include <algorithm>
#include <vector>

#include "controls/commctrl_registrars.h"
#include "platform/commctrl.h"
#include "platform/error.h"

namespace platform {
namespace {

// One registration function and the ICC_ bits that ask for it; a single shared bit is enough to
// run it.
struct Registrar {
  DWORD flags;
  void (*fn)();
};

// Built on the first call, so it can be used even from another file's static initialiser.
std::vector<Registrar>& Registrars() {
  static std::vector<Registrar> list;
  return list;
}

// The window system forgets classes on reset; this runs them all again.
void RunAllRegistrars() {
  for (const Registrar& r : Registrars()) r.fn();
}

}  // namespace

namespace detail {

void AddCommonControlRegistrar(DWORD iccFlags, void (*registrar)()) {
  if (!registrar) return;
  auto& list = Registrars();
  // Entries are told apart by function alone. Adding the same one again with other flags keeps the
  // first flags, though the function still runs at once below.
  const bool known =
      std::any_of(list.begin(), list.end(), [&](const Registrar& r) { return r.fn == registrar; });
  if (!known) list.push_back(Registrar{iccFlags, registrar});
  AddSystemClassRegistrar(&RunAllRegistrars);
  registrar();
}

}  // namespace detail

void RegisterCommonControlClasses() {
  controls::RegisterListViewClass();
  controls::RegisterTabControlClass();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  // The size is checked before dwICC is read. Bits that match no class are ignored, and the answer
  // is still TRUE.
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (init->dwICC & ICC_LISTVIEW_CLASSES) controls::RegisterListViewClass();
  if (init->dwICC & ICC_TAB_CLASSES) controls::RegisterTabControlClass();
  for (const Registrar& r : Registrars()) {
    if (init->dwICC & r.flags) r.fn();
  }
  return TRUE;
}

void InitCommonControls() {
  INITCOMMONCONTROLSEX init;
  init.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&init);
}

}  // namespace platform
