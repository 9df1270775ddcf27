// Runs the handler of the current message's route.
#include "core/app_state.h"
#include "display/pipeline.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"

using namespace platform;

namespace {

// Whatever no handler takes shows its rest in the status tab.
int Fallback(const InboundContext& ctx) {
  return RIDodajLinie(ctx.hwndTab, u"", pobierz_token(3), App().colours[COL_NORMAL]);
}

}  // namespace

int obsluz_odpowiedz(HWND hwndTab, HWND hwndText, HWND hwndEdit, int socket, int count) {
  InboundContext ctx{hwndTab, hwndText, hwndEdit, socket, count};
  InboundHandler handler = GetInboundHandler(ChooseRoute(count));
  if (handler) handler(ctx);
  else Fallback(ctx);
  return 1;
}
