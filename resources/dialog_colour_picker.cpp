// "Select color" (119): the labels, read-outs and buttons; its procedure
// adds the big palette, the ramp and the swatch.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/dialog_builders.h"
#include "resources/resources.h"

namespace {

using namespace platform;
using namespace dialog_builders;

constexpr int kColourPickerId = 119;
// Right-aligned so that "R:", "G:" and "B:" end at x 20 (10 + 10), where their read-outs begin.
constexpr DWORD kRightLabel = WS_VISIBLE | SS_RIGHT | SS_NOPREFIX;

// The fixed labels share id -1, as nothing has to address them singly; the read-outs have ids 1354
// to 1356 and start empty, to be filled at run time. Neither button has the default style.
DialogTemplate ColourPicker() {
  DialogTemplate t = Prompt(0, 10, 140, 110,
                            {Control(WC_STATIC, u"R:", -1, kRightLabel, 10, 55, 10, 10),
                             Control(WC_STATIC, u"", 1354, kLabel, 20, 55, 20, 10),
                             Control(WC_STATIC, u"G:", -1, kRightLabel, 10, 65, 10, 10),
                             Control(WC_STATIC, u"", 1355, kLabel, 20, 65, 20, 10),
                             Control(WC_STATIC, u"B:", -1, kRightLabel, 10, 75, 10, 10),
                             Control(WC_STATIC, u"", 1356, kLabel, 20, 75, 20, 10),
                             Control(WC_STATIC, u"Old:", -1, kLabel, 55, 58, 20, 12),
                             Control(WC_STATIC, u"New:", -1, kLabel, 55, 72, 20, 12),
                             Control(WC_BUTTON, u"Accept", IDOK, kButton, 25, 90, 40, 12),
                             Control(WC_BUTTON, u"Cancel", IDCANCEL, kButton, 75, 90, 40, 12)});
  // Replaces the style set by Prompt to leave out DS_MODALFRAME. DS_SETFONT has to stay, or the
  // font given there is ignored.
  t.style = DS_SETFONT | WS_POPUP | WS_CAPTION;
  t.caption = u"Select color";
  return t;
}

}  // namespace

void RegisterColourPickerDialog() {
  RegisterDialogResource(kColourPickerId, ColourPicker());
}
