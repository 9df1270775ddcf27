/*
 * Passes an input box notification to DbWhisperNotify with a nick lookup bound to the tab control,
 * and stores the window handle it returns for the next notification and for OnCloseWhisper.
 */
#include "core/whisper_host.h"

#include "base/app_state.h"
#include "base/settings_key.h"
#include "display/channel_nicks.h"
#include "whisper/suggestions.h"

using namespace platform;

void OnInputBoxNotify(HWND hwnd, WORD code, LPARAM combo) {
  AppState& app = App();
  HWND tab = app.hwndTab;
  const WhisperNicks nicks = [tab](std::u16string_view typed, int maximum) {
    return CurrentChannelNicks(tab, typed, maximum);
  };
  const int maximum = static_cast<int>(RegCzytajLONG(u"whspmax"));
  app.hwndWhisper =
      DbWhisperNotify(app.hwndWhisper, reinterpret_cast<HWND>(combo), code, hwnd, maximum, nicks);
}
