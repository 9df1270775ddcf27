/*
 * Puts the state kept by the layers back one module after another, some of it by assigning a fresh
 * value and the rest through the owning module's own reset call.
 */
#include "core/reset_state.h"

#include "base/app_state.h"
#include "base/capability_state.h"
#include "base/prompt_answers.h"
#include "commands/commands.h"
#include "commands/notify_list.h"
#include "core/single_instance.h"
#include "display/context_menus.h"
#include "display/desktop_notices.h"
#include "display/pipeline.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/numerics.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/line_store.h"
#include "scrollback/view_menus.h"
#include "session/connection.h"
#include "session/rejoin.h"
#include "session/send_queue.h"

void ResetApplicationState() {
  ResetAppState();
  Prompts() = PromptResults{};
  // Provided again by the next main window's creation.
  PromptProcs() = PromptDialogs{};
  DisplayMenuProcs() = DisplayMenus{};
  ViewMenuProcs() = ViewMenus{};
  Bans() = BanRequest{};
  ResetFraming();
  ResetReceiveStream();
  SetReceiveSliceForTest(0);
  ResetInboundHandlersForTest();
  ColorEdit_ResetGlobals();
  ColorEdit_SetLayoutCache(true);
  // Closes the lock's descriptor, which frees the home for a later ClaimInstance, and drops the
  // links not yet taken.
  ReleaseInstance();
  NotifyList_Delete();
  ManualIson() = false;
  SetConnectionDroppedHook(nullptr);
  ForgetLogFailures();
  // Kills a waiting burst timer too, so notices held back before the reset are not shown after it.
  ForgetDesktopNotices();
  ResetCaps();
  ForgetRejoin();
  ResetSendQueue(-1);
  SetKeepAliveForTest(0, 0);
  SetHostResolverForTest(nullptr);
}
