// The "Settings" dialog (107).
#include "resources/dialog_builders.h"
#include "resources/resources.h"

void RegisterSettingsDialog() {}
