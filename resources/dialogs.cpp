// Dialog templates, in dialog units of their fonts.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/dialog_builders.h"
#include "resources/resources.h"

namespace {

using namespace platform;
using namespace dialog_builders;

// The one-field prompt; its caption and label are set for each use.
DialogTemplate OneField() {
  // The label and field start with empty text and are reached by their IDs, 5001 and 5002, so
  // those numbers must stay as the code that fills them expects.
  return Prompt(5, 30, 120, 55,
                {Control(WC_STATIC, u"", 5001, kLabel, 10, 5, 100, 8),
                 Control(WC_EDIT, u"", 5002, kField, 10, 15, 100, 12),
                 Control(WC_BUTTON, u"OK", IDOK, kDefaultButton, 15, 35, 40, 12),
                 Control(WC_BUTTON, u"Cancel", IDCANCEL, kButton, 65, 35, 40, 12)});
}

// Keeps the first label and field of OneField, with the same IDs and places. The second pair
// repeats them 25 units lower (5 to 30, 15 to 40), and the buttons (35 to 60) and the height (55
// to 80) move by the same amount.
DialogTemplate TwoFields() {
  return Prompt(5, 30, 120, 80,
                {Control(WC_STATIC, u"", 5001, kLabel, 10, 5, 100, 8),
                 Control(WC_EDIT, u"", 5002, kField, 10, 15, 100, 12),
                 Control(WC_STATIC, u"", 5003, kLabel, 10, 30, 100, 8),
                 Control(WC_EDIT, u"", 5004, kField, 10, 40, 100, 12),
                 Control(WC_BUTTON, u"OK", IDOK, kDefaultButton, 15, 60, 40, 12),
                 Control(WC_BUTTON, u"Cancel", IDCANCEL, kButton, 65, 60, 40, 12)});
}

// The button labelled Remove carries IDOK, so the default button and its result match those of the
// other prompts.
DialogTemplate PickFromList() {
  return Prompt(5, 20, 120, 90,
                {Control(WC_STATIC, u"", 5005, kLabel, 10, 5, 100, 8),
                 Control(WC_LISTBOX, u"", 5006, WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
                         5, 15, 110, 55),
                 Control(WC_BUTTON, u"Remove", IDOK, kDefaultButton, 15, 70, 40, 12),
                 Control(WC_BUTTON, u"Cancel", IDCANCEL, kButton, 65, 70, 40, 12)});
}

// Borderless; its procedure places it (240 x 151 pixels) and paints it.
DialogTemplate Splash() {
  DialogTemplate t;
  // DS_SETFONT says that the template carries the font face and point size set below.
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 160;
  t.cy = 100;
  t.fontFace = u"Arial";
  t.pointSize = 7;
  return t;
}

}  // namespace

void RegisterBuiltInDialogs() {
  RegisterDialogResource(IDD_PROMPT1, OneField());
  RegisterDialogResource(IDD_PROMPT2, TwoFields());
  RegisterDialogResource(IDD_PICKLIST, PickFromList());
  RegisterDialogResource(IDD_SPLASH, Splash());
  RegisterSettingsDialog();
  RegisterServerDialog();
  RegisterColourPickerDialog();
}
