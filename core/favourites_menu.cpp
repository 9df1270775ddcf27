// The Favorites drop-down's commands.
#include "core/favourites_menu.h"

#include <optional>
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/prompt_answers.h"
#include "core/prompts.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "storage/favourites.h"

using namespace platform;

namespace {

// Carries out the Favorites menu's commands on the menu itself, which holds the sentences, and on
// the count kept in App(). Adding and removing both run a modal prompt, change the menu, take over
// the count returned and then save. A cancelled prompt changes nothing.
constexpr char16_t kCaller[] = u"WndProc";

}  // namespace

void InsertFavourite(int command) {
  AppState& app = App();
  const std::optional<std::u16string> text = FavItemText(app.hMenu, static_cast<UINT>(command), false);
  if (!text) {
    LogError(u"GetMenuItemInfo", kCaller);
    return;
  }
  const std::u16string inserted = *text + u" ";
  // With nothing selected, EM_REPLACESEL inserts at the caret; TRUE lets the user undo it.
  SendMessage(app.hwndEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(inserted.c_str()));
}

void AddFavourite(HWND hwnd) {
  AppState& app = App();
  const INT_PTR result = DialogBoxParam(app.instance, IDD_PROMPT1, hwnd, DlgAdd1, PROMPT_FAV_ADD);
  if (result == -1) {
    LogError(u"DialogBoxParam", kCaller);
    return;
  }
  if (result != IDOK) return;
  const std::u16string answer = TakePromptAnswer();
  if (answer.empty()) return;
  // The new count must be stored first, because FavZapisz is given it on the next line.
  app.favouriteCount = FavAdd(app.hMenu, answer, app.favouriteCount);
  FavZapisz(app.hMenu, app.favouriteCount);
}

void RemoveFavourite(HWND hwnd) {
  AppState& app = App();
  const INT_PTR result = DialogBoxParam(app.instance, IDD_PICKLIST, hwnd, DlgDel, PROMPT_FAV_REMOVE);
  if (result == -1) {
    LogError(u"DialogBoxParam", kCaller);
    return;
  }
  if (result != IDOK) return;
  app.favouriteCount = FavDel(app.hMenu, Prompts().chosen, app.favouriteCount);
  FavZapisz(app.hMenu, app.favouriteCount);
  // Back to -1, so that this choice does not linger for a later prompt.
  Prompts().chosen = -1;
}
