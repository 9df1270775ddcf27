// The "Server" dialog (112): a server's network, host, ports and password.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/dialog_builders.h"
#include "resources/resources.h"

namespace {

using namespace platform;
using namespace dialog_builders;

constexpr int kServerDialogId = 112;
// Label text ends at x 37 (5 + 32), 7 units before the fields at 44.
constexpr DWORD kRightLabel = WS_VISIBLE | SS_RIGHT | SS_NOPREFIX;

// Rows are 15 units apart (fields at y 5, 20, 35 and 50), with each label one unit lower to line
// up with the text in its field. ES_PASSWORD masks what is typed into 3108, but the control still
// returns the plain text. OK is the default button, so Enter presses it.
DialogTemplate ServerDialog() {
  DialogTemplate t = Prompt(5, 30, 130, 85,
                            {Control(WC_STATIC, u"Network", 3101, kRightLabel, 5, 6, 32, 8),
                             Control(WC_EDIT, u"", 3102, kField, 44, 5, 80, 12),
                             Control(WC_STATIC, u"Server", 3103, kRightLabel, 5, 21, 32, 8),
                             Control(WC_EDIT, u"", 3104, kField, 44, 20, 80, 12),
                             Control(WC_STATIC, u"Port(s)", 3105, kRightLabel, 5, 36, 32, 8),
                             Control(WC_EDIT, u"", 3106, kField, 44, 35, 80, 12),
                             Control(WC_STATIC, u"Password", 3107, kRightLabel, 5, 51, 32, 8),
                             Control(WC_EDIT, u"", 3108, kField | ES_PASSWORD, 44, 50, 80, 12),
                             Control(WC_BUTTON, u"OK", IDOK, kDefaultButton, 20, 67, 40, 12),
                             Control(WC_BUTTON, u"Cancel", IDCANCEL, kButton, 70, 67, 40, 12)});
  t.caption = u"Server";
  return t;
}

}  // namespace

// Has to run before the dialog is opened, since opening looks the template up by this id.
void RegisterServerDialog() {
  RegisterDialogResource(kServerDialogId, ServerDialog());
}
