/*
 * Registers the six basic control classes in one call by running each class's own registration
 * function in turn.
 */
#include "controls/registrars.h"
#include "platform/controls.h"

namespace platform {

void RegisterBasicControlClasses() {
  controls::RegisterButtonClass();
  controls::RegisterStaticClass();
  controls::RegisterEditClass();
  controls::RegisterComboBoxClass();
  controls::RegisterComboListClass();
  controls::RegisterListBoxClass();
}

}  // namespace platform
