// The "Settings" dialog's frame: opcje's message table, the page strip and
// the table of which controls each page shows, and the command and
// notification tables.
#include "options/options_dialog.h"

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/messages.h"
#include "display/inputbox.h"
#include "options/colors_page.h"
#include "options/options_frame.h"
#include "options/pages_settings.h"
#include "options/server_dialogs.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "storage/config.h"
#include "whisper/dictionary.h"
#include "whisper/suggestions.h"

using namespace platform;

namespace {
// A page without a second range.
constexpr IdRange kNoRange{1, 0};
}  // namespace

// Indexed by OptionsPage, so the row order must match both the enum and the tab order. Ranges are
// inclusive. Info stops at 1510 because 1511 to 1517 belong to its sub-pages in kSpecialListPages,
// and those have to be shown and hidden separately.
const PageControls kOptionPages[PAGE_COUNT] = {
    {u"Connection", {{1101, 1118}, kNoRange}}, {u"Options", {{1201, 1211}, kNoRange}},
    {u"Colors", {{1301, 1313}, {1351, 1357}}}, {u"Sounds", {{1401, 1406}, kNoRange}},
    {u"Info", {{1501, 1510}, kNoRange}},       {u"Files", {{1601, 1617}, kNoRange}},
};

// Indexed by SpecialListPage. These controls show only while Info is the current page, so leaving
// Info has to hide the current row as well.
const PageControls kSpecialListPages[SUBPAGE_COUNT] = {
    {u"Ignores", {{1511, 1512}, kNoRange}},
    {u"Highlights", {{1513, 1514}, kNoRange}},
    {u"Notify", {{1515, 1517}, kNoRange}},
};

namespace {

// The platform's full-screen set-up: the title bar's done button, the soft
// keyboard down, the whole screen without a menu bar.
constexpr DWORD kFullScreenFlags = SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_FULLSCREENNOMENUBAR;
// The page strip when the client area cannot be had.
constexpr int kFallbackWidth = 240;
constexpr int kFallbackHeight = 224;
// The suggestions the dialog's fields offer.
constexpr int kFieldWhispers = 1;

// Both bounds are inclusive, so the unused range {1, 0} runs zero times: 1 <= 0 fails at once.
void ShowControls(HWND dialog, const PageControls& controls, bool show) {
  for (const IdRange& range : controls.ranges) {
    for (int id = range.first; id <= range.last; ++id) {
      // Identifiers without a control are skipped.
      if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, show ? SW_SHOW : SW_HIDE);
    }
  }
}

// The state and the mask name the same two bits, so the row's other state bits stay untouched. A
// null list, left by a failed creation, is ignored.
void SelectFirstRow(HWND list) {
  if (!list) return;
  ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetFocus(list);
}

// BN_CLICKED is 0, so a command whose wParam is the bare identifier counts as a click too: wParam
// 1 gives IDOK with code 0.
bool Clicked(int code) {
  return code == BN_CLICKED;
}

// ---- opening ----

void FullScreen(HWND dialog) {
  SHINITDLGINFO init;
  // SHInitDialog reads dwFlags only when the mask says so.
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  init.dwFlags = kFullScreenFlags;
  if (!SHInitDialog(&init)) LogError(u"SHInitDialog", u"opcje WM_INITDIALOG");
  // The window of the soft keyboard's button is shown after the set-up, so that the keyboard can
  // still be raised in a dialog without a menu bar.
  if (HWND sip = FindWindow(u"MS_SIPBUTTON", nullptr)) ShowWindow(sip, SW_SHOW);
}

void CreateRunTimeWindows(HWND dialog, OptionsState& state) {
  ColorsPageState& colors = state.colors;
  colors.palette = OpTworzPalete(dialog, kPaletteColours);
  colors.eventList = OpTworzTxtCol(dialog);
  colors.userList = OpTworzListCol(dialog);
  colors.inputList = OpTworzEditCol(dialog);
  colors.blendTrack = OpTworzBlendTrack(dialog);
  state.soundList = OpTworzSounds(dialog);
  state.subStrip = OpSpList_TworzTab(dialog);
  // The page strip comes last: OpTworzTab hides the controls of all pages, and GetDlgItem finds
  // only windows that already exist. A page's window made after it would miss that hiding.
  state.pageStrip = OpTworzTab(dialog);
}

INT_PTR OnInitDialog(HWND dialog, OptionsState& state, WPARAM, LPARAM) {
  // The reset must come before the windows are made, or it would wipe the handles
  // CreateRunTimeWindows has just stored. It also drops whatever an earlier opening left behind.
  state = OptionsState{};
  FullScreen(dialog);
  CreateRunTimeWindows(dialog, state);
  state.page = PAGE_CONNECTION;
  // Building the strip has hidden all pages, so only the first one needs showing.
  OpPokazStrone(dialog, state.page, true);
  state.subPage = SUBPAGE_IGNORES;
  wczytaj_ustawienia(dialog, state);
  OpColorsStart(dialog, state.colors);
  OpInitFunctions(dialog);
  return TRUE;
}

// ---- notifications ----

void SwitchPage(HWND dialog, OptionsState& state) {
  // state.page still names the page being left, so it is hidden before the new selection is read.
  // Going from Info (4) to Sounds (3) hides 1501 to 1510 and the current sub-page, then shows 1401
  // to 1406 and selects the first sound.
  OpPokazStrone(dialog, state.page, false);
  if (state.page == PAGE_INFO) OpSpList_PokazStrone(dialog, state.subPage, false);
  const int page = TabCtrl_GetCurSel(state.pageStrip);
  if (page < 0 || page >= PAGE_COUNT) {
    // With no valid selection state.page is kept, and the page hidden above is shown again below.
    LogError(u"TabCtrl_GetCurSel", u"opcje WM_NOTIFY");
  } else {
    state.page = page;
  }
  OpPokazStrone(dialog, state.page, true);
  if (state.page == PAGE_COLORS) {
    SelectFirstRow(state.colors.eventList);
  } else if (state.page == PAGE_SOUNDS) {
    SelectFirstRow(state.soundList);
    // Also when row 0 was selected already and no change was reported.
    OpSoundPokaz(dialog, state.soundList, 0);
  } else if (state.page == PAGE_INFO) {
    OpSpList_PokazStrone(dialog, state.subPage, true);
  }
  // Showing the Colors page's range shows the palette too.
  OpUkryjPalete(dialog, state.colors);
}

// Any notification from the strip hides the palette, even when the tab does not change.
bool OnPageStrip(HWND dialog, OptionsState& state, const NMHDR& header, LRESULT&) {
  OpUkryjPalete(dialog, state.colors);
  if (header.code == TCN_SELCHANGE) SwitchPage(dialog, state);
  return true;
}

// The return value says whether the notification was handled; result carries the answer the
// control gets, which custom draw depends on.
bool OnColorsNotify(HWND dialog, OptionsState& state, const NMHDR& header, LRESULT& result) {
  // The page hides the palette itself (not for custom draw).
  return OpColorsNotify(dialog, state.colors, &header, result);
}

// The header may be read as an NMLISTVIEW only once the code is known to be LVN_ITEMCHANGED, so
// that test has to stay first.
bool OnSoundList(HWND dialog, OptionsState& state, const NMHDR& header, LRESULT&) {
  if (header.code != LVN_ITEMCHANGED) return false;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  // A row losing its selection says nothing about the combo.
  if (!(change.uNewState & LVIS_SELECTED) || (change.uOldState & LVIS_SELECTED)) return true;
  OpSoundPokaz(dialog, state.soundList, change.iItem);
  return true;
}

bool OnSubStrip(HWND dialog, OptionsState& state, const NMHDR& header, LRESULT&) {
  if (header.code == TCN_SELCHANGE) OpSpListSwitch(dialog, state);
  return true;
}

// One inclusive range of control identifiers. A handler returning false leaves the notification to
// the default handling; its last parameter is the answer for the control.
struct NotifyRoute {
  int first;
  int last;
  bool (*handler)(HWND, OptionsState&, const NMHDR&, LRESULT&);
};

// The ranges do not overlap, so the order of the rows does not matter. A new row must keep it that
// way, because OnNotify stops at the first match.
constexpr NotifyRoute kNotifyRoutes[] = {
    {IDC_OPT_PAGES, IDC_OPT_PAGES, &OnPageStrip},
    {IDC_COLORS_EVENTS, IDC_COLORS_INPUT, &OnColorsNotify},
    {IDC_COLORS_BLEND, IDC_COLORS_BLEND, &OnColorsNotify},
    {IDC_OPT_SND_LIST, IDC_OPT_SND_LIST, &OnSoundList},
    {IDC_OPT_SUBPAGES, IDC_OPT_SUBPAGES, &OnSubStrip},
};

INT_PTR OnNotify(HWND dialog, OptionsState& state, WPARAM, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return FALSE;
  const int from = static_cast<int>(header->idFrom);
  for (const NotifyRoute& route : kNotifyRoutes) {
    if (from < route.first || from > route.last) continue;
    LRESULT result = 0;
    if (!route.handler(dialog, state, *header, result)) return FALSE;
    // For WM_NOTIFY a dialog procedure's return value only says "handled"; the control's answer
    // travels in DWL_MSGRESULT. It is set right before returning, since messages handled in
    // between could overwrite it.
    SetWindowLong(dialog, DWL_MSGRESULT, result);
    return TRUE;
  }
  return FALSE;
}

// ---- commands ----

void OnOk(HWND dialog, OptionsState& state, int, int code) {
  // The settings are saved before RegCzytajKolory runs on the program's colours, and the dialog is
  // ended last. IDOK becomes the result of the modal call.
  if (!Clicked(code)) return;
  zapisz_ustawienia(dialog, state);
  RegCzytajKolory(App().colours);
  SHSipPreference(dialog, SIP_FORCEDOWN);
  if (!EndDialog(dialog, IDOK)) LogError(u"EndDialog", u"opcje WM_COMMAND IDOK");
}

// All notification codes are passed on unfiltered; telling clicks from other codes is left to
// OpColorsCommand.
void OnColorsCommand(HWND dialog, OptionsState& state, int id, int code) {
  OpColorsCommand(dialog, state.colors, id, code);
}

// Runs when the drop-down closes, whether or not the choice changed, and not for each entry passed
// on the way.
void OnNetworkCombo(HWND dialog, OptionsState& state, int, int code) {
  if (code == CBN_CLOSEUP) SrvPokazSerwery(dialog, state.servers);
}

// CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, which is why callers test for a
// negative value.
int SelectedServerItem(HWND dialog) {
  return static_cast<int>(SendDlgItemMessage(dialog, IDC_OPT_SERVER, CB_GETCURSEL, 0, 0));
}

// The procedure receives the address of the edited list as its start parameter. The call returns
// only after the dialog has closed, so the address stays good throughout. A result of -1 means the
// dialog could not be created; other results are ignored.
void RunServerDialog(HWND dialog, OptionsState& state, DLGPROC proc, std::u16string_view call,
                     std::u16string_view caller) {
  const INT_PTR result =
      DialogBoxParam(App().instance, IDD_SERVER, dialog, proc, reinterpret_cast<LPARAM>(&state.servers));
  if (result == -1) LogError(call, caller);
}

void OnServerAdd(HWND dialog, OptionsState& state, int, int code) {
  if (!Clicked(code)) return;
  RunServerDialog(dialog, state, &srvprocadd, u"DialogBoxParam", u"opcje WM_COMMAND IDS_SERVER_ADD");
}

// The combo box is asked only after a real click, and with nothing selected no dialog opens.
void OnServerEdit(HWND dialog, OptionsState& state, int, int code) {
  if (!Clicked(code) || SelectedServerItem(dialog) < 0) return;
  RunServerDialog(dialog, state, &srvprocedit, u"DialogBoxParam2", u"opcje WM_COMMAND IDS_SERVER_EDIT");
}

void OnServerDelete(HWND dialog, OptionsState& state, int, int code) {
  if (!Clicked(code)) return;
  // The index taken here still fits after the question, because the message box is modal and keeps
  // the user from changing the selection meanwhile.
  const int item = SelectedServerItem(dialog);
  if (item < 0) return;
  if (MessageBox(dialog, u"Are you sure?", u"Delete server", MB_YESNO) == IDYES) {
    SrvUsunSerwer(dialog, item, state.servers);
  }
}

// All fields share one suggestion window. DbWhisperNotify gets the current handle and its return
// value replaces it, so dropping that value would leave state.whisper out of date.
void OnField(HWND dialog, OptionsState& state, int id, int code) {
  HWND field = GetDlgItem(dialog, id);
  state.whisper = DbWhisperNotify(state.whisper, field, code, GetParent(field), kFieldWhispers);
}

// The box is flipped by code, so it must not have an automatic style: it would flip twice per
// click and end up unchanged.
void OnCheckBox(HWND dialog, OptionsState&, int id, int code) {
  if (Clicked(code)) OpPrzelaczCheck(dialog, id);
}

void OnSoundsEnable(HWND dialog, OptionsState&, int id, int code) {
  if (!Clicked(code)) return;
  // Flipped before the refresh, because OpSoundsRefresh gets only the dialog and must meet the new
  // state there.
  OpPrzelaczCheck(dialog, id);
  OpSoundsRefresh(dialog);
}

void OnSoundCombo(HWND dialog, OptionsState& state, int, int code) {
  if (code == CBN_CLOSEUP) OpSoundUstaw(dialog, state.soundList);
}

void OnPlay(HWND dialog, OptionsState&, int, int code) {
  if (Clicked(code)) TestujDzwiek(dialog);
}

void OnListAdd(HWND dialog, OptionsState& state, int, int code) {
  if (Clicked(code)) OpSpListAdd(dialog, state);
}

void OnListDel(HWND dialog, OptionsState& state, int, int code) {
  if (Clicked(code)) OpSpListDel(dialog, state);
}

// Only an explicit Yes counts; a message box that fails to open returns 0 and is taken as No.
bool AskWarning(HWND dialog, const char16_t* question) {
  return MessageBox(dialog, question, u"Warning", MB_YESNO) == IDYES;
}

// The dictionary is flushed and restored at once, not on OK.
void OnFlush(HWND dialog, OptionsState&, int, int code) {
  if (Clicked(code) && AskWarning(dialog, u"Erase current whispers?")) DbTworzSlownik(1);
}

void OnPrevious(HWND dialog, OptionsState&, int, int code) {
  if (Clicked(code) && AskWarning(dialog, u"Restore previous whispers?")) DbRestore();
}

// Unlike a notification handler, this one cannot decline: a matching range means the command was
// handled.
struct CommandRoute {
  int first;
  int last;
  void (*handler)(HWND, OptionsState&, int id, int code);
};

// Ranges lean on the numbering in options_ids.h: 1601 to 1604 takes in IDC_OPT_LOGPRIV (1602)
// without naming it. A new control numbered inside a range gets that range's handler, and
// overlapping rows would let the earlier one win.
constexpr CommandRoute kCommandRoutes[] = {
    {IDOK, IDOK, &OnOk},
    {IDC_PALETTE_FIRST, IDC_PALETTE_LAST, &OnColorsCommand},
    {IDC_OPT_NETWORK, IDC_OPT_NETWORK, &OnNetworkCombo},
    {IDS_SERVER_ADD, IDS_SERVER_ADD, &OnServerAdd},
    {IDS_SERVER_EDIT, IDS_SERVER_EDIT, &OnServerEdit},
    {IDS_SERVER_DELETE, IDS_SERVER_DELETE, &OnServerDelete},
    {IDC_OPT_NICK, IDC_OPT_NICK, &OnField},
    {IDC_OPT_ALTERNICK, IDC_OPT_ALTERNICK, &OnField},
    {IDC_OPT_FULLNAME, IDC_OPT_FULLNAME, &OnField},
    {IDC_OPT_EMAIL, IDC_OPT_EMAIL, &OnField},
    {IDC_OPT_SHORT_JP, IDC_OPT_REJOIN, &OnCheckBox},
    {IDC_OPT_RECONNECT, IDC_OPT_SPLASH, &OnCheckBox},
    {IDC_COLORS_TEXT_LABEL, ID_COLORS_BKCOLOR, &OnColorsCommand},
    {IDS_COLORS_DEFAULT, IDC_COLORS_BMPFILE, &OnColorsCommand},
    {ID_COLORS_MORE, ID_COLORS_MORE, &OnColorsCommand},
    {IDC_OPT_SND_ENABLE, IDC_OPT_SND_ENABLE, &OnSoundsEnable},
    {IDC_OPT_SND_FILE, IDC_OPT_SND_FILE, &OnSoundCombo},
    {IDC_OPT_SND_PLAY, IDC_OPT_SND_PLAY, &OnPlay},
    {IDC_OPT_TSTAMPS, IDC_OPT_TSTAMPS, &OnCheckBox},
    {IDC_OPT_PARTMSG, IDC_OPT_PARTMSG, &OnField},
    {IDC_OPT_QUITMSG, IDC_OPT_QUITMSG, &OnField},
    {IDS_SPLIST_ADD, IDS_SPLIST_ADD, &OnListAdd},
    {IDS_SPLIST_DEL, IDS_SPLIST_DEL, &OnListDel},
    {IDC_OPT_EN_IGNORE, IDC_OPT_EN_IGNORE, &OnCheckBox},
    {IDC_OPT_EN_HLIGHTS, IDC_OPT_EN_HLIGHTS, &OnCheckBox},
    {IDC_OPT_EN_NOTIFY, IDC_OPT_EN_NOTIFY, &OnCheckBox},
    {IDC_OPT_NOT_WHOIS, IDC_OPT_NOT_WHOIS, &OnCheckBox},
    {IDC_OPT_LOGCHAN, IDC_OPT_DEBUG, &OnCheckBox},
    {IDC_OPT_LOGPATH, IDC_OPT_LOGPATH, &OnField},
    {IDC_OPT_WHSP_ENABLE, IDC_OPT_WHSP_BACK, &OnCheckBox},
    {IDC_OPT_FLUSH, IDC_OPT_FLUSH, &OnFlush},
    {IDC_OPT_PREVIOUS, IDC_OPT_PREVIOUS, &OnPrevious},
};

// Any other command (IDCANCEL among them) is left to the default handling:
// the dialog has no cancel.
INT_PTR OnCommand(HWND dialog, OptionsState& state, WPARAM wParam, LPARAM) {
  // The low word is the control and the high word its notification code: wParam 0x450 is 1104,
  // IDS_SERVER_ADD, with code 0, a click.
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  for (const CommandRoute& route : kCommandRoutes) {
    if (id < route.first || id > route.last) continue;
    route.handler(dialog, state, id, code);
    return TRUE;
  }
  return FALSE;
}

// ---- the rest ----

INT_PTR OnDrawItem(HWND, OptionsState&, WPARAM, LPARAM lParam) {
  if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) OpDrawButton(*item);
  return TRUE;
}

INT_PTR OnHScroll(HWND dialog, OptionsState& state, WPARAM wParam, LPARAM) {
  // Only the scroll code is passed on; the position in the high word means something for thumb
  // codes alone.
  OpColorsHScroll(dialog, state.colors, LOWORD(wParam));
  return TRUE;
}

INT_PTR OnCtlColorBtn(HWND dialog, OptionsState&, WPARAM wParam, LPARAM) {
  // The colour messages are an exception among dialog messages: the brush is returned directly and
  // not through DWL_MSGRESULT.
  return OpCtlColorBtn(dialog, reinterpret_cast<HDC>(wParam));
}

INT_PTR OnCtlColorStatic(HWND dialog, OptionsState&, WPARAM wParam, LPARAM lParam) {
  return OpCtlColorStatic(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
}

INT_PTR OnSettingChange(HWND dialog, OptionsState& state, WPARAM wParam, LPARAM) {
  if (wParam != SPI_SETSIPINFO) return FALSE;
  // The shift goes in and the new one comes back. A field covered by 30 pixels turns 0 into 30;
  // lowering the keyboard moves the dialog back and gives 0. On failure the old value returns, so
  // the record still matches the dialog's position.
  state.shift = KlawEkrDopasuj(dialog, state.shift);
  return TRUE;
}

INT_PTR OnPickedColour(HWND dialog, OptionsState& state, WPARAM wParam, LPARAM) {
  OpColorsPicked(dialog, state.colors, static_cast<COLORREF>(wParam));
  return TRUE;
}

INT_PTR OnNewServerList(HWND, OptionsState& state, WPARAM wParam, LPARAM) {
  // Assigned by value, so the state keeps no pointer to the sender's list. A null pointer leaves
  // the held list as it is.
  if (const auto* list = reinterpret_cast<const ServerList*>(wParam)) state.servers = *list;
  return TRUE;
}

// The suggestion window asks to be closed: the field gets the focus back.
INT_PTR OnCloseWhisper(HWND, OptionsState& state, WPARAM wParam, LPARAM lParam) {
  // A window named in lParam takes precedence over the remembered one; with 0 the remembered one
  // is closed.
  if (lParam) state.whisper = reinterpret_cast<HWND>(lParam);
  if (state.whisper && !DestroyWindow(state.whisper)) LogError(u"DestroyWindow", u"opcje WM_APP+10");
  // Forgotten even if destroying failed, and before the focus moves: the focus change can bring a
  // notification to OnField, which would otherwise pass on the dead handle.
  state.whisper = nullptr;
  if (HWND field = reinterpret_cast<HWND>(wParam)) Focus2Input(field);
  return TRUE;
}

struct MessageRoute {
  UINT msg;
  INT_PTR (*handler)(HWND, OptionsState&, WPARAM, LPARAM);
};

// Each message has one row; a message without a row makes opcje return FALSE, which leaves it to
// the dialog manager.
constexpr MessageRoute kMessageRoutes[] = {
    {WM_INITDIALOG, &OnInitDialog},
    {WM_NOTIFY, &OnNotify},
    {WM_COMMAND, &OnCommand},
    {WM_DRAWITEM, &OnDrawItem},
    {WM_HSCROLL, &OnHScroll},
    {WM_CTLCOLORBTN, &OnCtlColorBtn},
    {WM_CTLCOLORSTATIC, &OnCtlColorStatic},
    {WM_SETTINGCHANGE, &OnSettingChange},
    {UM_PICKEDCOLOR, &OnPickedColour},
    {UM_NEWSERVERLIST, &OnNewServerList},
    {UM_CLOSEWHISPER, &OnCloseWhisper},
};

}  // namespace

// Handlers can be re-entered: selecting a row in SwitchPage makes the list send LVN_ITEMCHANGED
// through here before SwitchPage goes on. Both calls work on the one Options() state, so it must
// be consistent before such a call.
INT_PTR opcje(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  for (const MessageRoute& route : kMessageRoutes) {
    if (route.msg == msg) return route.handler(dialog, Options(), wParam, lParam);
  }
  return FALSE;
}

// ---- the page strip ----

HWND OpTworzTab(HWND dialog) {
  RECT client{0, 0, kFallbackWidth, kFallbackHeight};
  if (!GetClientRect(dialog, &client)) {
    LogError(u"GetClientRect", u"OpTworzTab");
    client = RECT{0, 0, kFallbackWidth, kFallbackHeight};
  }
  // For a child window the menu parameter carries the control identifier, which is how OnNotify
  // recognises the strip. The client area starts at 0, 0, so right and bottom serve as width and
  // height.
  HWND strip = CreateWindowEx(
      WS_EX_CLIENTEDGE, WC_TABCONTROL, u"zakladki", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
      dialog, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(IDC_OPT_PAGES)), App().instance, nullptr);
  if (!strip) {
    LogError(u"CreateWindowEx", u"OpTworzTab");
    return nullptr;
  }
  // The strip fills the whole client area and would cover the pages' controls if it stayed on top.
  OpPlaceBehind(strip, u"OpTworzTab");
  OpGiveTexture(strip, u"OpTworzTab");
  OpTworzZakladki(dialog, strip);
  return strip;
}

// Tabs are added in table order, so a tab's index equals its OptionsPage value, which SwitchPage
// relies on. Every page ends up hidden; the caller shows the one it wants.
void OpTworzZakladki(HWND dialog, HWND pageStrip) {
  for (int page = 0; page < PAGE_COUNT; ++page) {
    OpDodajZakladke(pageStrip, kOptionPages[page].caption);
    OpPokazStrone(dialog, page, false);
  }
}

int OpDodajZakladke(HWND strip, const char16_t* caption) {
  TCITEM item;
  // Only the text member is marked valid, so the members left unset are not read.
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPWSTR>(caption);
  // Inserting at the current count appends: the first tab gets index 0, the next 1. A failure
  // returns -1.
  const int index = TabCtrl_InsertItem(strip, TabCtrl_GetItemCount(strip), &item);
  if (index < 0) LogError(u"TabCtrl_InsertItem", u"OpDodajZakladke");
  return index;
}

void OpPokazStrone(HWND dialog, int page, bool show) {
  // The table has no row for such a page, so nothing is shown or hidden.
  if (page < 0 || page >= PAGE_COUNT) return;
  ShowControls(dialog, kOptionPages[page], show);
}

void OpSpList_PokazStrone(HWND dialog, int subPage, bool show) {
  if (subPage < 0 || subPage >= SUBPAGE_COUNT) return;
  ShowControls(dialog, kSpecialListPages[subPage], show);
}

int OpPrzelaczCheck(HWND dialog, int checkBox) {
  // Anything but checked becomes checked, the indeterminate state included. The return value is
  // the new state, not the old one.
  const UINT state = IsDlgButtonChecked(dialog, checkBox) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  CheckDlgButton(dialog, checkBox, state);
  return state == BST_CHECKED ? 1 : 0;
}
