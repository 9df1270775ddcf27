// The "Server" dialog (112).
#include "resources/dialog_builders.h"
#include "resources/resources.h"

void RegisterServerDialog() {}
