// The state of the one open "Settings" dialog.
#include "options/options_dialog.h"

OptionsState& Options() {
  static OptionsState state;
  return state;
}
