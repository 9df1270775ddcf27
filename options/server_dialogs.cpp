// The network and server combos of the "Connection" page and the "Server"
// dialog that adds a server to the list or edits the selected one.
#include "options/server_dialogs.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/diag_log.h"
#include "base/messages.h"
#include "base/settings_key.h"
#include "display/inputbox.h"
#include "options/options_ids.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/error.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "whisper/suggestions.h"

using namespace platform;

namespace {

// What the user may type into each field; the record holds a few more, so a
// field typed to its limit is kept whole.
constexpr int kNetworkLimit = 60;
constexpr int kServerLimit = 120;
constexpr int kPortsLimit = 60;
constexpr int kPasswordLimit = 60;
// The dialogs offer one completion at a time.
constexpr int kServerWhispers = 1;

constexpr char16_t kFillInText[] = u"You must fill in network,\r\nurl and port fields!";
constexpr char16_t kFillInCaption[] = u"Warning";

// The open "Add" dialog (one at a time): the page it reports to, the list it
// was given, "server" as it was at the opening.
struct AddDialog {
  HWND page = nullptr;
  ServerList* list = nullptr;
  int server = -1;
  HWND whisper = nullptr;
};
// The open "Edit" dialog: the page, the list and the position edited.
struct EditDialog {
  HWND page = nullptr;
  ServerList* list = nullptr;
  int position = -1;
  HWND whisper = nullptr;
};
AddDialog g_add;
EditDialog g_edit;

LRESULT Combo(HWND page, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendDlgItemMessage(page, id, msg, wParam, lParam);
}

LPARAM TextParam(const std::u16string& text) {
  return reinterpret_cast<LPARAM>(text.c_str());
}

// The text of a combo's selected item, empty when none is selected.
std::u16string SelectedText(HWND page, int id) {
  const LRESULT item = Combo(page, id, CB_GETCURSEL, 0, 0);
  if (item == CB_ERR) return {};
  const LRESULT length = Combo(page, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
  if (length == CB_ERR) {
    LogError(u"CB_GETLBTEXTLEN", u"SrvPokazSerwery");
    return {};
  }
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  if (Combo(page, id, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data())) ==
      CB_ERR) {
    LogError(u"CB_GETLBTEXT", u"SrvPokazSerwery");
    return {};
  }
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Adds an item to a combo; its index, or CB_ERR (logged).
LRESULT AddItem(HWND page, int id, const std::u16string& text, std::u16string_view caller) {
  const LRESULT item = Combo(page, id, CB_ADDSTRING, 0, TextParam(text));
  if (item < 0) LogError(u"CB_ADDSTRING", caller);
  return item < 0 ? CB_ERR : item;
}

// Selects the server-combo item that stands for the record at position.
bool SelectServerAt(HWND page, int position) {
  const LRESULT count = Combo(page, IDC_OPT_SERVER, CB_GETCOUNT, 0, 0);
  for (LRESULT item = 0; item < count; ++item) {
    if (Combo(page, IDC_OPT_SERVER, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == position) {
      Combo(page, IDC_OPT_SERVER, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
      return true;
    }
  }
  return false;
}

void SetField(HWND dialog, int id, int limit, const std::u16string& text) {
  SendDlgItemMessage(dialog, id, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  if (!SetDlgItemText(dialog, id, text.c_str())) LogError(u"SetDlgItemText", u"SrvWczytaj");
}

// The whole text of a field, cut to what the record holds.
std::u16string ReadField(HWND dialog, int id, std::size_t capacity) {
  const HWND field = GetDlgItem(dialog, id);
  if (!field) {
    LogError(u"GetDlgItem", u"SrvZapisz");
    return {};
  }
  const int length = GetWindowTextLength(field);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int copied = GetWindowText(field, text.data(), length + 1);
  if (copied == 0) LogError(u"GetWindowText", u"SrvZapisz");
  text.resize(static_cast<std::size_t>(copied));
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

void End(HWND dialog, INT_PTR result, std::u16string_view caller) {
  if (!EndDialog(dialog, result)) LogError(u"EndDialog", caller);
}

// The suggestion window asks to be closed: the field gets the focus back.
void CloseWhisper(HWND& kept, WPARAM field, LPARAM whisper, std::u16string_view caller) {
  if (whisper) kept = reinterpret_cast<HWND>(whisper);
  if (kept && IsWindow(kept) && !DestroyWindow(kept)) LogError(u"DestroyWindow", caller);
  kept = nullptr;
  if (field) Focus2Input(reinterpret_cast<HWND>(field));
}

// The fields that offer completions. Never the password: the suggestion
// list would show its letters unmasked above the field.
bool OffersWhispers(int id, bool withNetwork) {
  return id == IDC_SRV_SERVER || id == IDC_SRV_PORTS || (withNetwork && id == IDC_SRV_NETWORK);
}

HWND Notify(HWND current, HWND dialog, WPARAM wParam, LPARAM lParam) {
  return DbWhisperNotify(current, reinterpret_cast<HWND>(lParam), HIWORD(wParam), dialog, kServerWhispers);
}

// "Add" OK: the new list goes to the page, which takes it as its own.
void AddAccept(HWND dialog) {
  ServerRecord record;
  if (!SrvZapisz(dialog, record)) return;
  ServerList added = *g_add.list;
  added.push_back(std::move(record));
  SendMessage(g_add.page, UM_NEWSERVERLIST, reinterpret_cast<WPARAM>(&added), 0);
  SrvPokazListe(g_add.page, *g_add.list, g_add.server);
  g_add.whisper = nullptr;
  End(dialog, IDOK, u"srvprocadd");
}

void EditAccept(HWND dialog) {
  ServerRecord& record = (*g_edit.list)[static_cast<std::size_t>(g_edit.position)];
  if (!SrvZapisz(dialog, record)) return;
  SrvPokazListe(g_edit.page, *g_edit.list, g_edit.position);
  g_edit.whisper = nullptr;
  End(dialog, IDOK, u"srvprocedit");
}

}  // namespace

void SrvPokazListe(HWND page, const ServerList& list, int position) {
  Combo(page, IDC_OPT_NETWORK, CB_RESETCONTENT, 0, 0);
  for (const ServerRecord& record : list) {
    // The combo compares without case: "EFnet" and "efnet" are one entry.
    if (Combo(page, IDC_OPT_NETWORK, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
              TextParam(record.network)) == CB_ERR) {
      AddItem(page, IDC_OPT_NETWORK, record.network, u"SrvPokazListe");
    }
  }
  if (position < 0 || static_cast<std::size_t>(position) >= list.size()) {
    Combo(page, IDC_OPT_NETWORK, CB_SETCURSEL, 0, 0);
    SrvPokazSerwery(page, list);
    return;
  }
  const ServerRecord& chosen = list[static_cast<std::size_t>(position)];
  const LRESULT network =
      Combo(page, IDC_OPT_NETWORK, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), TextParam(chosen.network));
  Combo(page, IDC_OPT_NETWORK, CB_SETCURSEL, network == CB_ERR ? 0 : static_cast<WPARAM>(network), 0);
  SrvPokazSerwery(page, list);
  // By position, not by name: two records may share a server name.
  SelectServerAt(page, position);
}

void SrvPokazSerwery(HWND page, const ServerList& list) {
  Combo(page, IDC_OPT_SERVER, CB_RESETCONTENT, 0, 0);
  const std::u16string network = SelectedText(page, IDC_OPT_NETWORK);
  for (std::size_t position = 0; position < list.size(); ++position) {
    const ServerRecord& record = list[position];
    if (record.network != network) continue;
    const LRESULT item = AddItem(page, IDC_OPT_SERVER, record.server, u"SrvPokazSerwery");
    if (item == CB_ERR) continue;
    if (Combo(page, IDC_OPT_SERVER, CB_SETITEMDATA, static_cast<WPARAM>(item),
              static_cast<LPARAM>(position)) == CB_ERR) {
      LogError(u"CB_SETITEMDATA", u"SrvPokazSerwery");
    }
  }
  Combo(page, IDC_OPT_SERVER, CB_SETCURSEL, 0, 0);
}

void SrvUsunSerwer(HWND page, int item, ServerList& list) {
  const LRESULT position = Combo(page, IDC_OPT_SERVER, CB_GETITEMDATA, static_cast<WPARAM>(item), 0);
  if (position < 0 || static_cast<std::size_t>(position) >= list.size()) {
    LogErrorCode(ERROR_INVALID_DATA, u"CB_GETITEMDATA", u"SrvUsunSerwer");
  } else {
    list.erase(list.begin() + position);
  }
  SrvPokazListe(page, list, -1);
}

int SelectedServerPosition(HWND page) {
  const LRESULT item = Combo(page, IDC_OPT_SERVER, CB_GETCURSEL, 0, 0);
  if (item == CB_ERR) return -1;
  const LRESULT position = Combo(page, IDC_OPT_SERVER, CB_GETITEMDATA, static_cast<WPARAM>(item), 0);
  return position < 0 ? -1 : static_cast<int>(position);
}

void SrvWczytaj(HWND dialog, const ServerRecord& record) {
  SetField(dialog, IDC_SRV_NETWORK, kNetworkLimit, record.network);
  SetField(dialog, IDC_SRV_SERVER, kServerLimit, record.server);
  SetField(dialog, IDC_SRV_PORTS, kPortsLimit, record.ports);
  SetField(dialog, IDC_SRV_PASSWORD, kPasswordLimit, record.password);
}

int SrvZapisz(HWND dialog, ServerRecord& record) {
  ServerRecord typed;
  typed.network = ReadField(dialog, IDC_SRV_NETWORK, kNetworkChars);
  typed.server = ReadField(dialog, IDC_SRV_SERVER, kServerChars);
  typed.ports = ReadField(dialog, IDC_SRV_PORTS, kPortsChars);
  typed.password = ReadField(dialog, IDC_SRV_PASSWORD, kPasswordChars);
  if (typed.network.empty() || typed.server.empty() || typed.ports.empty()) {
    if (!MessageBox(dialog, kFillInText, kFillInCaption, MB_OK)) LogError(u"MessageBox", u"SrvZapisz");
    return 0;
  }
  record = std::move(typed);
  return 1;
}

INT_PTR srvprocadd(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      g_add = AddDialog{};
      g_add.page = GetParent(dialog);
      g_add.list = reinterpret_cast<ServerList*>(lParam);
      g_add.server = static_cast<int>(RegCzytajLONG(u"server"));
      if (!g_add.list) {
        End(dialog, IDCANCEL, u"srvprocadd");
        return TRUE;
      }
      SrvWczytaj(dialog, ServerRecord{});
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK) {
        AddAccept(dialog);
      } else if (id == IDCANCEL) {
        g_add.whisper = nullptr;
        End(dialog, IDCANCEL, u"srvprocadd");
      } else if (OffersWhispers(id, true)) {
        g_add.whisper = Notify(g_add.whisper, dialog, wParam, lParam);
      } else {
        return FALSE;
      }
      return TRUE;
    }
    case UM_CLOSEWHISPER:
      CloseWhisper(g_add.whisper, wParam, lParam, u"srvprocadd UM_CLOSEWHISPER");
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR srvprocedit(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      g_edit = EditDialog{};
      g_edit.page = GetParent(dialog);
      g_edit.list = reinterpret_cast<ServerList*>(lParam);
      g_edit.position = SelectedServerPosition(g_edit.page);
      if (!g_edit.list || g_edit.position < 0 ||
          static_cast<std::size_t>(g_edit.position) >= g_edit.list->size()) {
        End(dialog, IDCANCEL, u"srvprocedit");
        return TRUE;
      }
      SrvWczytaj(dialog, (*g_edit.list)[static_cast<std::size_t>(g_edit.position)]);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK) {
        EditAccept(dialog);
      } else if (id == IDCANCEL) {
        g_edit.whisper = nullptr;
        End(dialog, IDCANCEL, u"srvprocedit");
      } else if (OffersWhispers(id, false)) {
        g_edit.whisper = Notify(g_edit.whisper, dialog, wParam, lParam);
      } else {
        return FALSE;
      }
      return TRUE;
    }
    case UM_CLOSEWHISPER:
      CloseWhisper(g_edit.whisper, wParam, lParam, u"srvprocedit UM_CLOSEWHISPER");
      return TRUE;
    default:
      return FALSE;
  }
}
