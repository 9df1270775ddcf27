#include "core/reset_state.h"

#include "base/app_state.h"
#include "base/prompt_answers.h"
#include "core/single_instance.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/numerics.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/line_store.h"
#include "session/connection.h"

void ResetApplicationState() {
  ResetAppState();
  Prompts() = PromptResults{};
  // Provided again by the next main window's creation.
  PromptProcs() = PromptDialogs{};
  Bans() = BanRequest{};
  ResetFraming();
  ResetReceiveStream();
  ResetInboundHandlersForTest();
  ColorEdit_ResetGlobals();
  ColorEdit_SetLayoutCache(true);
  ReleaseInstance();
}
