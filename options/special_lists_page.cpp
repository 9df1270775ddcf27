// The Info page's special lists: the sub-tab strip "Ignores", "Highlights",
// "Notify", and the "Add" and "Del" buttons that edit the shown list's combo.
// The combos reach the settings only when the dialog is accepted.
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/prompt_answers.h"
#include "options/options_dialog.h"
#include "options/options_frame.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/resources.h"

using namespace platform;

namespace {

constexpr int kSubStripX = 10;
constexpr int kSubStripY = 170;
constexpr int kSubStripWidth = 220;
constexpr int kSubStripHeight = 95;

constexpr int kListCombos[SUBPAGE_COUNT] = {IDS_SPLIST_IGNORES, IDS_SPLIST_HLIGHTS, IDS_SPLIST_NOTIFY};

// The combo of the sub-page the strip shows, or 0 (logged) when the strip
// cannot say.
int CurrentCombo(const OptionsState& state, std::u16string_view caller) {
  const int subPage = TabCtrl_GetCurSel(state.subStrip);
  if (subPage < 0 || subPage >= SUBPAGE_COUNT) {
    LogError(u"TabCtrl_GetCurSel", caller);
    return 0;
  }
  return kListCombos[subPage];
}

LRESULT ComboMessage(HWND dialog, int combo, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendDlgItemMessage(dialog, combo, msg, wParam, lParam);
}

}  // namespace

HWND OpSpList_TworzTab(HWND dialog) {
  HWND strip = CreateWindowEx(
      0, WC_TABCONTROL, u"SpLists", WS_CHILD, kSubStripX, kSubStripY, kSubStripWidth, kSubStripHeight, dialog,
      reinterpret_cast<HMENU>(static_cast<std::intptr_t>(IDC_OPT_SUBPAGES)), App().instance, nullptr);
  if (!strip) {
    LogError(u"CreateWindowEx", u"OpSpList_TworzTab");
    return nullptr;
  }
  OpPlaceBehind(strip, u"OpSpList_TworzTab");
  OpSpList_TworzZakladki(dialog, strip);
  return strip;
}

void OpSpList_TworzZakladki(HWND dialog, HWND subStrip) {
  for (int subPage = 0; subPage < SUBPAGE_COUNT; ++subPage) {
    OpDodajZakladke(subStrip, kSpecialListPages[subPage].caption);
    OpSpList_PokazStrone(dialog, subPage, false);
  }
}

void OpSpListSwitch(HWND dialog, OptionsState& state) {
  OpSpList_PokazStrone(dialog, state.subPage, false);
  const int subPage = TabCtrl_GetCurSel(state.subStrip);
  if (subPage < 0 || subPage >= SUBPAGE_COUNT) {
    LogError(u"TabCtrl_GetCurSel", u"opcje WM_NOTIFY");
  } else {
    state.subPage = subPage;
  }
  OpSpList_PokazStrone(dialog, state.subPage, true);
}

// The one-field prompt asks for the nick; its key is the combo, which picks
// "Add to ignore list", "Add to highlight list" or "Add to notify list".
void OpSpListAdd(HWND dialog, OptionsState& state) {
  constexpr char16_t kCaller[] = u"opcje WM_COMMAND IDS_SPLIST_ADD";
  const int combo = CurrentCombo(state, kCaller);
  if (combo == 0) return;
  const INT_PTR result = DialogBoxParam(App().instance, IDD_PROMPT1, dialog, PromptProcs().oneField, combo);
  if (result == -1) LogError(u"DialogBoxParam", kCaller);
  if (result != IDOK) return;
  const std::u16string entry = TakePromptAnswer();
  // An empty entry would be stored as a lone blank, which is no entry.
  if (entry.empty()) return;
  const LRESULT found = ComboMessage(dialog, combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(entry.c_str()));
  if (found != CB_ERR) {
    ComboMessage(dialog, combo, CB_SETCURSEL, 0, 0);
    return;
  }
  const LRESULT added = ComboMessage(dialog, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  if (added < 0) {
    LogError(u"CB_ADDSTRING", kCaller);
    return;
  }
  ComboMessage(dialog, combo, CB_SETCURSEL, static_cast<WPARAM>(added), 0);
}

void OpSpListDel(HWND dialog, OptionsState& state) {
  const int combo = CurrentCombo(state, u"opcje WM_COMMAND IDS_SPLIST_DEL");
  if (combo == 0) return;
  const LRESULT selected = ComboMessage(dialog, combo, CB_GETCURSEL, 0, 0);
  if (selected < 0) return;
  if (MessageBox(dialog, u"Are you sure?", u"Delete from list", MB_YESNO) != IDYES) return;
  ComboMessage(dialog, combo, CB_DELETESTRING, static_cast<WPARAM>(selected), 0);
  ComboMessage(dialog, combo, CB_SETCURSEL, 0, 0);
}
