// One registration function per control class.
#pragma once

namespace platform::controls {

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterComboBoxClass();
void RegisterComboListClass();
void RegisterListBoxClass();

}  // namespace platform::controls
