// "Select color" (119).
#include "resources/dialog_builders.h"
#include "resources/resources.h"

void RegisterColourPickerDialog() {}
